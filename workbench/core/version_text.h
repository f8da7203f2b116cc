// The version text the program shows: "v4.26.09 build 73".
#pragma once

#include <QString>

// "v%d.%d.%.*d build %d": the release with at least two digits.
QString formatVersion(int major, int minor, int release, int build);

// The text of this build's version; empty when the build has none.
QString versionText();

// The same for given version numbers: formatVersion, or empty when the
// version is not known. versionText() passes the build's own numbers.
QString versionText(bool known, int major, int minor, int release, int build);

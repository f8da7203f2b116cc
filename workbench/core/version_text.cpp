/*
 * Formats version numbers into the text the program shows; "%.*d" with precision 2 pads the
 * release with zeros to at least two digits, so release 9 prints as "09".
 */
#include "core/version_text.h"

#include "workbench_version.h"

QString formatVersion(int major, int minor, int release, int build) {
    return QString::asprintf("v%d.%d.%.*d build %d", major, minor, 2, release, build);
}

QString versionText(bool known, int major, int minor, int release, int build) {
    if (!known) return QString();
    return formatVersion(major, minor, release, build);
}

QString versionText() {
    return versionText(WORKBENCH_VERSION_KNOWN != 0, WORKBENCH_VERSION_MAJOR,
                       WORKBENCH_VERSION_MINOR, WORKBENCH_VERSION_RELEASE,
                       WORKBENCH_VERSION_BUILD);
}

// The maker's list of program versions, a web page with one table row per
// version, and the versions on it that are newer than the running one.
#pragma once

#include <QList>
#include <QString>

struct VersionEntry {
    QString caption;  // "v" + the version cell, as the chooser shows it
    QString version;  // the first cell of the row
    QString date;     // the second cell: the release date
};

// The rows between "<tbody>" and "</tbody>". The page keeps each tag on its
// own line: a line holding "<tr>" starts a row, the next line holds the
// version between "<td>" and "</td>", the line after it the date. A row
// without a version cell is left out. No table body: no rows.
QList<VersionEntry> parseVersionList(const QString &html);

// The entries whose version is newer than `running` (the program's version
// text, "v4.26.09 build 1"), in the list's order. Versions are compared by
// their numbers, so 4.100 is newer than 4.26 and 4.26.09 equals 4.26.9. The
// build number counts after the release: "4.26.09 build 2" is newer than
// "4.26.09 build 1", and a version without one has build 0, as "4.26.09.2"
// has build 2. Entries that are not versions are left out; when `running`
// is not a version (a build without one), nothing is newer.
QList<VersionEntry> newerThan(const QList<VersionEntry> &entries, const QString &running);

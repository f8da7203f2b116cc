// Where a child program is found: next to the workbench first, then along
// PATH. The current directory is never searched, so a project folder cannot
// slip in a program of its own under a known name.
#pragma once

#include <QString>
#include <QStringList>

// The executable file `bareName` in `appDir`, else in the first of
// `pathDirs` that holds one; empty when there is none. Relative directories
// (PATH's "" and ".") are skipped. A name with a '/' is taken only as an
// absolute path to an executable file.
QString locateProgram(const QString &bareName, const QString &appDir, const QStringList &pathDirs);

// The directories of a PATH value, in order.
QStringList pathDirectories(const QString &pathVariable);

// This process's PATH.
QStringList pathDirectories();

/*
 * Searches for a child program by bare name: first in the workbench's directory, then along PATH
 * in order, returning the first executable regular file it finds.
 */
#include "core/program_locator.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString executableIn(const QString &dir, const QString &name) {
    // An empty or relative directory would resolve against the current directory, so it is
    // skipped.
    if (dir.isEmpty() || QDir::isRelativePath(dir)) return QString();
    const QFileInfo candidate(QDir(dir).filePath(name));
    if (!candidate.isFile() || !candidate.isExecutable()) return QString();
    return candidate.absoluteFilePath();
}

}  // namespace

QString locateProgram(const QString &bareName, const QString &appDir, const QStringList &pathDirs) {
    if (bareName.isEmpty()) return QString();
    // A name with a slash is never searched for; it is returned only if it is an absolute path to
    // an executable file.
    if (bareName.contains(u'/')) {
        const QFileInfo given(bareName);
        if (given.isAbsolute() && given.isFile() && given.isExecutable()) return bareName;
        return QString();
    }
    QString found = executableIn(appDir, bareName);
    for (qsizetype i = 0; found.isEmpty() && i < pathDirs.size(); ++i) {
        found = executableIn(pathDirs[i], bareName);
    }
    return found;
}

QStringList pathDirectories(const QString &pathVariable) {
    if (pathVariable.isEmpty()) return {};
    return pathVariable.split(QDir::listSeparator());
}

QStringList pathDirectories() { return pathDirectories(qEnvironmentVariable("PATH")); }

/*
 * Keeps numbered "r<serial>" subfolders under one QTemporaryDir, which is made on the first make.
 * serialOf maps a file back to its serial by checking that its folder lies directly under that
 * root, and removeBelow prunes older serials. The object owns the QTemporaryDir, which removes the
 * tree with it.
 */
#include "core/resum_folders.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString folderName(quint64 serial) { return QStringLiteral("r%1").arg(serial); }

quint64 serialOfName(const QString &name)
{
    if (!name.startsWith(QLatin1Char('r')))
        return 0;
    // toULongLong gives 0 for a tail that is not a number, so such folders count as not ours.
    return name.mid(1).toULongLong();
}

}  // namespace

QString ResumFolders::make(quint64 serial)
{
    if (!m_root)
        m_root = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/velora-valtozat-XXXXXX"));
    // Serial 0 is refused because 0 is serialOf's "not ours" answer.
    if (!m_root->isValid() || serial == 0)
        return {};
    const QString folder = QDir(m_root->path()).filePath(folderName(serial));
    // Anything left from an earlier use of the same serial is cleared, so the folder starts empty.
    QDir(folder).removeRecursively();
    if (!QDir().mkpath(folder))
        return {};
    return folder;
}

quint64 ResumFolders::serialOf(const QString &path) const
{
    if (!m_root || path.isEmpty())
        return 0;
    const QFileInfo file(path);
    const QDir folder = file.absoluteDir();
    QDir parent = folder;
    // Only files directly in an r-folder count: root/r3/a.out gives 3, while root/r3/sub/a.out
    // gives 0.
    if (!parent.cdUp() || parent.absolutePath() != QDir(m_root->path()).absolutePath())
        return 0;
    return serialOfName(folder.dirName());
}

void ResumFolders::removeBelow(quint64 below, quint64 keep)
{
    if (!m_root)
        return;
    const QDir root(m_root->path());
    for (const QString &name : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const quint64 serial = serialOfName(name);
        // For example, below 5 and keep 2 removes r1, r3 and r4; r2 and r5 onward stay.
        if (serial != 0 && serial < below && serial != keep)
            QDir(root.filePath(name)).removeRecursively();
    }
}

QString ResumFolders::root() const { return m_root ? m_root->path() : QString(); }

// The workbench's own temporary folder for re-summed results: one
// subfolder per re-sum ("r" and its serial), so that the files of the map
// shown are never written over while a newer re-sum runs; older ones go
// once a newer map is shown, and the whole folder goes with the object.
#pragma once

#include <QString>
#include <QTemporaryDir>

#include <memory>

class ResumFolders {
public:
    // The empty folder of re-sum `serial` (from 1), made on the first call
    // together with the temporary folder; empty when it cannot be made.
    QString make(quint64 serial);
    // The serial of the re-sum whose folder holds the file `path`; 0 for a
    // file elsewhere.
    quint64 serialOf(const QString &path) const;
    // Removes the folders of every serial below `below` but `keep`'s.
    void removeBelow(quint64 below, quint64 keep);
    // The temporary folder; empty before the first `make`.
    QString root() const;

private:
    std::unique_ptr<QTemporaryDir> m_root;
};

// One contribution store's table for the readout under the pointer, read
// off the window's thread once per change of the file: a store written
// again (another run) is read again, the same file never twice. The latest
// request wins. Nothing here throws but std::bad_alloc.
#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

#include <memory>

#include "core/receiver_shares.h"

template <typename T>
class QFutureWatcher;

class StoreShareLoader : public QObject {
    Q_OBJECT

public:
    explicit StoreShareLoader(QObject *parent = nullptr);
    ~StoreShareLoader() override;

    // Holds the store at `storePath` as the file is now: read unless that
    // is what is held or being read. An empty path, or no file there,
    // holds nothing.
    void follow(const QString &storePath);
    void clear() { follow(QString()); }

    bool loading() const { return m_reading; }
    // The table, once read; null while reading, with no store, or when it
    // could not be read (then `error` says why).
    const StoreShareTable *table() const { return m_table.get(); }
    const QString &error() const { return m_error; }

signals:
    // The store followed was read, or could not be.
    void loaded();

private:
    // A file as it was when asked for: another time or size is another store.
    struct FileStamp {
        QString path;
        QDateTime written;
        qint64 bytes = -1;
        bool operator==(const FileStamp &) const = default;
    };
    static FileStamp stampOf(const QString &path);
    void start();
    void readingFinished();

    QFutureWatcher<StoreShareTableRead> *m_watcher;
    FileStamp m_wanted;
    FileStamp m_readingStamp;
    bool m_reading = false;
    std::shared_ptr<const StoreShareTable> m_table;
    QString m_error;
};

#include "core/store_share_loader.h"

#include <QFileInfo>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

StoreShareLoader::StoreShareLoader(QObject *parent)
    : QObject(parent), m_watcher(new QFutureWatcher<StoreShareTableRead>(this))
{
    connect(m_watcher, &QFutureWatcher<StoreShareTableRead>::finished, this,
            &StoreShareLoader::readingFinished);
}

// A reading still running goes on in the pool with its own copy of the
// path; with the watcher gone, its table reaches no one.
StoreShareLoader::~StoreShareLoader() { delete m_watcher; }

StoreShareLoader::FileStamp StoreShareLoader::stampOf(const QString &path)
{
    const QFileInfo file(path);
    if (path.isEmpty() || !file.isFile())
        return {};
    return {file.absoluteFilePath(), file.lastModified(), file.size()};
}

void StoreShareLoader::follow(const QString &storePath)
{
    const FileStamp wanted = stampOf(storePath);
    if (wanted == m_wanted)
        return;
    m_wanted = wanted;
    m_table.reset();
    m_error.clear();
    if (!m_reading && !m_wanted.path.isEmpty())
        start();
}

void StoreShareLoader::start()
{
    m_reading = true;
    m_readingStamp = m_wanted;
    m_watcher->setFuture(QtConcurrent::run(
        [path = m_wanted.path] { return readStoreShareTable(path); }));
}

void StoreShareLoader::readingFinished()
{
    m_reading = false;
    if (!(m_readingStamp == m_wanted)) {
        // Another store was asked for while this one was read.
        if (!m_wanted.path.isEmpty())
            start();
        return;
    }
    const StoreShareTableRead read = m_watcher->result();
    m_table = read.table;
    m_error = read.error;
    emit loaded();
}

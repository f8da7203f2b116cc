/*
 * Runs variant re-sums one at a time on a worker thread, holding at most one newer request
 * waiting. Every request or cancel bumps a serial; a finished job starts the waiting request
 * instead of reporting, and its result is emitted only if its serial is still the latest. Each job
 * writes into a folder made for its serial, which mapShown() prunes.
 */
#include "runner/resum_scheduler.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

ResumScheduler::ResumScheduler(QObject *parent)
    : QObject(parent),
      m_resummer(std::make_shared<Resummer>()),
      m_watcher(new QFutureWatcher<VariantResumResult>(this))
{
    connect(m_watcher, &QFutureWatcher<VariantResumResult>::finished, this, &ResumScheduler::ended);
}

ResumScheduler::~ResumScheduler() { m_watcher->waitForFinished(); }

void ResumScheduler::request(VariantResumRequest request)
{
    ++m_latestSerial;
    // Replacing m_waiting drops any earlier unstarted request, and the bumped serial makes a
    // running job's result stale.
    m_waiting = std::move(request);
    if (!running())
        start();
}

void ResumScheduler::cancel()
{
    // A running job is not stopped; the bump only keeps ended() from emitting its result.
    ++m_latestSerial;
    m_waiting.reset();
}

void ResumScheduler::start()
{
    m_runningSerial = m_latestSerial;
    VariantResumRequest request = std::move(*m_waiting);
    m_waiting.reset();
    request.outputFolder = m_folders.make(m_runningSerial);
    std::shared_ptr<Resummer> resummer = m_resummer;
    m_watcher->setFuture(QtConcurrent::run([resummer, request] {
        if (request.outputFolder.isEmpty())
            return VariantResumResult{{}, {}, QStringLiteral("A változat ideiglenes mappája nem hozható létre.")};
        return resummer->resum(request);
    }));
}

void ResumScheduler::ended()
{
    const quint64 ended = m_runningSerial;
    m_runningSerial = 0;
    if (m_waiting) {
        start();
        return;
    }
    if (ended == m_latestSerial)
        emit finished(m_watcher->result());
}

void ResumScheduler::mapShown(const QString &gridPath)
{
    const quint64 shown = m_folders.serialOf(gridPath);
    // The run's own map shown: no re-sum's files are needed but the one
    // being written.
    m_folders.removeBelow(shown != 0 ? shown : m_latestSerial + 1, m_runningSerial);
}

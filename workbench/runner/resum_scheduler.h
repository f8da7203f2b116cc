// The re-sums of the variant shown, one at a time on a worker thread: a
// change while one runs waits, and only the latest waiting one starts, so
// a user dragging a level never queues stale work. Each re-sum writes into
// a folder of its own (ResumFolders); the folders of maps no longer shown
// go when a newer map is shown.
#pragma once

#include <QObject>

#include <memory>
#include <optional>

#include "core/resum_folders.h"
#include "core/variant_resum.h"

template <typename T>
class QFutureWatcher;

class ResumScheduler : public QObject {
    Q_OBJECT

public:
    explicit ResumScheduler(QObject *parent = nullptr);
    // A re-sum still running finishes before its folder goes.
    ~ResumScheduler() override;

    // Re-sums `request` into a folder of the scheduler's (its outputFolder
    // is set here) after the one running; a later request replaces it.
    void request(VariantResumRequest request);
    // No answer to anything asked so far is wanted any more.
    void cancel();
    bool running() const { return m_runningSerial != 0; }
    // The map now shows the grid file `gridPath`: the folders of the
    // re-sums older than it go, but the one being written.
    void mapShown(const QString &gridPath);
    // Where the re-sums are written; empty before the first.
    QString folder() const { return m_folders.root(); }

signals:
    // The answer to the latest request.
    void finished(const VariantResumResult &result);

private:
    void start();
    void ended();

    std::shared_ptr<Resummer> m_resummer;
    QFutureWatcher<VariantResumResult> *m_watcher;
    ResumFolders m_folders;
    std::optional<VariantResumRequest> m_waiting;
    // Serial of the re-sum running (0: none) and of the latest request.
    quint64 m_runningSerial = 0;
    quint64 m_latestSerial = 0;
};

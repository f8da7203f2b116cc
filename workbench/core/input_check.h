// The project's input read as the engine reads it, by the engine's own
// reader, while the user types: the first error to mark at its line, and the
// engine's input hash of the text as it is now, which tells results made
// from an earlier input apart. Nothing here throws (but std::bad_alloc).
#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

#include "core/site_plan.h"

template <typename T>
class QFutureWatcher;

struct InputCheckResult {
    // The request this answers; 0 from checkInput itself.
    quint64 serial = 0;
    // The text was read without an error.
    bool clean = false;
    // The engine's input hash for the observation-point run and for the grid
    // run; empty when the reading stopped at an error. The engine hashes the
    // lines it executed whichever run it reads them for (even the detail
    // table, which only the observation-point run takes), so the two are
    // equal; both are given so that no caller has to rely on it.
    std::optional<quint64> vipHash;
    std::optional<quint64> gridHash;

    // The first error, as the engine would stop at it. errorFile is the
    // absolute path of the file it stands in; empty when there is no error
    // and for an error in the text of a project not saved yet (errorInProject
    // tells that one apart).
    QString errorFile;
    bool errorInProject = false;  // in the project's own text, not an include
    int errorLine = 0;            // 1-based; 0 when it belongs to no line
    QString errorMessage;         // the engine's words, without its STOP frame

    // The project file first (empty for one not saved yet), then each
    // included file as the reader opened it.
    QStringList files;

    // A project not saved yet includes a file: it has no folder to find it
    // in, so the reading stopped there, yet nothing is the user's mistake.
    // The error fields stay empty and no hash is known until it is saved.
    bool includesUnresolved = false;

    // The site as a plan, built from this same reading; null when the
    // reading stopped at an error (or at an include of an unsaved project).
    // Shared: the answer is copied through signals, the plan is not.
    std::shared_ptr<const SitePlan> plan;

    // The line the engine's console stops with for this error; empty when
    // there is none.
    QString errorText() const;
};
Q_DECLARE_METATYPE(InputCheckResult)

// Reads `bytes`, the text as it would be saved (in the file's own encoding),
// as the project file `projectPath`; missing basic data are not reported.
// An empty `projectPath` is a project not saved yet: its includes are never
// looked for in any folder. Safe on any thread.
InputCheckResult checkInput(const QByteArray &bytes, const QString &projectPath);

// Runs checkInput off the calling thread, the latest request winning: one
// reading at a time, at most one request waiting behind it (a newer one
// replaces it), and only the answer to the latest request is emitted. An
// answer overtaken by a newer request is dropped. Destroying the checker
// while a reading runs is safe: that reading finishes unheard.
class InputCheck : public QObject {
    Q_OBJECT

public:
    explicit InputCheck(QObject *parent = nullptr);
    ~InputCheck() override;

    // Returns the serial the answer will carry; serials grow from 1.
    quint64 request(const QByteArray &bytes, const QString &projectPath);

    // A reading runs or a request waits.
    bool busy() const;
    quint64 latestSerial() const;

signals:
    void checked(const InputCheckResult &result);

private:
    struct Request {
        QByteArray bytes;
        QString projectPath;
        quint64 serial = 0;
    };

    void start(const Request &request);
    void readingFinished();

    QFutureWatcher<InputCheckResult> *m_watcher;
    std::optional<Request> m_waiting;
    quint64 m_latestSerial = 0;
    bool m_reading = false;
};

// Which child program runs for what, and what may start now. The page draws
// its buttons from this state; nothing is ever read back from a caption.
//
// One run at a time: every kind is idle, or exactly one is running (its
// child started) or stopping (STOP was pressed, the child not yet ended).
// A run remembers the project it was started on, so that its results and
// its log go under that project's names even if another project is opened
// while it runs.
#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>

#include <array>
#include <optional>

#include "core/command_lines.h"
#include "core/grid_result_choice.h"
#include "core/line_splitter.h"

class ConsoleRunner;

enum class RunKind { vip, test, grid, contour, dxf };
Q_DECLARE_METATYPE(RunKind)

inline constexpr std::array allRunKinds{RunKind::vip, RunKind::test, RunKind::grid,
                                        RunKind::contour, RunKind::dxf};

enum class RunState { idle, running, stopping };

// The project as it was when a run started.
struct RunOrigin {
    QString futid;
    QString futmag;
    // The grid results a contouring or a conversion was started on.
    GridResults results = GridResults::exact;
};

class RunController : public QObject {
    Q_OBJECT

public:
    explicit RunController(QObject *parent = nullptr);

    RunState state(RunKind kind) const;
    // The kind that is running or stopping, if any.
    std::optional<RunKind> active() const { return m_active; }
    bool anyActive() const { return m_active.has_value(); }
    // Nothing runs, so any run may start.
    bool mayStart(RunKind) const { return !m_active; }
    // The project the active run (or the one that just ended) belongs to.
    const RunOrigin &origin() const { return m_origin; }

    // Starts `command` as a run of `kind` for `origin`. False, and nothing
    // started, while another run is active.
    bool start(RunKind kind, const ChildCommand &command, const RunOrigin &origin);
    // The STOP button: the active run's child is killed, and the run stays
    // "stopping" until it has ended. Nothing happens for another kind.
    void stop(RunKind kind);
    // Closing the workbench: whatever runs is killed.
    void stopAll();

    // The runner of each child program, named as the window's design names
    // them (DosComVelora, DosComTeszt, DosComKontur, DosComDxf).
    ConsoleRunner *runner(const char *objectName) const;

signals:
    void stateChanged();
    void newChars(RunKind kind, const QString &chars);
    void newLine(RunKind kind, const QString &line, OutputType type);
    // Once per child: the result text of the command history, and whether
    // STOP ended it. The run counts as active until its receivers return.
    void finished(RunKind kind, const QString &result, bool stopped);

private:
    ConsoleRunner *runnerFor(RunKind kind) const;
    void childEnded(ConsoleRunner *runner, const QString &result);

    ConsoleRunner *m_velora;
    ConsoleRunner *m_test;
    ConsoleRunner *m_contour;
    ConsoleRunner *m_dxf;
    std::optional<RunKind> m_active;
    bool m_stopping = false;
    RunOrigin m_origin;
};

/*
 * Creates one named console runner per child program and owns them. The vip and grid kinds share
 * the engine runner. Each runner's output and end signals are passed on tagged with the active
 * kind, so receivers never deal with runners. start marks a kind active before it executes. stop
 * marks it stopping before it kills. childEnded reports finished before it clears the kind.
 */
#include "runner/run_controller.h"

#include "runner/console_runner.h"

namespace {

ConsoleRunner *namedRunner(const char *name, QObject *parent)
{
    auto *runner = new ConsoleRunner(parent);
    runner->setObjectName(QLatin1String(name));
    return runner;
}

}  // namespace

RunController::RunController(QObject *parent)
    : QObject(parent),
      m_velora(namedRunner("DosComVelora", this)),
      m_test(namedRunner("DosComTeszt", this)),
      m_contour(namedRunner("DosComKontur", this)),
      m_dxf(namedRunner("DosComDxf", this))
{
    // Output is relayed only while a run is active. Anything a runner prints after its run was
    // cleared is dropped.
    for (ConsoleRunner *runner : {m_velora, m_test, m_contour, m_dxf}) {
        connect(runner, &ConsoleRunner::newChars, this, [this](const QString &chars) {
            if (m_active)
                emit newChars(*m_active, chars);
        });
        connect(runner, &ConsoleRunner::newLine, this,
                [this](const QString &line, OutputType type) {
                    if (m_active)
                        emit newLine(*m_active, line, type);
                });
        connect(runner, &ConsoleRunner::terminated, this,
                [this, runner](const QString &result) { childEnded(runner, result); });
    }
}

RunState RunController::state(RunKind kind) const
{
    if (m_active != kind)
        return RunState::idle;
    return m_stopping ? RunState::stopping : RunState::running;
}

ConsoleRunner *RunController::runner(const char *objectName) const
{
    return findChild<ConsoleRunner *>(QLatin1String(objectName), Qt::FindDirectChildrenOnly);
}

ConsoleRunner *RunController::runnerFor(RunKind kind) const
{
    switch (kind) {
    case RunKind::vip:
    case RunKind::grid:
        return m_velora;
    case RunKind::test:
        return m_test;
    case RunKind::contour:
        return m_contour;
    case RunKind::dxf:
        return m_dxf;
    }
    // Reached only for a value outside the enumerators; such a value falls back to the engine
    // runner.
    return m_velora;
}

bool RunController::start(RunKind kind, const ChildCommand &command, const RunOrigin &origin)
{
    if (m_active)
        return false;
    m_active = kind;
    m_stopping = false;
    m_origin = origin;
    ConsoleRunner *runner = runnerFor(kind);
    runner->setCommand(command);
    // Receivers see the kind as running before execute, so the page already shows STOP when the
    // child's first output arrives.
    emit stateChanged();
    runner->execute();
    return true;
}

void RunController::stop(RunKind kind)
{
    if (m_active != kind || m_stopping)
        return;
    m_stopping = true;
    emit stateChanged();
    runnerFor(kind)->stop();
}

void RunController::stopAll()
{
    if (m_active)
        stop(*m_active);
}

void RunController::childEnded(ConsoleRunner *runner, const QString &result)
{
    // An end reported by a runner that does not serve the active kind is ignored. The comparison
    // is by runner, so a vip run and a grid run look alike here.
    if (!m_active || runner != runnerFor(*m_active))
        return;
    const RunKind kind = *m_active;
    const bool stopped = runner->isStopped();
    // finished goes out while m_active still holds the kind, so receivers reading state() or
    // origin() see the run that is ending. Only after they return is it cleared and stateChanged
    // emitted.
    emit finished(kind, result, stopped);
    m_active.reset();
    m_stopping = false;
    emit stateChanged();
}

#include "runner/console_runner.h"

#include <sys/resource.h>

#include <QCoreApplication>
#include <QMetaObject>

#include "core/program_locator.h"
#include "core/run_result.h"

ConsoleRunner::ConsoleRunner(QObject *parent) : QObject(parent) {}

ConsoleRunner::~ConsoleRunner() {
    if (!m_process) return;
    // Disconnected first: the process's end must not reach a runner that is
    // half destroyed.
    m_process->disconnect(this);
    m_process->kill();
    m_process->waitForFinished(-1);
}

void ConsoleRunner::setCommand(const ChildCommand &command) { m_command = command; }

void ConsoleRunner::setLowPriority(bool on) { m_lowPriority = on; }

void ConsoleRunner::setSearchDirectories(const QStringList &dirs) { m_searchDirs = dirs; }

QString ConsoleRunner::locate() const {
    if (m_searchDirs) return locateProgram(m_command.program, QString(), *m_searchDirs);
    return locateProgram(m_command.program, QCoreApplication::applicationDirPath(), pathDirectories());
}

void ConsoleRunner::execute() {
    if (m_command.program.isEmpty() || m_process) return;
    m_stopped = false;
    m_splitter = LineSplitter();

    auto *process = new QProcess(this);
    m_process = process;
    const QString program = locate();
    if (program.isEmpty()) {
        processFailedToStart();
        return;
    }

    process->setProgram(program);
    process->setArguments(m_command.args);
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    if (m_lowPriority) {
        // Runs in the child between fork and exec, where only
        // async-signal-safe calls are allowed.
        process->setChildProcessModifier([] { setpriority(PRIO_PROCESS, 0, 19); });
    }
    connect(process, &QProcess::readyReadStandardOutput, this, &ConsoleRunner::readOutput);
    connect(process, &QProcess::finished, this, &ConsoleRunner::processFinished);
    connect(process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) processFailedToStart();
    });
    process->start();
}

void ConsoleRunner::stop() {
    if (!m_process || m_process->state() == QProcess::NotRunning) return;
    m_stopped = true;
    m_process->kill();
}

void ConsoleRunner::readOutput() {
    const QByteArray bytes = m_process->readAllStandardOutput();
    // Output after a stop is not shown.
    if (m_stopped) return;
    emitEvents(m_splitter.feed(bytes));
}

void ConsoleRunner::emitEvents(const std::vector<ConsoleEvent> &events) {
    for (const ConsoleEvent &event : events) {
        // A handler may have stopped the run.
        if (m_stopped) return;
        switch (event.kind) {
        case ConsoleEvent::Chars: emit newChars(event.text); break;
        case ConsoleEvent::Line: emit newLine(event.text, otEntireLine); break;
        case ConsoleEvent::Partial: emit newLine(event.text, otBeginningOfLine); break;
        }
    }
}

void ConsoleRunner::processFinished(int exitCode, QProcess::ExitStatus status) {
    // Everything the child wrote is shown before its end is reported.
    readOutput();
    if (const std::optional<QString> tail = m_splitter.finish()) emit newLine(*tail, otEntireLine);
    endRun(resultText(m_stopped, false, status, exitCode));
}

void ConsoleRunner::processFailedToStart() {
    // Reported from the event loop, as a started child's end would be, so a
    // caller never sees the end before execute() has returned.
    QMetaObject::invokeMethod(
        this, [this] { endRun(resultText(false, true, QProcess::NormalExit, 0)); },
        Qt::QueuedConnection);
}

void ConsoleRunner::endRun(const QString &result) {
    if (!m_process) return;
    // The runner is free before the handler hears of the end, so that it can
    // start the next child from there.
    m_process->disconnect(this);
    m_process->deleteLater();
    m_process = nullptr;
    emit terminated(result);
}

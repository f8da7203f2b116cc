// Runs one child program at a time without a console window: its output
// (standard output and error together) comes back as characters and lines,
// and its end as the result text of the command history.
#pragma once

#include <optional>

#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include "core/command_lines.h"
#include "core/line_splitter.h"

class ConsoleRunner : public QObject {
    Q_OBJECT

public:
    explicit ConsoleRunner(QObject *parent = nullptr);
    // A child still running is killed: closing the workbench ends its run.
    ~ConsoleRunner() override;

    void setCommand(const ChildCommand &command);
    const ChildCommand &command() const { return m_command; }

    // Nice 19 for the child when on (the default), so a long grid run leaves
    // the desktop responsive; its threads inherit it.
    void setLowPriority(bool on);
    bool lowPriority() const { return m_lowPriority; }

    // The folders searched for the program, in order, instead of the
    // workbench's own folder followed by PATH as it is at execute().
    void setSearchDirectories(const QStringList &dirs);

    bool isStopped() const { return m_stopped; }
    // From execute() until terminated() has been emitted.
    bool isRunning() const { return m_process != nullptr; }

public slots:
    // Starts the command; nothing happens without a program or while a child
    // runs. A program that is not found or cannot start ends the run with
    // "HIBA: Az alkalmazás nem indul!", reported after execute() returns,
    // like every other end.
    void execute();
    // Kills a running child; its result is "LEÁLLÍTVA". Nothing happens when
    // no child runs.
    void stop();

signals:
    // Characters as they arrive, each read's worth at once.
    void newChars(const QString &chars);
    // A complete line (otEntireLine), or after a read the unfinished line so
    // far (otBeginningOfLine). Chars always come before the line they end.
    void newLine(const QString &line, OutputType type);
    // Once per execute(), after all output.
    void terminated(const QString &result);

private:
    void readOutput();
    void processFinished(int exitCode, QProcess::ExitStatus status);
    void processFailedToStart();
    void endRun(const QString &result);
    void emitEvents(const std::vector<ConsoleEvent> &events);
    QString locate() const;

    ChildCommand m_command;
    bool m_lowPriority = true;
    std::optional<QStringList> m_searchDirs;
    bool m_stopped = false;
    QProcess *m_process = nullptr;
    LineSplitter m_splitter;
};

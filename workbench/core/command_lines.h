// What each child program is started with: its bare name, its arguments as
// a list (no shell ever sees them), and the text the command history shows.
#pragma once

#include <QString>
#include <QStringList>

struct ChildCommand {
    QString program;   // bare name, found by locateProgram
    QStringList args;  // one entry per argument, blanks and quotes included
    QString display;   // for the command history only; never parsed

    friend bool operator==(const ChildCommand &, const ChildCommand &) = default;
};

// The program of the observation-point and grid runs. velora4-contrib takes
// the same arguments for them and prints the same console output, and also
// keeps each source's share of every receiver beside the results, so that
// variants can be summed later without a run.
enum class EngineProgram { velora4, velora4Contrib };

// The bare name, as the locator looks for it and the history shows it.
QString engineProgramName(EngineProgram program);

// velora4 "<futid>" vip (or velora4-contrib ...)
ChildCommand engineVip(const QString &futid, EngineProgram program = EngineProgram::velora4);
// velora4 "<futid>" rech --cpu=<threads> (or velora4-contrib ...)
ChildCommand engineGrid(const QString &futid, int threads,
                        EngineProgram program = EngineProgram::velora4);
// velora4 "<futid>" rech teszt
ChildCommand engineTest(const QString &futid);
// gnuplot "<script>", the project's ".plt"
ChildCommand gnuplot(const QString &script);
// isodxf  "<input>"  "<table>"  dB (two blanks between the parts)
ChildCommand isodxf(const QString &input, const QString &table);

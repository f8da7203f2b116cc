/*
 * Builds the ChildCommand for each child program. The engine runs all go through one helper that
 * puts the futid first and the mode words after it, while gnuplot and isodxf are put together
 * directly. Only the display text wraps file arguments in double quotes; the argument lists hold
 * them bare, one entry each.
 */
#include "core/command_lines.h"

namespace {

QString quoted(const QString &text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

ChildCommand engine(EngineProgram program, const QString &futid, const QStringList &mode) {
    const QString name = engineProgramName(program);
    return {name, QStringList{futid} + mode,
            name + QLatin1Char(' ') + quoted(futid) + QLatin1Char(' ') + mode.join(QLatin1Char(' '))};
}

}  // namespace

// The velora4 case breaks out to share the final return, which also names any value outside the
// enum.
QString engineProgramName(EngineProgram program) {
    switch (program) {
    case EngineProgram::velora4: break;
    case EngineProgram::velora4Contrib: return QStringLiteral("velora4-contrib");
    }
    return QStringLiteral("velora4");
}

ChildCommand engineVip(const QString &futid, EngineProgram program) {
    return engine(program, futid, {QStringLiteral("vip")});
}

ChildCommand engineGrid(const QString &futid, int threads, EngineProgram program) {
    // The thread count goes in unchecked: 4 gives the argument "--cpu=4".
    return engine(program, futid, {QStringLiteral("rech"), QStringLiteral("--cpu=%1").arg(threads)});
}

// The measurement is velora4's own: the companion keeps nothing from it.
ChildCommand engineTest(const QString &futid) {
    return engine(EngineProgram::velora4, futid, {QStringLiteral("rech"), QStringLiteral("teszt")});
}

ChildCommand gnuplot(const QString &script) {
    return {QStringLiteral("gnuplot"), {script}, QStringLiteral("gnuplot ") + quoted(script)};
}

ChildCommand isodxf(const QString &input, const QString &table) {
    return {QStringLiteral("isodxf"),
            {input, table, QStringLiteral("dB")},
            QStringLiteral("isodxf  ") + quoted(input) + QStringLiteral("  ") + quoted(table) +
                QStringLiteral("  dB")};
}

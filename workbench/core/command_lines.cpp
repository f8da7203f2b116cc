#include "core/command_lines.h"

namespace {

QString quoted(const QString &text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

ChildCommand engine(const QString &futid, const QStringList &mode) {
    return {QStringLiteral("velora4"), QStringList{futid} + mode,
            QStringLiteral("velora4 ") + quoted(futid) + QLatin1Char(' ') + mode.join(QLatin1Char(' '))};
}

}  // namespace

ChildCommand engineVip(const QString &futid) { return engine(futid, {QStringLiteral("vip")}); }

ChildCommand engineGrid(const QString &futid, int threads) {
    return engine(futid, {QStringLiteral("rech"), QStringLiteral("--cpu=%1").arg(threads)});
}

ChildCommand engineTest(const QString &futid) {
    return engine(futid, {QStringLiteral("rech"), QStringLiteral("teszt")});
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

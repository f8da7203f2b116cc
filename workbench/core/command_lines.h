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

// velora4 "<futid>" vip
ChildCommand engineVip(const QString &futid);
// velora4 "<futid>" rech --cpu=<threads>
ChildCommand engineGrid(const QString &futid, int threads);
// velora4 "<futid>" rech teszt
ChildCommand engineTest(const QString &futid);
// gnuplot "<script>", the project's ".plt"
ChildCommand gnuplot(const QString &script);
// isodxf  "<input>"  "<table>"  dB (two blanks between the parts)
ChildCommand isodxf(const QString &input, const QString &table);

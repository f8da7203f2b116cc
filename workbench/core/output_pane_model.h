// The lines of an output page while a child writes to it: complete lines are
// added (or replace a last line equal to them but for blanks), and an
// unfinished line is shown every 20th tick, overwritten in place until its
// line end arrives. The widget applies only the edit each call returns.
#pragma once

#include <QString>
#include <QStringList>

#include "core/line_splitter.h"

struct PaneEdit {
    enum Kind { None, AppendLine, ReplaceLast };
    Kind kind = None;
    QString text;

    friend bool operator==(const PaneEdit &, const PaneEdit &) = default;
};

class OutputPaneModel {
public:
    // Ticks between two showings of an unfinished line (2 s at 100 ms).
    static constexpr int ticksPerPartialShow = 20;

    // An empty page, with nothing pending.
    void clear();
    // The page's whole text, as a finished test run leaves it.
    void setLines(const QStringList &lines);
    // A line the workbench itself writes (headings, the result file's name).
    PaneEdit appendLine(const QString &text);

    // Characters of the current line; they are shown by a later tick.
    PaneEdit onChars(const QString &chars);
    // A reported line. Only complete lines count, and none that mentions
    // gnuplot; those leave the pending characters as they are.
    PaneEdit onLine(const QString &line, OutputType type);
    // One tick of the 100 ms timer.
    PaneEdit onTick();

    const QStringList &lines() const { return m_lines; }
    const QString &outputstr() const { return m_outputstr; }
    int oucounter() const { return m_oucounter; }
    bool oulinfrag() const { return m_oulinfrag; }

private:
    PaneEdit replaceOrAppend(const QString &text, bool replace);

    QStringList m_lines;
    QString m_outputstr;      // characters since the last complete line
    int m_oucounter = 0;      // ticks since the unfinished line was last shown
    bool m_oulinfrag = false;  // the last line shows an unfinished line
};

// The lines of the command history panel: one per started child program,
// its result appended when it ends.
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>

// The system's short date and long time, without a time-zone name.
QString historyStamp(const QDateTime &when, const QLocale &locale);

class CommandHistory {
public:
    // stamp + "   " + display + suffix (" ..." or "...").
    void addStart(const QDateTime &when, const QString &display, const QString &suffix,
                  const QLocale &locale = QLocale::system());
    // Appended to the last line.
    void appendResult(const QString &text);
    // Drops every line that is empty after trimming blanks.
    void removeBlankLines();
    void clear();
    void setLines(const QStringList &lines);

    const QStringList &lines() const { return m_lines; }
    QString text() const { return m_lines.join(QLatin1Char('\n')); }

private:
    QStringList m_lines;
};

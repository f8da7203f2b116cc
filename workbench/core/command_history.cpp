#include "core/command_history.h"

#include <QList>

namespace {

bool isSeparator(QChar c) { return c.isSpace() || c == u',' || c == u';'; }

// The locale's time format without its time-zone token 't' (any run of
// them), the brackets around it ("(t)", "[t]") and the blanks or comma that
// set it apart: "HH:mm:ss t", "t HH:mm:ss", "h:mm:ss AP, t" and
// "H:mm:ss (t)" all lose it. Quoted text ('h', 'min') is left alone.
QString timeFormatWithoutZone(const QString &format) {
    QString kept = format;
    for (;;) {
        // Which characters stand inside quotes: a quote opens or closes a
        // literal, and "''" inside one is a quote character.
        QList<bool> quoted(kept.size(), false);
        bool inQuote = false;
        for (qsizetype i = 0; i < kept.size(); ++i) {
            if (kept[i] == u'\'') {
                inQuote = !inQuote;
                quoted[i] = true;
            } else {
                quoted[i] = inQuote;
            }
        }

        qsizetype start = -1;
        for (qsizetype i = 0; i < kept.size(); ++i) {
            if (!quoted[i] && kept[i] == u't') {
                start = i;
                break;
            }
        }
        if (start < 0) break;
        qsizetype end = start;
        while (end < kept.size() && !quoted[end] && kept[end] == u't') ++end;

        if (start > 0 && end < kept.size() && !quoted[start - 1] && !quoted[end] &&
            ((kept[start - 1] == u'(' && kept[end] == u')') ||
             (kept[start - 1] == u'[' && kept[end] == u']'))) {
            --start;
            ++end;
        }
        qsizetype before = start;
        while (before > 0 && !quoted[before - 1] && isSeparator(kept[before - 1])) --before;
        if (before > 0) {
            kept.remove(before, end - before);
        } else {
            // At the front: the separator after it goes instead.
            qsizetype after = end;
            while (after < kept.size() && !quoted[after] && isSeparator(kept[after])) ++after;
            kept.remove(0, after);
        }
    }
    return kept.trimmed();
}

}  // namespace

QString historyStamp(const QDateTime &when, const QLocale &locale) {
    const QString date = locale.toString(when.date(), QLocale::ShortFormat);
    const QString time =
        locale.toString(when.time(), timeFormatWithoutZone(locale.timeFormat(QLocale::LongFormat)));
    return date + QLatin1Char(' ') + time;
}

void CommandHistory::addStart(const QDateTime &when, const QString &display, const QString &suffix,
                              const QLocale &locale) {
    m_lines.append(historyStamp(when, locale) + QStringLiteral("   ") + display + suffix);
}

void CommandHistory::appendResult(const QString &text) {
    if (m_lines.isEmpty()) {
        m_lines.append(text);
    } else {
        m_lines.last().append(text);
    }
}

void CommandHistory::removeBlankLines() {
    m_lines.removeIf([](const QString &line) { return line.trimmed().isEmpty(); });
}

void CommandHistory::clear() { m_lines.clear(); }

void CommandHistory::setLines(const QStringList &lines) { m_lines = lines; }

/*
 * Turns console bytes, which may arrive in any chunks, into Chars, Line and Partial events.
 * m_current holds the unfinished line and m_afterCr holds a CR seen at the end of the previous
 * chunk, both kept between feed calls. finish empties both once the output ends.
 */
#include "core/line_splitter.h"

#include "core/cp1250.h"

std::vector<ConsoleEvent> LineSplitter::feed(QByteArrayView bytes) {
    std::vector<ConsoleEvent> events;
    QByteArray run;  // the characters since the last event
    auto flushRun = [&] {
        if (run.isEmpty()) return;
        events.push_back({ConsoleEvent::Chars, fromCp1250(run)});
        run.clear();
    };
    auto endLine = [&] {
        flushRun();
        events.push_back({ConsoleEvent::Line, fromCp1250(m_current)});
        m_current.clear();
    };

    for (const char byte : bytes) {
        if (byte == '\0') continue;  // as if it had never come, so CR NUL LF is one break
        if (byte == '\n') {
            // An LF right after a CR, even one from the previous read, closes no second line.
            if (!m_afterCr) endLine();
            m_afterCr = false;
        } else if (byte == '\r') {
            endLine();
            m_afterCr = true;
        } else {
            run.append(byte);
            m_current.append(byte);
            m_afterCr = false;
        }
    }
    flushRun();
    // Every read that leaves a line unfinished reports the whole line so far.
    if (!m_current.isEmpty()) events.push_back({ConsoleEvent::Partial, fromCp1250(m_current)});
    return events;
}

std::optional<QString> LineSplitter::finish() {
    m_afterCr = false;
    if (m_current.isEmpty()) return std::nullopt;
    const QString tail = fromCp1250(m_current);
    m_current.clear();
    return tail;
}

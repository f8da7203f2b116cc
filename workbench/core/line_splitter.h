// A child's console output, read in pieces of any size, turned into the
// characters, complete lines and unfinished lines the output page shows.
#pragma once

#include <optional>
#include <vector>

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// How a reported line ended: complete, or the unfinished rest read so far.
enum OutputType { otEntireLine, otBeginningOfLine };

struct ConsoleEvent {
    enum Kind {
        Chars,    // characters added to the current line
        Line,     // a complete line (it may be empty)
        Partial,  // the current line, still unfinished after a read
    };
    Kind kind;
    QString text;

    friend bool operator==(const ConsoleEvent &, const ConsoleEvent &) = default;
};

class LineSplitter {
public:
    // The events of one read, in the order of the bytes: "abc\nde" gives
    // Chars "abc", Line "abc", Chars "de", Partial "de". The display clears
    // its pending characters on a line, so the order must not be changed.
    // Bytes are Windows-1250; NUL bytes are dropped. LF, CR and CR LF each
    // end one line, also when the LF comes in the next read.
    std::vector<ConsoleEvent> feed(QByteArrayView bytes);

    // At the end of the output: the unfinished last line, if there is one.
    // The splitter is empty afterwards.
    std::optional<QString> finish();

private:
    QByteArray m_current;   // the current line's bytes
    bool m_afterCr = false;  // the last byte that counted was a CR
};

// Console output in reads of any size, turned into ordered events.
#include <QTest>

#include "core/line_splitter.h"

namespace {

// "C:text" for characters, "L:text" for a line, "P:text" for an unfinished
// line, over all reads in order.
QStringList describe(const std::vector<ConsoleEvent> &events) {
    QStringList described;
    for (const ConsoleEvent &event : events) {
        // Any kind other than Chars or Line is shown as P.
        const char *kind = event.kind == ConsoleEvent::Chars ? "C:"
                           : event.kind == ConsoleEvent::Line ? "L:"
                                                              : "P:";
        described.append(QLatin1String(kind) + event.text);
    }
    return described;
}

// The complete lines of `bytes`, the tail included, fed in pieces of `size`.
QStringList linesInPieces(const QByteArray &bytes, qsizetype size) {
    LineSplitter splitter;
    QStringList lines;
    for (qsizetype at = 0; at < bytes.size(); at += size) {
        // Only Line events are kept: Chars and unfinished-line events depend on where the reads
        // are cut, whereas complete lines must not.
        for (const ConsoleEvent &event : splitter.feed(bytes.mid(at, size))) {
            if (event.kind == ConsoleEvent::Line) lines.append(event.text);
        }
    }
    // The "tail:" prefix keeps an unfinished last line apart from a complete line with the same
    // text.
    if (const std::optional<QString> tail = splitter.finish()) lines.append(QStringLiteral("tail:") + *tail);
    return lines;
}

}  // namespace

class TestLineSplitter : public QObject {
    Q_OBJECT

private slots:
    // For each read, C carries only the newly arrived text and P the whole unfinished line so far,
    // so "ab" then "cd" gives C:cd but P:abcd.
    void events_data() {
        QTest::addColumn<QByteArrayList>("reads");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QString>("tail");  // "-" when there is none

        // The display clears its pending characters on a line: the
        // characters of "de" must come after the line "abc".
        QTest::newRow("line feed, then the start of the next line")
            << QByteArrayList{"abc\nde"} << QStringList{"C:abc", "L:abc", "C:de", "P:de"} << "de";
        // A lone CR ends a line, and a trailing CR leaves no tail.
        QTest::newRow("carriage returns") << QByteArrayList{"a\rb\r"} << QStringList{"C:a", "L:a", "C:b", "L:b"}
                                          << "-";
        QTest::newRow("CR LF") << QByteArrayList{"a\r\nb\r\n"} << QStringList{"C:a", "L:a", "C:b", "L:b"} << "-";
        // A CR at the end of a read waits for the next read, and an LF that follows joins it into
        // a single break.
        QTest::newRow("CR LF split across reads")
            << QByteArrayList{"a\r", "\nb\n"} << QStringList{"C:a", "L:a", "C:b", "L:b"} << "-";
        // If the next read starts with anything but LF, the pending CR counts as a break on its
        // own.
        QTest::newRow("CR at the end, then other text")
            << QByteArrayList{"a\r", "b\n"} << QStringList{"C:a", "L:a", "C:b", "L:b"} << "-";
        QTest::newRow("empty lines are lines")
            << QByteArrayList{"\n\r\r\n\n"} << QStringList{"L:", "L:", "L:", "L:"} << "-";
        // LF followed by CR is two breaks, so an empty line appears between them.
        QTest::newRow("LF CR is two breaks") << QByteArrayList{"a\n\rb"}
                                             << QStringList{"C:a", "L:a", "L:", "C:b", "P:b"} << "b";
        QTest::newRow("NUL bytes dropped")
            << QByteArrayList{QByteArray("a\0b\n\0", 5)} << QStringList{"C:ab", "L:ab"} << "-";
        QTest::newRow("only NUL bytes") << QByteArrayList{QByteArray("\0\0", 2)} << QStringList{} << "-";
        // The NUL between the CR and the LF is dropped before they are paired, so they still make
        // one break.
        QTest::newRow("CR NUL LF is one break")
            << QByteArrayList{QByteArray("a\r", 2), QByteArray("\0\nb\n", 4)}
            << QStringList{"C:a", "L:a", "C:b", "L:b"} << "-";
        QTest::newRow("unfinished line grows over reads")
            << QByteArrayList{"ab", "cd", "\n"}
            << QStringList{"C:ab", "P:ab", "C:cd", "P:abcd", "L:abcd"} << "-";
        QTest::newRow("progress without line ends")
            << QByteArrayList{"10% ", "20% "} << QStringList{"C:10% ", "P:10% ", "C:20% ", "P:10% 20% "}
            << "10% 20% ";
        QTest::newRow("empty read") << QByteArrayList{""} << QStringList{} << "-";
        // The bytes are decoded as Windows-1250, not as UTF-8.
        QTest::newRow("Windows-1250")
            << QByteArrayList{"\xf5\xfb \x8a\x9e\n"} << QStringList{"C:őű Šž", "L:őű Šž"} << "-";
    }

    void events() {
        QFETCH(QByteArrayList, reads);
        QFETCH(QStringList, events);
        QFETCH(QString, tail);
        LineSplitter splitter;
        QStringList seen;
        for (const QByteArray &read : reads) seen += describe(splitter.feed(read));
        QCOMPARE(seen, events);
        const std::optional<QString> rest = splitter.finish();
        QCOMPARE(rest.value_or(QStringLiteral("-")), tail);
        // A second finish returns nothing, because the first one emptied the splitter.
        QVERIFY(!splitter.finish());
    }

    // However the child's output is cut into reads, the same lines come out.
    void linesDoNotDependOnTheReads_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("mixed breaks") << QByteArray("one\r\ntwo\rthree\n\nfour\r\r\nfive");
        QTest::newRow("CR LF only") << QByteArray("a\r\nb\r\n\r\nc\r\n");
        QTest::newRow("with NUL") << QByteArray("a\r\0\nb\0\n\0c", 9);
    }

    void linesDoNotDependOnTheReads() {
        QFETCH(QByteArray, bytes);
        // The single-read result is the reference; every piece size from 1 up to one less than the
        // length is then tried, so each CR-LF pair and each NUL gets split at every position.
        const QStringList whole = linesInPieces(bytes, bytes.size());
        for (qsizetype size = 1; size < bytes.size(); ++size) {
            QCOMPARE(linesInPieces(bytes, size), whole);
        }
    }

    void finishEmptiesTheSplitter() {
        LineSplitter splitter;
        splitter.feed("a\r");
        // finish returns nothing here because "a" was already given out as a line.
        QVERIFY(!splitter.finish());
        // The CR of the earlier output does not swallow this LF.
        QCOMPARE(describe(splitter.feed("\n")), QStringList{"L:"});
        // After finish the splitter can be reused: this unfinished text comes back from the next
        // finish, and the following read starts a fresh line.
        splitter.feed("rest");
        QCOMPARE(splitter.finish(), std::optional<QString>(QStringLiteral("rest")));
        QCOMPARE(describe(splitter.feed("x\n")), (QStringList{"C:x", "L:x"}));
    }
};

QTEST_GUILESS_MAIN(TestLineSplitter)
#include "tst_line_splitter.moc"

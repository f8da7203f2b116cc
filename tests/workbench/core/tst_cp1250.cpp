// Windows-1250 for Qt strings: every byte there and back, the five
// unassigned bytes included, and what happens to characters it lacks.
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>

#include "common/windows1250.hpp"
#include "core/cp1250.h"

namespace {

// All 256 byte values in ascending order, so index i holds byte i.
QByteArray everyByte() {
    QByteArray bytes(256, '\0');
    for (int i = 0; i < 256; ++i) bytes[i] = static_cast<char>(i);
    return bytes;
}

// The five bytes Windows-1250 leaves unassigned. These tests expect each one to stand for the code
// point of the same value.
bool isUnassigned(int byte) {
    return byte == 0x81 || byte == 0x83 || byte == 0x88 || byte == 0x90 || byte == 0x98;
}

}  // namespace

class TestCp1250 : public QObject {
    Q_OBJECT

private slots:
    void decodesTheHungarianLetters() {
        QCOMPARE(fromCp1250("\xF5\xFB\xD5\xDB\xE1\xC1"), QStringLiteral("őűŐŰáÁ"));
        QCOMPARE(fromCp1250("\x80 \x84 \x96"), QStringLiteral("€ „ –"));
        QCOMPARE(fromCp1250("ZPRN Gy\xF5r\r\n"), QStringLiteral("ZPRN Győr\r\n"));
        // An empty view decodes to an empty string.
        QCOMPARE(fromCp1250(QByteArrayView()), QString());
    }

    // Bytes below 0x80 decode to themselves. The upper half follows the shared table, indexed by
    // byte − 0x80 (0 to 127), except for the unassigned bytes.
    void decodesEveryByteByTheCommonTable() {
        const QString text = fromCp1250(everyByte());
        QCOMPARE(text.size(), 256);
        for (int byte = 0; byte < 256; ++byte) {
            char32_t expected = static_cast<char32_t>(byte);
            if (byte >= 0x80 && !isUnassigned(byte)) expected = velora::windows1250_upper_half[byte - 0x80];
            QCOMPARE(static_cast<char32_t>(text[byte].unicode()), expected);
        }
    }

    void unassignedBytesTravelAsTheirOwnCodePoint() {
        QCOMPARE(fromCp1250("\x81\x83\x88\x90\x98"), QString::fromUtf16(u"\u0081\u0083\u0088\u0090\u0098"));
        bool lossy = true;
        // Encoding maps these code points back to their bytes without setting the lossy flag.
        // everyByteComesBack relies on this.
        QCOMPARE(toCp1250(u"\u0081\u0083\u0088\u0090\u0098", &lossy), QByteArray("\x81\x83\x88\x90\x98"));
        QVERIFY(!lossy);
    }

    void everyByteComesBack() {
        const QByteArray bytes = everyByte();
        bool lossy = true;
        QCOMPARE(toCp1250(fromCp1250(bytes), &lossy), bytes);
        QVERIFY(!lossy);
        // −1 means every character of the text has a byte.
        QCOMPARE(firstUnmappableCp1250(fromCp1250(bytes)), qsizetype(-1));
    }

    void agreesWithQtsConverter() {
        QStringDecoder decoder("windows-1250");
        // The test is skipped when Qt was built without this codec.
        if (!decoder.isValid()) QSKIP("Qt has no windows-1250 decoder on this machine (no ICU)");
        const QByteArray bytes = everyByte();
        for (int byte = 0; byte < 256; ++byte) {
            // A fresh decoder for each byte, so no state carries over from one byte to the next.
            QStringDecoder single("windows-1250");
            const QString expected = single.decode(bytes.sliced(byte, 1));
            const QString ours = fromCp1250(bytes.sliced(byte, 1));
            if (ours != expected) {
                QFAIL(qPrintable(QStringLiteral("byte 0x%1: ours U+%2, Qt's %3")
                                     .arg(byte, 2, 16, QLatin1Char('0'))
                                     .arg(ours[0].unicode(), 4, 16, QLatin1Char('0'))
                                     .arg(expected.toHtmlEscaped())));
            }
        }
        QStringEncoder encoder("windows-1250");
        // The encoder check only runs if Qt offers the encoder. It compares all 256 characters at
        // once.
        if (encoder.isValid()) {
            const QString text = fromCp1250(bytes);
            QCOMPARE(toCp1250(text), QByteArray(encoder.encode(text)));
        }
    }

    void aMissingCharacterBecomesAQuestionMark() {
        bool lossy = false;
        // The arrow has no byte. It becomes '?', the flag is set, and the first unmappable index
        // is 2.
        QCOMPARE(toCp1250(u"aő→b", &lossy), QByteArray("a\xF5?b"));
        QVERIFY(lossy);
        QCOMPARE(firstUnmappableCp1250(u"aő→b"), qsizetype(2));
        // With no flag pointer the output is the same.
        QCOMPARE(toCp1250(u"aő→b"), QByteArray("a\xF5?b"));  // no flag asked for
    }

    void aCharacterBeyondTheBmpIsOneQuestionMark() {
        const QString text = QStringLiteral("a") + QString::fromUcs4(U"\U0001F600") + QStringLiteral("b");
        // The character takes two UTF-16 units, so the text is 4 units long yet encodes to 3
        // bytes. The reported index 1 is that of its first unit.
        QCOMPARE(text.size(), 4);
        bool lossy = false;
        QCOMPARE(toCp1250(text, &lossy), QByteArray("a?b"));
        QVERIFY(lossy);
        QCOMPARE(firstUnmappableCp1250(text), qsizetype(1));
    }

    void aLoneSurrogateIsUnmappable() {
        // A high surrogate with no partner at index 2 is unmappable on its own.
        const QString text = QStringLiteral("ab") + QChar(0xD800) + QStringLiteral("c");
        bool lossy = false;
        QCOMPARE(toCp1250(text, &lossy), QByteArray("ab?c"));
        QVERIFY(lossy);
        QCOMPARE(firstUnmappableCp1250(text), qsizetype(2));
    }

    void emptyAndAsciiTextFit() {
        bool lossy = true;
        QCOMPARE(toCp1250(QStringView(), &lossy), QByteArray());
        QVERIFY(!lossy);
        QCOMPARE(firstUnmappableCp1250(QStringView()), qsizetype(-1));
        const QString withNul = QStringLiteral("ZPRN a\r\n\t") + QChar(0) + QStringLiteral("x");
        // The explicit length 11 keeps the NUL inside the QByteArray. NUL, CR, LF and tab pass
        // through unchanged in both directions.
        QCOMPARE(toCp1250(withNul), QByteArray("ZPRN a\r\n\t\0x", 11));
        QCOMPARE(fromCp1250(QByteArray("ZPRN a\r\n\t\0x", 11)), withNul);
    }
};

QTEST_GUILESS_MAIN(TestCp1250)
#include "tst_cp1250.moc"

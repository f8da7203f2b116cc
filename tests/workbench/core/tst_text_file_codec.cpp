// A project file read and written back: encoding and line breaks found on
// open are kept on save, so an unchanged file gives its own bytes back.
#include <QTest>

#include "core/text_file_codec.h"

Q_DECLARE_METATYPE(TextFileFormat)

namespace {

// Builds UTF-16 bytes by hand from the QString's 16-bit code units, so a surrogate pair comes out
// as two units in the chosen order. Each unit is split into its low and high byte, low first when
// littleEndian. No byte-order mark is added; callers prepend one themselves.
QByteArray utf16(const QString &text, bool littleEndian) {
    QByteArray bytes;
    for (const QChar c : text) {
        const char low = static_cast<char>(c.unicode() & 0xFF);
        const char high = static_cast<char>(c.unicode() >> 8);
        if (littleEndian) {
            bytes.append(low).append(high);
        } else {
            bytes.append(high).append(low);
        }
    }
    return bytes;
}

// Sets all three fields explicitly, so every row states a full expected format instead of leaning
// on the defaults it is compared against.
TextFileFormat format(TextFileFormat::Enc enc, bool bom, TextFileFormat::LB lb) {
    TextFileFormat f;
    f.enc = enc;
    f.bom = bom;
    f.lb = lb;
    return f;
}

// A single code point outside the Basic Multilingual Plane, which a QString holds as two QChar
// units (a surrogate pair). The cases use it to check that encoders and error reports treat both
// halves as one character.
const QString grinning = QString::fromUcs4(U"\U0001F600");

}  // namespace

namespace QTest {
// Lets QCOMPARE print a readable format on a mismatch, e.g. "Utf8 +BOM LF". The enum values index
// the name arrays directly, so the arrays must list the enumerators in their declared order. QTest
// owns and frees the qstrdup copy.
template <>
char *toString(const TextFileFormat &f) {
    static const char *const encs[] = {"CodePage", "Utf8", "Utf16LE", "Utf16BE"};
    static const char *const lbs[] = {"CRLF", "LF", "CR"};
    return qstrdup(QByteArray(encs[f.enc]).append(f.bom ? " +BOM " : " ").append(lbs[f.lb]).constData());
}
}  // namespace QTest

class TestTextFileCodec : public QObject {
    Q_OBJECT

private slots:
    // A default-constructed TextFileFormat must equal the new-project format (code page, no mark,
    // CR LF). Code that only default-constructs a format therefore still saves new files that way.
    void newProjectIsWindows1250WithCrLf() {
        QCOMPARE(newProjectFormat(), format(TextFileFormat::CodePage, false, TextFileFormat::CRLF));
        QCOMPARE(TextFileFormat(), newProjectFormat());
    }

    // Each row gives the raw file bytes, the format decoding must detect, the text with every
    // break folded to a bare LF, and the bytes an unchanged save writes. The saved bytes equal the
    // input except where mixed breaks are made uniform.
    void roundTrip_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<TextFileFormat>("expectedFormat");
        QTest::addColumn<QString>("expectedText");
        QTest::addColumn<QByteArray>("savedBytes");  // what saving the unchanged text writes

        using F = TextFileFormat;
        {
            // High bytes that form no valid UTF-8 sequence, so detection settles on the code page.
            // The expected text shows the character each byte must decode to.
            const QByteArray bytes = "ZPRN \xC1rv\xEDzt\xFBr\xF5 t\xFCk\xF6rf\xFAr\xF3g\xE9p\r\n"
                                     "# \xF5 \xFB \xD5\r\nZVIP VP1 1 2 3\r\n";
            QTest::newRow("Windows-1250, CR LF, accents")
                << bytes << format(F::CodePage, false, F::CRLF)
                << QStringLiteral("ZPRN Árvíztűrő tükörfúrógép\n# ő ű Ő\nZVIP VP1 1 2 3\n") << bytes;
        }
        {
            // The mark is reported as bom = true and kept out of the text. It is written again on
            // save, so the saved bytes match the input.
            const QByteArray bytes = "\xEF\xBB\xBFZPRN Gy\xC5\x91r\n# \xC5\xB1 \xC5\x90 \xE2\x86\x92\n";
            QTest::newRow("UTF-8 with BOM, LF")
                << bytes << format(F::Utf8, true, F::LF) << QStringLiteral("ZPRN Győr\n# ű Ő →\n")
                << bytes;
        }
        {
            // With no mark, UTF-8 is chosen because the multibyte sequences in the file are valid.
            const QByteArray bytes = "ZPRN Gy\xC5\x91r\r\nZVIP VP1\r\n";
            QTest::newRow("UTF-8 without BOM") << bytes << format(F::Utf8, false, F::CRLF)
                                               << QStringLiteral("ZPRN Győr\nZVIP VP1\n") << bytes;
        }
        {
            // The source text carries CR LF, so the bytes hold CR LF while the expected text holds
            // LF. The surrogate pair is written as two little-endian units.
            const QString text = QStringLiteral("ZPRN Győr ") + grinning + QStringLiteral("\r\n# ő\r\n");
            const QByteArray bytes = QByteArray("\xFF\xFE") + utf16(text, true);
            QTest::newRow("UTF-16 LE with BOM, surrogate pair")
                << bytes << format(F::Utf16LE, true, F::CRLF)
                << QStringLiteral("ZPRN Győr ") + grinning + QStringLiteral("\n# ő\n") << bytes;
        }
        {
            const QString text = QStringLiteral("ZPRN Győr\n") + grinning + QStringLiteral("\n");
            // The text already uses LF, so the same string serves both as the encoder's input and
            // as the expected decoded text.
            const QByteArray bytes = QByteArray("\xFE\xFF") + utf16(text, false);
            QTest::newRow("UTF-16 BE with BOM") << bytes << format(F::Utf16BE, true, F::LF) << text
                                                << bytes;
        }
        {
            // A file whose breaks are lone CRs is reported as CR. Each CR becomes LF in the text
            // and CR again on save.
            const QByteArray bytes = "ZPRN a\rZVIP \xF5\r";
            QTest::newRow("CR only") << bytes << format(F::CodePage, false, F::CR)
                                     << QStringLiteral("ZPRN a\nZVIP ő\n") << bytes;
        }
        {
            // The missing final break survives: the text ends without LF and the save adds none.
            const QByteArray bytes = "ZPRN a\r\nZVIP \xF5";
            QTest::newRow("no final line break") << bytes << format(F::CodePage, false, F::CRLF)
                                                 << QStringLiteral("ZPRN a\nZVIP ő") << bytes;
        }
        // The first break seen (LF) sets the format. Every break kind becomes LF, including LF
        // followed by CR, which counts as two breaks: "d\n\re" reads as "d\n\ne". The save then
        // writes LF everywhere, so these bytes differ from the input.
        QTest::newRow("mixed breaks: saved with the first")
            << QByteArray("a\nb\r\nc\rd\n\re") << format(F::CodePage, false, F::LF)
            << QStringLiteral("a\nb\nc\nd\n\ne") << QByteArray("a\nb\nc\nd\n\ne");
        // CR LF comes first, so the lone LF and the lone CR are both saved as CR LF: "a\r\nb\nc\r"
        // becomes "a\r\nb\r\nc\r\n".
        QTest::newRow("mixed breaks, CR LF first")
            << QByteArray("a\r\nb\nc\r") << format(F::CodePage, false, F::CRLF)
            << QStringLiteral("a\nb\nc\n") << QByteArray("a\r\nb\r\nc\r\n");
        // Empty input gives the new-project format and empty text, and saving that text writes
        // nothing.
        QTest::newRow("empty file") << QByteArray() << format(F::CodePage, false, F::CRLF) << QString()
                                    << QByteArray();
        {
            // More than 16484 bytes of plain ASCII followed by one trailing byte that cannot start
            // a valid UTF-8 sequence. The code-page result shows that detection does not stop
            // after a fixed-size head of the file.
            QByteArray bytes;
            QString text;
            // Stops as soon as the size passes 16384 + 100. The byte string and the expected text
            // are grown in step, with LF in the text for each CR LF.
            while (bytes.size() <= 16384 + 100) {
                bytes.append("ZVIP VP1 545201 262029 4\r\n");
                text.append(QStringLiteral("ZVIP VP1 545201 262029 4\n"));
            }
            bytes.append('\xF5');
            text.append(QStringLiteral("ő"));
            QTest::newRow("ASCII head, 0xF5 at the very end")
                << bytes << format(F::CodePage, false, F::CRLF) << text << bytes;
        }
        {
            // Valid UTF-8 for a long way, broken only at the end: the whole
            // file decides, so this is Windows-1250 and every byte stays.
            QByteArray bytes;
            while (bytes.size() <= 20000) bytes.append("# Gy\xC5\x91r\n");
            // The broken byte comes only after more than 20000 bytes of valid two-byte sequences.
            // fromBytesCp1250 builds the expected text, so each of those sequences must decode as
            // two code-page characters.
            bytes.append("\xF5\n");
            QTest::newRow("UTF-8 look-alike broken at the end")
                << bytes << format(F::CodePage, false, F::LF) << fromBytesCp1250(bytes) << bytes;
        }
        // Text that is ASCII only is reported as code page rather than UTF-8, the same as the
        // new-project default.
        QTest::newRow("pure ASCII") << QByteArray("ZPRN a\r\nZVIP VP1\r\n")
                                    << format(F::CodePage, false, F::CRLF)
                                    << QStringLiteral("ZPRN a\nZVIP VP1\n")
                                    << QByteArray("ZPRN a\r\nZVIP VP1\r\n");
        // Bytes with no character in the code page decode to the code points with the same numbers
        // and encode back to the same bytes. Because of that, lossy stays false.
        QTest::newRow("unassigned bytes kept")
            << QByteArray("\x81\x83\x88\x90\x98\r\n") << format(F::CodePage, false, F::CRLF)
            << QString::fromUtf16(u"\u0081\u0083\u0088\u0090\u0098\n")
            << QByteArray("\x81\x83\x88\x90\x98\r\n");
        // Only the first EF BB BF is taken as the mark. The second one stays in the text as
        // U+FEFF, and the save writes the mark followed by that character.
        QTest::newRow("UTF-8 BOM then U+FEFF")
            << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFx\n") << format(F::Utf8, true, F::LF)
            << QString(QChar(0xFEFF)) + QStringLiteral("x\n") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFx\n");
        // A file holding only a mark still gets its encoding from that mark. With no break in the
        // file the line break falls back to CR LF, and saving the empty text writes the mark
        // alone.
        QTest::newRow("UTF-16 LE BOM only") << QByteArray("\xFF\xFE") << format(F::Utf16LE, true, F::CRLF)
                                            << QString() << QByteArray("\xFF\xFE");
    }

    // Decode, check the format and text, encode with the detected format, then decode the saved
    // bytes again. Passing every row shows that a file which reads back unchanged also saves back
    // unchanged.
    void roundTrip() {
        QFETCH(QByteArray, bytes);
        QFETCH(TextFileFormat, expectedFormat);
        QFETCH(QString, expectedText);
        QFETCH(QByteArray, savedBytes);

        const DecodedText decoded = decodeTextFile(bytes);
        QCOMPARE(decoded.format, expectedFormat);
        QCOMPARE(decoded.text, expectedText);
        // Whatever break kind the file used, the decoder must leave no CR in the text.
        QVERIFY(!decoded.text.contains(QLatin1Char('\r')));

        const EncodedText encoded = encodeTextFile(decoded.text, decoded.format);
        QVERIFY(!encoded.lossy);
        QCOMPARE(encoded.bytes, savedBytes);
        // And the saved bytes read back the same way.
        QCOMPARE(decodeTextFile(encoded.bytes).text, expectedText);
    }

    // The line-break kind travels as an int and is cast back in the test slot, because only
    // TextFileFormat is declared as a metatype.
    void lineBreaksOnSave_data() {
        QTest::addColumn<int>("lb");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("CR LF") << int(TextFileFormat::CRLF) << QByteArray("a\r\n\r\nb\r\n");
        QTest::newRow("LF") << int(TextFileFormat::LF) << QByteArray("a\n\nb\n");
        QTest::newRow("CR") << int(TextFileFormat::CR) << QByteArray("a\r\rb\r");
    }

    // The same LF text must give each kind's bytes. The second input mixes CR LF and lone CRs,
    // showing that the encoder counts CR LF as one break and a lone CR as one break.
    void lineBreaksOnSave() {
        QFETCH(int, lb);
        QFETCH(QByteArray, bytes);
        const auto f = format(TextFileFormat::CodePage, false, static_cast<TextFileFormat::LB>(lb));
        QCOMPARE(encodeTextFile(QStringLiteral("a\n\nb\n"), f).bytes, bytes);
        // A CR that reached the text some other way is a line break too.
        QCOMPARE(encodeTextFile(QStringLiteral("a\r\n\rb\r"), f).bytes, bytes);
    }

    // A mark is written only when the format asks for one and the encoding has one. The explicit
    // lengths keep the zero bytes inside the QByteArray literals: "a\nb" in CR LF is four units,
    // so 8 bytes plus the 2-byte mark makes 10.
    void markOnlyWhenTheFormatHasOne() {
        using F = TextFileFormat;
        QCOMPARE(encodeTextFile(QStringLiteral("ő\n"), format(F::Utf8, false, F::LF)).bytes,
                 QByteArray("\xC5\x91\n"));
        QCOMPARE(encodeTextFile(QStringLiteral("ő\n"), format(F::Utf8, true, F::LF)).bytes,
                 QByteArray("\xEF\xBB\xBF\xC5\x91\n"));
        QCOMPARE(encodeTextFile(QStringLiteral("ő"), format(F::Utf16LE, false, F::LF)).bytes,
                 QByteArray("\x51\x01", 2));
        QCOMPARE(encodeTextFile(QStringLiteral("ő"), format(F::Utf16BE, true, F::LF)).bytes,
                 QByteArray("\xFE\xFF\x01\x51", 4));
        QCOMPARE(encodeTextFile(QStringLiteral("a\nb"), format(F::Utf16LE, true, F::CRLF)).bytes,
                 QByteArray("\xFF\xFE" "a\0\r\0\n\0b\0", 10));
        // Windows-1250 has no mark, whatever the format says.
        QCOMPARE(encodeTextFile(QStringLiteral("ő"), format(F::CodePage, true, F::LF)).bytes,
                 QByteArray("\xF5"));
    }

    void codePageRefusesWhatItCannotHold() {
        const EncodedText encoded = encodeTextFile(QStringLiteral("ZPRN első\nZVIP ő ű\n# a → b ≠ c\n"),
                                                   newProjectFormat());
        QVERIFY(encoded.lossy);
        QVERIFY(encoded.bytes.isEmpty());
        QCOMPARE(encoded.firstUnmappable, QChar(0x2192));
        QCOMPARE(encoded.unmappableCharacter, QStringLiteral("→"));
        QCOMPARE(encoded.unmappableLine, 3);
    }

    void theLineCountsEveryKindOfBreak() {
        const EncodedText encoded =
            encodeTextFile(QStringLiteral("a\r\nb\rc\nd→"), newProjectFormat());
        QVERIFY(encoded.lossy);
        QCOMPARE(encoded.unmappableLine, 4);
        const EncodedText first = encodeTextFile(QStringLiteral("→"), newProjectFormat());
        QVERIFY(first.lossy);
        QCOMPARE(first.unmappableLine, 1);
    }

    // For a character outside the Basic Multilingual Plane, firstUnmappable holds only its first
    // QChar (the high surrogate). unmappableCharacter holds both halves, so a message can show the
    // whole character.
    void aCharacterBeyondTheBmpIsNamedWhole() {
        const EncodedText encoded =
            encodeTextFile(QStringLiteral("ZPRN a\nZVIP ") + grinning + QStringLiteral("\n"),
                           newProjectFormat());
        QVERIFY(encoded.lossy);
        QVERIFY(encoded.bytes.isEmpty());
        QCOMPARE(encoded.firstUnmappable, grinning[0]);
        QCOMPARE(encoded.unmappableCharacter, grinning);
        QCOMPARE(encoded.unmappableLine, 2);
    }

    // For each Unicode encoding, written with a mark and CR LF, encoding loses nothing, and
    // decoding recovers both the text and the exact format from the bytes alone.
    void unicodeFormatsHoldEverything() {
        using F = TextFileFormat;
        const QString text = QStringLiteral("→ ≠ ") + grinning + QStringLiteral("\n");
        for (const auto enc : {F::Utf8, F::Utf16LE, F::Utf16BE}) {
            const EncodedText encoded = encodeTextFile(text, format(enc, true, F::CRLF));
            QVERIFY(!encoded.lossy);
            const DecodedText back = decodeTextFile(encoded.bytes);
            QCOMPARE(back.text, text);
            QCOMPARE(back.format, format(enc, true, F::CRLF));
        }
    }

private:
    // Builds the expected text without the decoder under test. Any byte other than the three
    // listed maps to the same-numbered code point, which is right here only because the remaining
    // bytes are ASCII.
    static QString fromBytesCp1250(const QByteArray &bytes) {
        // Only ASCII, 0xC5, 0x91 and 0xF5 occur: Ĺ, ‘ and ő.
        QString text;
        for (const char c : bytes) {
            const auto b = static_cast<unsigned char>(c);
            text.append(b == 0xC5 ? QChar(0x0139) : b == 0x91 ? QChar(0x2018) : b == 0xF5 ? QChar(0x0151) : QChar(b));
        }
        return text;
    }
};

QTEST_GUILESS_MAIN(TestTextFileCodec)
#include "tst_text_file_codec.moc"

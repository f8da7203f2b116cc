// The editor's colouring of the input language: which token each piece of a
// line becomes, and the state carried from one line to the next.
//
// The files in data/highlight hold the expected tokens of sample inputs,
// <tkKind>text</tkKind> per token, one line per input line. After a
// deliberate change of the rules, WORKBENCH_UPDATE_GOLDEN=1 writes them anew;
// read the difference before committing it.
#include <QDir>
#include <QFile>
#include <QTest>

#include "core/command_words.h"
#include "core/input_lexer.h"
#include "core/text_file_codec.h"

namespace {

// A line's tokens as "kind text" items, for compact tables.
QStringList tokensOf(InputLexer &lexer, const QString &line) {
    // setLine starts the line and next() steps until atEol(). Each item is the kind's name, a
    // space, then the token text, so a blank shows as "tkSpace" followed by two spaces.
    QStringList tokens;
    for (lexer.setLine(line); !lexer.atEol(); lexer.next())
        tokens << InputLexer::tokenKindName(lexer.tokenKind()) + u' ' + lexer.token().toString();
    return tokens;
}

// A fresh lexer starts from its initial state, so nothing open from an earlier line carries into
// this one.
QStringList tokensOf(const QString &line) {
    InputLexer lexer;
    return tokensOf(lexer, line);
}

QString escaped(QStringView text) {
    QString out = text.toString();
    // The & is replaced first so that the &lt; and &gt; added after it are not escaped twice.
    out.replace(u'&', QStringLiteral("&amp;")).replace(u'<', QStringLiteral("&lt;")).replace(u'>', QStringLiteral("&gt;"));
    return out;
}

// Every line lexed in the state the line before it ended in, as the editor
// does. Also checks that the tokens cover each line without gap or overlap.
QStringList renderLines(const QStringList &lines) {
    // One lexer serves all lines, so a string left open on one line colours the next, as in the
    // editor.
    InputLexer lexer;
    QStringList rendered;
    for (const QString &line : lines) {
        QString out;
        qsizetype covered = 0;
        for (lexer.setLine(line); !lexer.atEol(); lexer.next()) {
            // Each token must start where the one before ended and be at least one character long.
            // Otherwise the result becomes a single descriptive line, which fails against any
            // reference.
            if (lexer.tokenStart() != covered || lexer.tokenLength() <= 0)
                return {QStringLiteral("token at %1 after %2 covered in: %3").arg(lexer.tokenStart()).arg(covered).arg(line)};
            covered += lexer.tokenLength();
            const QString kind = InputLexer::tokenKindName(lexer.tokenKind());
            out += u'<' + kind + u'>' + escaped(lexer.token()) + QStringLiteral("</") + kind + u'>';
        }
        // The tokens together must reach the line's end, so no trailing text goes uncoloured.
        if (covered != line.size()) return {QStringLiteral("line not covered: ") + line};
        rendered << out;
    }
    return rendered;
}

QStringList readLines(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {QStringLiteral("cannot read ") + path};
    // Splitting on \n leaves an empty last item when the file ends with a line break, and it
    // renders as an empty line. A file that cannot be opened yields one message line, which then
    // fails the comparison.
    return decodeTextFile(file.readAll()).text.split(u'\n');
}

}  // namespace

class TestInputLexer : public QObject {
    Q_OBJECT

private slots:
    void lexer_reference_line() {
        // A comma decimal splits: "1" is a number and ",5" a float, since the comma begins a new
        // token.
        QCOMPARE(tokensOf(QStringLiteral("ZPOF P1 100 200 1,5 95 # kapu")),
                 (QStringList{"tkKey ZPOF", "tkSpace  ", "tkIdentifier P1", "tkSpace  ", "tkNumber 100",
                              "tkSpace  ", "tkNumber 200", "tkSpace  ", "tkNumber 1", "tkFloat ,5", "tkSpace  ",
                              "tkNumber 95", "tkSpace  ", "tkComment # kapu"}));
    }

    // Every command word from commandWords() must lex as a key. Any change of case or length, an
    // added digit, or a word not in the list gives an identifier.
    void keywords_case_sensitive_data() {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("kind");
        for (const QString &word : commandWords()) QTest::newRow(qPrintable(word)) << word << "tkKey";
        QTest::newRow("lower case") << "zpof" << "tkIdentifier";
        QTest::newRow("mixed case") << "Zrec" << "tkIdentifier";
        QTest::newRow("longer word") << "ZPOFX" << "tkIdentifier";
        QTest::newRow("digit after") << "ZPOF1" << "tkIdentifier";
        QTest::newRow("shorter word") << "ZPO" << "tkIdentifier";
        QTest::newRow("not a command") << "ZABC" << "tkIdentifier";
    }

    void keywords_case_sensitive() {
        QFETCH(QString, word);
        QFETCH(QString, kind);
        QCOMPARE(tokensOf(word), QStringList{kind + u' ' + word});
    }

    void keyword_table_is_sorted_and_complete() {
        const std::vector<Keyword> &table = InputLexer::keywords();
        // The table must have 22 entries, be sorted by word, and hold every command word; anything
        // more in it goes unchecked.
        QCOMPARE(qsizetype(table.size()), qsizetype(22));
        QVERIFY(std::is_sorted(table.begin(), table.end(),
                               [](const Keyword &a, const Keyword &b) { return a.word < b.word; }));
        for (const QString &word : commandWords())
            QVERIFY2(std::any_of(table.begin(), table.end(), [&](const Keyword &k) { return k.word == word; }),
                     qPrintable(word));
    }

    // A leading 0 followed only by digits 0 to 7 is octal, and an 8 or 9 makes it a float. L is
    // allowed after hex and octal but makes a decimal unknown. j or J marks an imaginary number.
    // Letters running on from a number make the whole run unknown.
    void lexer_numbers_table_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("tokens");
        QTest::newRow("integer") << "100" << QStringList{"tkNumber 100"};
        QTest::newRow("zero") << "0" << QStringList{"tkNumber 0"};
        QTest::newRow("hex") << "0x1F" << QStringList{"tkHex 0x1F"};
        QTest::newRow("hex capital X") << "0XaB9" << QStringList{"tkHex 0XaB9"};
        QTest::newRow("hex long") << "0x1Fl" << QStringList{"tkHex 0x1Fl"};
        QTest::newRow("octal") << "017" << QStringList{"tkOct 017"};
        QTest::newRow("octal zeros") << "00" << QStringList{"tkOct 00"};
        QTest::newRow("octal long") << "017L" << QStringList{"tkOct 017L"};
        QTest::newRow("leading zero with 9") << "019" << QStringList{"tkFloat 019"};
        QTest::newRow("leading zero with 8 later") << "0178" << QStringList{"tkFloat 0178"};
        QTest::newRow("point decimal") << "1.5" << QStringList{"tkFloat 1.5"};
        QTest::newRow("exponent") << "1e5" << QStringList{"tkFloat 1e5"};
        QTest::newRow("signed exponent") << "1.5E-3" << QStringList{"tkFloat 1.5E-3"};
        QTest::newRow("octal with fraction") << "017.5" << QStringList{"tkFloat 017.5"};
        QTest::newRow("imaginary") << "3j" << QStringList{"tkNumber 3j"};
        QTest::newRow("imaginary float") << "1.5J" << QStringList{"tkFloat 1.5J"};
        QTest::newRow("comma decimal") << "1,5" << QStringList{"tkNumber 1", "tkFloat ,5"};
        QTest::newRow("comma first") << ",5" << QStringList{"tkFloat ,5"};
        QTest::newRow("comma with exponent") << ",5e3" << QStringList{"tkFloat ,5e3"};
        QTest::newRow("comma alone") << "a , b" << QStringList{"tkIdentifier a", "tkSpace  ", "tkSymbol ,",
                                                               "tkSpace  ", "tkIdentifier b"};
        // After a comma the lexer takes ".." together as one symbol, but a single dot stays its
        // own symbol.
        QTest::newRow("comma takes two dots") << ",..x" << QStringList{"tkSymbol ,..", "tkIdentifier x"};
        QTest::newRow("comma and one dot") << ",.x" << QStringList{"tkSymbol ,", "tkSymbol .", "tkIdentifier x"};
        QTest::newRow("point without digit") << "9." << QStringList{"tkNumber 9", "tkSymbol ."};
        // An exponent with no digit is unknown up to the e, and a sign after it is lexed
        // separately.
        QTest::newRow("exponent without digit") << "1e" << QStringList{"tkUnknown 1e"};
        QTest::newRow("exponent sign without digit") << "1e+" << QStringList{"tkUnknown 1e", "tkSymbol +"};
        QTest::newRow("digits into letters") << "12ab" << QStringList{"tkUnknown 12ab"};
        QTest::newRow("unknown runs over dots") << "12ab.c_3 x" << QStringList{"tkUnknown 12ab.c_3", "tkSpace  ",
                                                                               "tkIdentifier x"};
        QTest::newRow("float into letter") << "1.5x" << QStringList{"tkUnknown 1.5x"};
        QTest::newRow("comma decimal into letter") << ",5a" << QStringList{"tkUnknown ,5a"};
        QTest::newRow("hex without digits") << "0X" << QStringList{"tkHex 0X"};
        QTest::newRow("hex into letter") << "0x1Fg" << QStringList{"tkUnknown 0x1Fg"};
        QTest::newRow("long decimal is not a suffix") << "12L" << QStringList{"tkUnknown 12L"};
        QTest::newRow("underscore") << "5_000" << QStringList{"tkUnknown 5_000"};
        // Minus and slash end a number, so a range splits into numbers and symbols.
        QTest::newRow("range of heights") << "1-5/2" << QStringList{"tkNumber 1", "tkSymbol -", "tkNumber 5",
                                                                    "tkSymbol /", "tkNumber 2"};
        // An accented letter ends the number cleanly and becomes its own unknown token, unlike
        // ASCII letters, which join it.
        QTest::newRow("accented letter stops a number") << "12é" << QStringList{"tkNumber 12", "tkUnknown é"};
    }

    void lexer_numbers_table() {
        QFETCH(QString, text);
        QFETCH(QStringList, tokens);
        QCOMPARE(tokensOf(text), tokens);
    }

    void lexer_symbols_unknown_and_dunder_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("tokens");
        // Only <=, <> and >= are two-character symbols, so "<<=" splits as "<" then "<=" and ">>"
        // as two ">".
        QTest::newRow("less or equal") << "<=" << QStringList{"tkSymbol <="};
        QTest::newRow("not equal") << "<>" << QStringList{"tkSymbol <>"};
        QTest::newRow("greater or equal") << ">=" << QStringList{"tkSymbol >="};
        QTest::newRow("greater, then greater") << ">>" << QStringList{"tkSymbol >", "tkSymbol >"};
        QTest::newRow("less, then less") << "<<=" << QStringList{"tkSymbol <", "tkSymbol <="};
        QTest::newRow("one-character symbols") << "!%&()*+-./:;=[]\\^`{}|~"
                                               << QStringList{"tkSymbol !", "tkSymbol %", "tkSymbol &", "tkSymbol (",
                                                              "tkSymbol )", "tkSymbol *", "tkSymbol +", "tkSymbol -",
                                                              "tkSymbol .", "tkSymbol /", "tkSymbol :", "tkSymbol ;",
                                                              "tkSymbol =", "tkSymbol [", "tkSymbol ]", "tkSymbol \\",
                                                              "tkSymbol ^", "tkSymbol `", "tkSymbol {", "tkSymbol }",
                                                              "tkSymbol |", "tkSymbol ~"};
        QTest::newRow("dollar, question, at") << "$?@" << QStringList{"tkUnknown $", "tkUnknown ?", "tkUnknown @"};
        // Non-ASCII letters are not identifier characters: they split the word and each stands as
        // an unknown token.
        QTest::newRow("accented letters split a word")
            << "Győr" << QStringList{"tkIdentifier Gy", "tkUnknown ő", "tkIdentifier r"};
        // A surrogate pair stays one token, so the text is never cut between its halves.
        QTest::newRow("character beyond the BMP is one token")
            << QString::fromUcs4(U"a\U0001F600b") << QStringList{"tkIdentifier a", QString::fromUcs4(U"tkUnknown \U0001F600"),
                                                                  "tkIdentifier b"};
        // System defined needs exactly two underscores at each end and at least one other
        // character between them.
        QTest::newRow("system defined") << "__init__" << QStringList{"tkSystemDefined __init__"};
        QTest::newRow("shortest system defined") << "__a__" << QStringList{"tkSystemDefined __a__"};
        QTest::newRow("three underscores in front") << "___x__" << QStringList{"tkIdentifier ___x__"};
        QTest::newRow("three underscores behind") << "__x___" << QStringList{"tkIdentifier __x___"};
        QTest::newRow("only underscores") << "____" << QStringList{"tkIdentifier ____"};
        QTest::newRow("one end only") << "__x" << QStringList{"tkIdentifier __x"};
        // Tabs and vertical tabs join blanks in one space token.
        QTest::newRow("blanks and tabs are one token") << " \t \x0B x" << QStringList{"tkSpace  \t \x0B ", "tkIdentifier x"};
        // "#" takes the rest of the line, so a quote after it opens no string.
        QTest::newRow("comment takes the rest") << "x#y \"z" << QStringList{"tkIdentifier x", "tkComment #y \"z"};
        // Line-break characters are space tokens, with CR LF kept as one.
        QTest::newRow("line break characters")
            << "a\r\nb\rc\n" << QStringList{"tkIdentifier a", "tkSpace \r\n", "tkIdentifier b", "tkSpace \r",
                                            "tkIdentifier c", "tkSpace \n"};
    }

    void lexer_symbols_unknown_and_dunder() {
        QFETCH(QString, text);
        QFETCH(QStringList, tokens);
        QCOMPARE(tokensOf(text), tokens);
    }

    // A NUL gets its own tkNull token, and lexing goes on past it.
    void a_nul_inside_a_line_does_not_end_it() {
        const QString line = QStringLiteral("a") + QChar(0) + QStringLiteral("b");
        QCOMPARE(tokensOf(line), (QStringList{"tkIdentifier a", QStringLiteral("tkNull ") + QChar(0), "tkIdentifier b"}));
    }

    void lexer_strings_and_states_data() {
        QTest::addColumn<QStringList>("lines");
        // endRange and endStarter are the lexer's range and string starter after the last line;
        // rsUnKnown with an empty starter means nothing is left open.
        QTest::addColumn<QStringList>("tokens");  // the lines' tokens, "|" after each line
        QTest::addColumn<int>("endRange");
        QTest::addColumn<QString>("endStarter");

        QTest::newRow("single quotes") << QStringList{"'a b' x"}
                                       << QStringList{"tkString 'a b'", "tkSpace  ", "tkIdentifier x", "|"}
                                       << int(rsUnKnown) << "";
        QTest::newRow("escaped quotes") << QStringList{"'it\\'s' \"say \\\"hi\\\"\""}
                                        << QStringList{"tkString 'it\\'s'", "tkSpace  ", "tkString \"say \\\"hi\\\"\"", "|"}
                                        << int(rsUnKnown) << "";
        QTest::newRow("escaped backslash before the quote") << QStringList{"'a\\\\' b"}
                                                            << QStringList{"tkString 'a\\\\'", "tkSpace  ",
                                                                           "tkIdentifier b", "|"}
                                                            << int(rsUnKnown) << "";
        QTest::newRow("other quote does not close") << QStringList{"'a\"b' \"c'd\""}
                                                    << QStringList{"tkString 'a\"b'", "tkSpace  ", "tkString \"c'd\"", "|"}
                                                    << int(rsUnKnown) << "";
        QTest::newRow("empty strings") << QStringList{"''x\"\""}
                                       << QStringList{"tkString ''", "tkIdentifier x", "tkString \"\"", "|"}
                                       << int(rsUnKnown) << "";
        // A single-quoted string without a closing quote ends at the line end and does not carry
        // over; a "#" inside it is not a comment.
        QTest::newRow("unterminated ends at line end")
            << QStringList{"'open # not a comment", "ZPOF"}
            << QStringList{"tkString 'open # not a comment", "|", "tkKey ZPOF", "|"} << int(rsUnKnown) << "";
        QTest::newRow("prefixes")
            << QStringList{"r'a' R\"b\" u'c' U\"d\" ur'e' UR\"f\" uR'g'"}
            << QStringList{"tkString r'a'", "tkSpace  ", "tkString R\"b\"", "tkSpace  ", "tkString u'c'", "tkSpace  ",
                           "tkString U\"d\"", "tkSpace  ", "tkString ur'e'", "tkSpace  ", "tkString UR\"f\"", "tkSpace  ",
                           "tkString uR'g'", "|"}
            << int(rsUnKnown) << "";
        // The prefixes r, u and ur (in either case) join a string only when a quote follows at
        // once; "ru" is no prefix, so it lexes as an identifier and the string starts at the
        // quote.
        QTest::newRow("prefix letters without a quote")
            << QStringList{"r u ur ru'x'"}
            << QStringList{"tkIdentifier r", "tkSpace  ", "tkIdentifier u", "tkSpace  ", "tkIdentifier ur", "tkSpace  ",
                           "tkIdentifier ru", "tkString 'x'", "|"}
            << int(rsUnKnown) << "";
        QTest::newRow("triple quotes on one line")
            << QStringList{"'''a'b''' \"\"\"c\"\"\" x"}
            << QStringList{"tkTrippleQuotedString '''a'b'''", "tkSpace  ", "tkTrippleQuotedString \"\"\"c\"\"\"", "tkSpace  ",
                           "tkIdentifier x", "|"}
            << int(rsUnKnown) << "";
        // Inside a triple-quoted string each whole middle line is one token, an empty line has
        // none, and keywords are not keys until the closing quotes.
        QTest::newRow("''' across lines")
            << QStringList{"x '''a", "ZPOF # b", "", "c''' ZREC"}
            << QStringList{"tkIdentifier x", "tkSpace  ", "tkTrippleQuotedString '''a", "|",
                           "tkTrippleQuotedString ZPOF # b", "|", "|",
                           "tkTrippleQuotedString c'''", "tkSpace  ", "tkKey ZREC", "|"}
            << int(rsUnKnown) << "";
        // Once """ is open, ''' on the next line is string text, so the range ends as
        // rsMultilineString2; an open ''' ends as rsMultilineString.
        QTest::newRow("\"\"\" left open")
            << QStringList{"\"\"\"a", "'''b"}
            << QStringList{"tkTrippleQuotedString \"\"\"a", "|", "tkTrippleQuotedString '''b", "|"}
            << int(rsMultilineString2) << "";
        QTest::newRow("''' left open") << QStringList{"r'''a"} << QStringList{"tkTrippleQuotedString r'''a", "|"}
                                       << int(rsMultilineString) << "";
        // A backslash at the line end carries the string onto the next line with the same starter,
        // so the single quote in the middle line does not close it.
        QTest::newRow("backslash continues with the same starter")
            << QStringList{"\"abc\\", "d ' e\\", "f\" ZPOF"}
            << QStringList{"tkString \"abc\\", "|", "tkString d ' e\\", "|", "tkString f\"", "tkSpace  ", "tkKey ZPOF", "|"}
            << int(rsUnKnown) << "";
        // A continued string left open ends in rsMultilineString3 and keeps its quote as the
        // starter.
        QTest::newRow("continued string left open")
            << QStringList{"x = 'abc\\"}
            << QStringList{"tkIdentifier x", "tkSpace  ", "tkSymbol =", "tkSpace  ", "tkString 'abc\\", "|"}
            << int(rsMultilineString3) << "'";
        // The continued line has no backslash of its own, so the string ends at its end and the
        // third line lexes normally.
        QTest::newRow("continued string ends at its line end")
            << QStringList{"'abc\\", "def", "ZPOF"}
            << QStringList{"tkString 'abc\\", "|", "tkString def", "|", "tkKey ZPOF", "|"} << int(rsUnKnown) << "";
        QTest::newRow("empty line ends a continued string")
            << QStringList{"'abc\\", "", "ZPOF"} << QStringList{"tkString 'abc\\", "|", "|", "tkKey ZPOF", "|"}
            << int(rsUnKnown) << "";
        // A doubled backslash is an escaped backslash, so it does not carry the string on.
        QTest::newRow("escaped backslash at the end does not continue")
            << QStringList{"'abc\\\\", "ZPOF"} << QStringList{"tkString 'abc\\\\", "|", "tkKey ZPOF", "|"}
            << int(rsUnKnown) << "";
        QTest::newRow("backslash outside a string is a symbol")
            << QStringList{"a \\", "ZPOF"} << QStringList{"tkIdentifier a", "tkSpace  ", "tkSymbol \\", "|", "tkKey ZPOF", "|"}
            << int(rsUnKnown) << "";
    }

    void lexer_strings_and_states() {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, tokens);
        QFETCH(int, endRange);
        QFETCH(QString, endStarter);
        InputLexer lexer;
        QStringList seen;
        for (const QString &line : lines) seen << tokensOf(lexer, line) << QStringLiteral("|");
        QCOMPARE(seen, tokens);
        QCOMPARE(int(lexer.range()), endRange);
        // The starter is compared as a QChar; an empty expected string stands for the null QChar.
        QCOMPARE(QString(lexer.state().stringStarter), endStarter.isEmpty() ? QString(QChar()) : endStarter);
    }

    // The state between lines travels in a QTextBlock's user state.
    void packed_states_round_trip() {
        QList<int> seen;
        // For every range except rsMultilineString3 the quote is dropped, so it unpacks as a null
        // QChar.
        for (TRangeState range : {rsANil, rsComment, rsUnKnown, rsMultilineString, rsMultilineString2}) {
            const int packed = InputLexer::packState(range, QChar(u'"'));
            QVERIFY(packed >= 0);
            QCOMPARE(InputLexer::unpackState(packed), (LexerState{range, QChar()}));
            seen << packed;
        }
        // Only rsMultilineString3 keeps its quote through the round trip, once for each kind of
        // quote.
        for (QChar quote : {QChar(u'\''), QChar(u'"')}) {
            const int packed = InputLexer::packState(rsMultilineString3, quote);
            QVERIFY(packed >= 0);
            QCOMPARE(InputLexer::unpackState(packed), (LexerState{rsMultilineString3, quote}));
            seen << packed;
        }
        // All seven packed values must be distinct and non-negative, since -1 is what a QTextBlock
        // holds before any state is set; it unpacks to rsUnKnown with no starter.
        QCOMPARE(QSet<int>(seen.begin(), seen.end()).size(), seen.size());
        QCOMPARE(InputLexer::unpackState(-1), (LexerState{rsUnKnown, QChar()}));
    }

    void default_attributes_data() {
        // Default attributes exist only for indices 0 to 5, with none for identifiers and strings;
        // any other index gives nullopt.
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("attribute");
        QTest::newRow("comment") << 0 << "Comment";
        QTest::newRow("identifier has none") << 1 << "";
        QTest::newRow("keyword") << 2 << "ReservedWord";
        QTest::newRow("string has none") << 3 << "";
        QTest::newRow("white space") << 4 << "Space";
        QTest::newRow("symbol") << 5 << "Symbol";
        QTest::newRow("beyond") << 6 << "";
        QTest::newRow("negative") << -1 << "";
    }

    void default_attributes() {
        QFETCH(int, index);
        QFETCH(QString, attribute);
        QCOMPARE(InputLexer::defaultAttribute(index).value_or(QString()), attribute);
    }

    void every_drawn_kind_has_its_own_attribute() {
        QStringList names;
        // Every kind from tkComment to tkUnknown must have an attribute except tkNull, and the 14
        // names must all differ, so no two drawn kinds share a style.
        for (int kind = tkComment; kind <= tkUnknown; ++kind) {
            const auto name = InputLexer::attributeFor(TtkTokenKind(kind));
            QCOMPARE(name.has_value(), kind != tkNull);
            if (name) names << *name;
        }
        QCOMPARE(names.size(), 14);
        names.removeDuplicates();
        QCOMPARE(names.size(), 14);
    }

    void highlighter_golden_file_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("reference");
        // Each .inp in data/highlight pairs with the .ref of the same base name. Two example
        // inputs from the examples folder also keep their references here.
        const QString samples = QStringLiteral(WORKBENCH_TEST_DATA "/highlight");
        const QStringList inputs = QDir(samples).entryList({QStringLiteral("*.inp")}, QDir::Files, QDir::Name);
        QVERIFY(!inputs.isEmpty());
        for (const QString &name : inputs)
            QTest::newRow(qPrintable(name)) << samples + u'/' + name << samples + u'/' + QFileInfo(name).completeBaseName() + ".ref";
        for (const char *example : {"gyor-ipartelep", "gyor-ipartelep-epuletek"})
            QTest::newRow(example) << QStringLiteral(VELORA_EXAMPLES "/%1.inp").arg(QLatin1String(example))
                                   << samples + u'/' + QLatin1String(example) + ".ref";
    }

    void highlighter_golden_file() {
        QFETCH(QString, input);
        QFETCH(QString, reference);
        const QStringList rendered = renderLines(readLines(input));
        // With the variable set to 1, the reference is rewritten from the current rendering and
        // the row is skipped rather than compared.
        if (qEnvironmentVariableIntValue("WORKBENCH_UPDATE_GOLDEN") == 1) {
            QFile out(reference);
            QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(rendered.join(u'\n').toUtf8() + '\n');
            QSKIP("reference written");
        }
        QFile expected(reference);
        QVERIFY2(expected.open(QIODevice::ReadOnly), qPrintable(reference));
        QStringList expectedLines = QString::fromUtf8(expected.readAll()).split(u'\n');
        // The written reference ends in a line break, which leaves one empty item after the split,
        // so it is dropped before counting.
        if (expectedLines.last().isEmpty()) expectedLines.removeLast();
        QCOMPARE(rendered.size(), expectedLines.size());
        // Compared line by line, so a failure names the first differing line with what was
        // produced and what was wanted.
        for (qsizetype i = 0; i < rendered.size(); ++i)
            QVERIFY2(rendered[i] == expectedLines[i],
                     qPrintable(QStringLiteral("line %1\n   got: %2\nwanted: %3").arg(i + 1).arg(rendered[i], expectedLines[i])));
    }
};

QTEST_GUILESS_MAIN(TestInputLexer)
#include "tst_input_lexer.moc"

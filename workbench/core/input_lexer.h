// The tokens of the input language as the editor colours them: command
// words, numbers (a "," also serves as the decimal mark), comments from '#'
// to the end of the line, and strings, some of which run over several lines.
// The lexer sees one line at a time; the state a line ends in is handed to
// the next line, so a string opened on one line colours the lines after it.
#pragma once

#include <optional>
#include <vector>

#include <QChar>
#include <QString>
#include <QStringView>

enum TtkTokenKind {
    tkComment,
    tkIdentifier,
    tkKey,
    tkNull,
    tkNumber,
    tkSpace,
    tkString,
    tkSymbol,
    tkNonKeyword,
    tkTrippleQuotedString,
    tkSystemDefined,
    tkHex,
    tkOct,
    tkFloat,
    tkUnknown,
};

// rsUnKnown is the ordinary state between lines. The other states a line can
// end in are inside a string: one opened by ''' (rsMultilineString), by """
// (rsMultilineString2), or a one-quote string whose line ended in a
// backslash (rsMultilineString3), which also needs to know its quote.
enum TRangeState {
    rsANil,
    rsComment,
    rsUnKnown,
    rsMultilineString,
    rsMultilineString2,
    rsMultilineString3,
};

struct LexerState {
    TRangeState range = rsUnKnown;
    QChar stringStarter;  // the quote of a continued one-quote string, else none

    friend bool operator==(const LexerState &, const LexerState &) = default;
};

struct Keyword {
    QString word;
    TtkTokenKind kind;
};

class InputLexer {
public:
    InputLexer();

    // Starts on a line (without its line break) with the current range and
    // makes its first token current. The lexer keeps a view of the text: it
    // must stay alive and unchanged while its tokens are read.
    void setLine(QStringView line);
    void next();
    // True once the tokens of the line are used up.
    bool atEol() const;

    TtkTokenKind tokenKind() const { return FTokenID; }
    qsizetype tokenStart() const { return fTokenPos; }
    qsizetype tokenLength() const { return fRun - fTokenPos; }
    QStringView token() const { return fLine.mid(fTokenPos, fRun - fTokenPos); }

    TRangeState range() const { return fRange; }
    void setRange(TRangeState value) { fRange = value; }
    void resetRange() { fRange = rsUnKnown; }
    QChar stringStarter() const { return fStringStarter; }
    void setStringStarter(QChar quote) { fStringStarter = quote; }

    LexerState state() const { return {fRange, fRange == rsMultilineString3 ? fStringStarter : QChar()}; }
    void setState(const LexerState &state);

    // The state of a line's end as a QTextBlock user state: never negative,
    // and equal for equal states, so re-highlighting stops where the old and
    // new states meet. An unset user state (-1) is the ordinary state.
    static int packState(TRangeState range, QChar starter);
    static LexerState unpackState(int packed);

    // Sorted by word for lookup, built once for the whole program.
    static const std::vector<Keyword> &keywords();

    // The storage name of the attribute a token kind is drawn with
    // ("ReservedWord" for tkKey); none for tkNull, which is not drawn.
    static std::optional<QString> attributeFor(TtkTokenKind kind);
    // The attributes other parts of an editor ask for by number: 0 comment,
    // 2 keyword, 4 white space, 5 symbol. Identifier (1), string (3) and every
    // other number have none.
    static std::optional<QString> defaultAttribute(int index);
    // "tkKey" and the like, as the test files write them.
    static QString tokenKindName(TtkTokenKind kind);

private:
    QChar at(qsizetype pos) const { return pos < fLine.size() ? fLine[pos] : QChar(); }

    void spaceToken();
    void symbolToken(qsizetype length);
    void stringToken(qsizetype quotePos);
    void continueString();
    void runOneQuoteString(QChar quote);
    void numberToken();
    void commaToken();
    void identifierToken();
    void unknownToken();
    void takeFraction();
    void takeExponent();
    void takeDigits();

    const std::vector<Keyword> &FKeywords;
    QStringView fLine;
    qsizetype fRun = 0;
    qsizetype fTokenPos = 0;
    TRangeState fRange = rsUnKnown;
    TtkTokenKind FTokenID = tkNull;
    QChar fStringStarter;
};

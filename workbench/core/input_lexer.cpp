/*
 * Splits one line of input-language text into coloured tokens. setLine starts a line, and each
 * next() makes the following token current and moves fRun past it. fRange carries an unfinished
 * string from the end of one line into the next. Between lines, the caller saves state() or
 * packState and restores it with setState before the next setLine, because setLine leaves fRange
 * as it is. The static functions turn token kinds into attribute names and the state into an int
 * and back.
 */
#include "core/input_lexer.h"

#include <algorithm>

#include "core/command_words.h"

namespace {

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool isOctalDigit(QChar c) { return c >= u'0' && c <= u'7'; }
bool isHexDigit(QChar c) { return isDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }
// Only ASCII letters make words: an accented letter stands alone as an
// unknown character, as the language's names are plain ASCII.
bool isLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_'; }
bool isWordChar(QChar c) { return isLetter(c) || isDigit(c); }
bool isQuote(QChar c) { return c == u'\'' || c == u'"'; }

bool isSymbol(QChar c) {
    // '<', '>', ',' and '#' are not in this set because next() handles each of them itself.
    return QStringView(u"!%&()*+-./:;=[]\\^`{}|~").contains(c);
}

// __init__ and the like: two underscores at both ends but not three, and
// something between them.
bool isSystemDefined(QStringView word) {
    const qsizetype n = word.size();
    // "__init__" passes, "___x__" fails on its third character, and "____" fails on length.
    return n > 4 && word.startsWith(u"__") && word[2] != u'_' && word.endsWith(u"__") && word[n - 3] != u'_';
}

}  // namespace

// Every lexer refers to the one shared table, so building a lexer does not copy the words.
InputLexer::InputLexer() : FKeywords(keywords()) {}

const std::vector<Keyword> &InputLexer::keywords() {
    // The static local is filled on first use only; its initialisation is thread-safe in C++11.
    static const std::vector<Keyword> table = [] {
        std::vector<Keyword> words;
        for (const QString &word : commandWords()) words.push_back({word, tkKey});
        // identifierToken's binary search depends on this order.
        std::sort(words.begin(), words.end(), [](const Keyword &a, const Keyword &b) { return a.word < b.word; });
        return words;
    }();
    return table;
}

// fRange is not reset here, so a string left open by the previous line goes on.
void InputLexer::setLine(QStringView line) {
    fLine = line;
    fRun = 0;
    fTokenPos = 0;
    next();
}

// A NUL byte inside the line also gives tkNull, but its start lies before the end, so it does not
// count as the end of the line.
bool InputLexer::atEol() const { return FTokenID == tkNull && fTokenPos >= fLine.size(); }

void InputLexer::setState(const LexerState &state) {
    fRange = state.range;
    fStringStarter = state.stringStarter;
}

void InputLexer::next() {
    fTokenPos = fRun;
    if (fRun >= fLine.size()) {
        // An empty line cannot continue a backslash string: nothing on it
        // ends in a backslash, so the string is over.
        if (fRange == rsMultilineString3 && fLine.isEmpty()) fRange = rsUnKnown;
        FTokenID = tkNull;
        fRun = fLine.size();
        return;
    }
    if (fRange == rsMultilineString || fRange == rsMultilineString2 || fRange == rsMultilineString3) {
        continueString();
        return;
    }
    const QChar c = fLine[fRun];
    const char16_t u = c.unicode();
    if (u == 0) {
        // A NUL inside the text ends nothing; it is passed over undrawn.
        FTokenID = tkNull;
        ++fRun;
    } else if (u == u'\r') {
        FTokenID = tkSpace;
        // CR LF makes one space token.
        fRun += at(fRun + 1) == u'\n' ? 2 : 1;
    } else if (u == u'\n') {
        FTokenID = tkSpace;
        ++fRun;
    } else if (u <= 32) {
        spaceToken();
    } else if (u == u'#') {
        FTokenID = tkComment;
        fRun = fLine.size();
    } else if (u == u'<') {
        // "<=" and "<>" are two-character symbols; ">=" is handled below.
        symbolToken(at(fRun + 1) == u'=' || at(fRun + 1) == u'>' ? 2 : 1);
    } else if (u == u'>') {
        symbolToken(at(fRun + 1) == u'=' ? 2 : 1);
    } else if (isSymbol(c)) {
        symbolToken(1);
    } else if (isQuote(c)) {
        stringToken(fRun);
    } else if ((u == u'r' || u == u'R') && isQuote(at(fRun + 1))) {
        stringToken(fRun + 1);
    } else if ((u == u'u' || u == u'U') && isQuote(at(fRun + 1))) {
        stringToken(fRun + 1);
    } else if ((u == u'u' || u == u'U') && (at(fRun + 1) == u'r' || at(fRun + 1) == u'R') &&
               isQuote(at(fRun + 2))) {
        stringToken(fRun + 2);
    } else if (isDigit(c)) {
        numberToken();
    } else if (u == u',') {
        commaToken();
    } else if (isLetter(c)) {
        identifierToken();
    } else {
        unknownToken();
    }
}

void InputLexer::spaceToken() {
    FTokenID = tkSpace;
    ++fRun;
    while (fRun < fLine.size() && fLine[fRun].unicode() != 0 && fLine[fRun].unicode() <= 32) ++fRun;
}

void InputLexer::symbolToken(qsizetype length) {
    FTokenID = tkSymbol;
    fRun += length;
}

void InputLexer::stringToken(qsizetype quotePos) {
    const QChar quote = fLine[quotePos];
    // If no closing triple quote follows on the line, the string runs to the end of the line and
    // fRange records which quote must close it on a later line.
    if (at(quotePos + 1) == quote && at(quotePos + 2) == quote) {
        FTokenID = tkTrippleQuotedString;
        const QChar triple[] = {quote, quote, quote};
        const qsizetype close = fLine.indexOf(QStringView(triple, 3), quotePos + 3);
        if (close >= 0) {
            fRun = close + 3;
        } else {
            fRun = fLine.size();
            fRange = quote == u'\'' ? rsMultilineString : rsMultilineString2;
        }
        return;
    }
    FTokenID = tkString;
    fRun = quotePos + 1;
    runOneQuoteString(quote);
}

// From fRun to the closing quote or the end of the line. A backslash takes
// the character after it with it; one at the very end takes the line break,
// so the string goes on in the next line.
void InputLexer::runOneQuoteString(QChar quote) {
    while (fRun < fLine.size()) {
        const QChar c = fLine[fRun];
        if (c == u'\\') {
            // A backslash in the last position carries the string into the next line with the same
            // quote.
            if (fRun + 1 == fLine.size()) {
                fRun = fLine.size();
                fRange = rsMultilineString3;
                fStringStarter = quote;
                return;
            }
            // Skipping two characters means an escaped quote, as in 'a\'b', does not close the
            // string.
            fRun += 2;
        } else {
            ++fRun;
            if (c == quote) return;
        }
    }
}

void InputLexer::continueString() {
    if (fRange == rsMultilineString3) {
        FTokenID = tkString;
        // The state is cleared first, so only a new backslash at the end of this line sets it
        // again.
        fRange = rsUnKnown;  // unless the line ends in a backslash again
        runOneQuoteString(fStringStarter);
        return;
    }
    FTokenID = tkTrippleQuotedString;
    const QChar quote = fRange == rsMultilineString ? QChar(u'\'') : QChar(u'"');
    const QChar triple[] = {quote, quote, quote};
    // On a continued line fRun is 0, so the search covers the whole line up to the first closing
    // triple.
    const qsizetype close = fLine.indexOf(QStringView(triple, 3), fRun);
    if (close >= 0) {
        fRun = close + 3;
        fRange = rsUnKnown;
    } else {
        fRun = fLine.size();
    }
}

void InputLexer::takeDigits() {
    while (isDigit(at(fRun))) ++fRun;
}

void InputLexer::takeFraction() {
    // A dot counts only when a digit follows, so in "1..2" the dots stay symbols.
    if (at(fRun) == u'.' && isDigit(at(fRun + 1))) {
        ++fRun;
        takeDigits();
        FTokenID = tkFloat;
    }
}

// Only an exponent with digits counts; "1e" is a number running into a letter.
void InputLexer::takeExponent() {
    if (at(fRun) != u'e' && at(fRun) != u'E') return;
    qsizetype digitsAt = fRun + 1;
    // In "1e+5" the sign is taken, but "1e+" leaves fRun before the 'e'.
    if (at(digitsAt) == u'+' || at(digitsAt) == u'-') ++digitsAt;
    if (!isDigit(at(digitsAt))) return;
    fRun = digitsAt;
    takeDigits();
    FTokenID = tkFloat;
}

void InputLexer::numberToken() {
    const qsizetype start = fRun;
    if (fLine[start] == u'0' && (at(start + 1) == u'x' || at(start + 1) == u'X')) {
        FTokenID = tkHex;
        fRun += 2;
        while (isHexDigit(at(fRun))) ++fRun;
    } else {
        FTokenID = tkNumber;
        takeDigits();
        // A leading 0 followed by more digits is tkOct when all of them are 0 to 7 ("017"), and
        // tkFloat otherwise.
        if (fLine[start] == u'0' && fRun - start > 1) {
            const QStringView digits = fLine.mid(start + 1, fRun - start - 1);
            FTokenID = std::all_of(digits.begin(), digits.end(), isOctalDigit) ? tkOct : tkFloat;
        }
        takeFraction();
        takeExponent();
    }
    // The suffix 'l' or 'L' is taken only after hex or octal numbers, and 'j' or 'J' only after
    // decimal ones.
    if ((FTokenID == tkHex || FTokenID == tkOct) && (at(fRun) == u'l' || at(fRun) == u'L'))
        ++fRun;
    else if ((FTokenID == tkNumber || FTokenID == tkFloat) && (at(fRun) == u'j' || at(fRun) == u'J'))
        ++fRun;
    // fRun has moved past fTokenPos, so unknownToken takes the rest of the word and "12ab" becomes
    // one tkUnknown token.
    if (isLetter(at(fRun))) unknownToken();
}

// The input language writes decimals with a comma, so ",5" is a number; a
// comma alone separates, and takes a ".." after it.
void InputLexer::commaToken() {
    if (!isDigit(at(fRun + 1))) {
        // A lone comma is a one-character symbol, and ",.." is a three-character one.
        symbolToken(at(fRun + 1) == u'.' && at(fRun + 2) == u'.' ? 3 : 1);
        return;
    }
    FTokenID = tkFloat;
    ++fRun;
    takeDigits();
    takeExponent();
    if (at(fRun) == u'j' || at(fRun) == u'J') ++fRun;
    if (isLetter(at(fRun))) unknownToken();
}

void InputLexer::identifierToken() {
    while (isWordChar(at(fRun))) ++fRun;
    const QStringView word = token();
    // The comparison follows the order set in keywords(); a hit must then also match the word
    // exactly.
    const auto hit = std::lower_bound(FKeywords.begin(), FKeywords.end(), word,
                                      [](const Keyword &k, QStringView w) { return QStringView(k.word) < w; });
    if (hit != FKeywords.end() && hit->word == word)
        FTokenID = hit->kind;
    else
        FTokenID = isSystemDefined(word) ? tkSystemDefined : tkIdentifier;
}

// One character; inside a number that ran into a letter, the rest of the
// word with it (letters, digits, underscores and dots).
void InputLexer::unknownToken() {
    if (fRun == fTokenPos) {
        // A surrogate pair stays together as one unknown character.
        fRun += fLine[fRun].isHighSurrogate() && at(fRun + 1).isLowSurrogate() ? 2 : 1;
    } else {
        while (isWordChar(at(fRun)) || at(fRun) == u'.') ++fRun;
    }
    FTokenID = tkUnknown;
}

int InputLexer::packState(TRangeState range, QChar starter) {
    // Only the backslash state needs its quote. The quote goes above the low byte: '"' with
    // rsMultilineString3 gives 5 | 0x2200 = 8709. A UTF-16 unit shifted by 8 stays below 2^24, so
    // the result is never negative.
    if (range != rsMultilineString3) return range;
    return range | (starter.unicode() << 8);
}

LexerState InputLexer::unpackState(int packed) {
    // The unset user state -1 becomes the default, rsUnKnown.
    if (packed < 0) return {};
    const auto range = static_cast<TRangeState>(packed & 0xFF);
    // A low byte beyond the last range state also falls back to the default state.
    if (range > rsMultilineString3) return {};
    if (range != rsMultilineString3) return {range, QChar()};
    return {range, QChar(char16_t(packed >> 8))};
}

std::optional<QString> InputLexer::attributeFor(TtkTokenKind kind) {
    switch (kind) {
    case tkComment: return QStringLiteral("Comment");
    case tkIdentifier: return QStringLiteral("Identifier");
    case tkKey: return QStringLiteral("ReservedWord");
    case tkNull: return std::nullopt;
    case tkNumber: return QStringLiteral("Number");
    case tkSpace: return QStringLiteral("Space");
    case tkString: return QStringLiteral("String");
    case tkSymbol: return QStringLiteral("Symbol");
    case tkNonKeyword: return QStringLiteral("NonreservedKeyword");
    case tkTrippleQuotedString: return QStringLiteral("Documentation");
    case tkSystemDefined: return QStringLiteral("SystemFunctionsAndVariables");
    case tkHex: return QStringLiteral("Hexadecimal");
    case tkOct: return QStringLiteral("Octal");
    case tkFloat: return QStringLiteral("Float");
    case tkUnknown: return QStringLiteral("SyntaxError");
    }
    // This is reached only by values outside the enum.
    return std::nullopt;
}

// Indexes 1 and 3 fall to the default case on purpose, as the header states.
std::optional<QString> InputLexer::defaultAttribute(int index) {
    switch (index) {
    case 0: return attributeFor(tkComment);
    case 2: return attributeFor(tkKey);
    case 4: return attributeFor(tkSpace);
    case 5: return attributeFor(tkSymbol);
    default: return std::nullopt;
    }
}

QString InputLexer::tokenKindName(TtkTokenKind kind) {
    static const char *const names[] = {
        "tkComment", "tkIdentifier", "tkKey", "tkNull", "tkNumber", "tkSpace", "tkString", "tkSymbol",
        "tkNonKeyword", "tkTrippleQuotedString", "tkSystemDefined", "tkHex", "tkOct", "tkFloat", "tkUnknown",
    };
    // The array is indexed by the enum value, so its order must match TtkTokenKind.
    return QString::fromLatin1(names[kind]);
}

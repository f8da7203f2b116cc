// The editor's lexer: tokens cover each line exactly, and a line lexed on
// its own from the state stored with the line before it (as the
// highlighter re-colours one block) gives the tokens and the end state of
// the whole text lexed in one pass.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <QString>
#include <QStringList>

#include "core/input_lexer.h"

namespace {

struct Token {
    qsizetype start;
    qsizetype length;
    TtkTokenKind kind;
    friend bool operator==(const Token&, const Token&) = default;
};

struct LexedLine {
    std::vector<Token> tokens;
    LexerState end;
};

// The tokens of `line` from the lexer's current state; they must tile it.
LexedLine lexLine(InputLexer& lexer, QStringView line) {
    LexedLine lexed;
    lexer.setLine(line);
    qsizetype covered = 0;
    while (!lexer.atEol()) {
        const Token token{lexer.tokenStart(), lexer.tokenLength(), lexer.tokenKind()};
        if (token.start != covered || token.length <= 0) std::abort();
        covered += token.length;
        lexed.tokens.push_back(token);
        lexer.next();
    }
    if (covered != line.size()) std::abort();
    lexed.end = lexer.state();
    return lexed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data),
                                           static_cast<qsizetype>(size));
    const QStringList lines = text.split(u'\n');

    InputLexer whole;
    std::vector<LexedLine> onePass;
    for (const QString& line : lines) onePass.push_back(lexLine(whole, line));

    int stored = -1;  // a block without a state yet
    for (qsizetype i = 0; i < lines.size(); ++i) {
        InputLexer block;
        block.setState(InputLexer::unpackState(stored));
        const LexedLine alone = lexLine(block, lines[i]);
        const LexedLine& expected = onePass[static_cast<std::size_t>(i)];
        if (alone.tokens != expected.tokens || !(alone.end == expected.end)) std::abort();
        stored = InputLexer::packState(alone.end.range, alone.end.stringStarter);
        if (stored < 0) std::abort();
    }
    return 0;
}

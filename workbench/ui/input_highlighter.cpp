/*
 * Gives each InputLexer token kind a character format, then colours the text block by block.
 * highlightBlock restores the lexer from the previous block's packed state, walks the tokens of
 * the line, and stores the packed end state, so the next block starts where this one stopped.
 * attributeFormat finds a format from a storage name by asking the lexer which attribute each kind
 * is drawn with.
 */
#include "ui/input_highlighter.h"

#include <QGuiApplication>
#include <QPalette>

namespace {

// An invalid colour leaves the foreground unset, so the text keeps the editor's colour; with no
// colour, no bold and no italic, the format stays empty.
QTextCharFormat coloured(const QColor &colour, bool bold = false, bool italic = false)
{
    QTextCharFormat format;
    if (colour.isValid())
        format.setForeground(colour);
    if (bold)
        format.setFontWeight(QFont::Bold);
    if (italic)
        format.setFontItalic(true);
    return format;
}

}  // namespace

InputHighlighter::InputHighlighter(QTextDocument *document)
    : QSyntaxHighlighter(document)
{
    setObjectName(QStringLiteral("SynPeltarSyntax"));
    // Kinds not named here (identifiers, spaces, strings, symbols, hex and
    // octal numbers, unknown characters) keep the editor's own colour.
    m_tokenFormats[tkComment] = coloured(QColor(0x80, 0x80, 0x80), false, true);
    // Keywords take the palette's link colour, so they follow the application's palette rather
    // than a fixed value.
    m_tokenFormats[tkKey] = coloured(QGuiApplication::palette().color(QPalette::Link), true);
    m_tokenFormats[tkNonKeyword] = coloured(QColor(0x80, 0x00, 0x00), true);
    // An invalid colour: system-defined words are only made bold, in the editor's own colour.
    m_tokenFormats[tkSystemDefined] = coloured(QColor(), true);
    m_tokenFormats[tkNumber] = coloured(QColor(0x80, 0x00, 0x80));
    m_tokenFormats[tkFloat] = coloured(QColor(0x80, 0x00, 0x80));
    m_tokenFormats[tkTrippleQuotedString] = coloured(QColor(0x00, 0x80, 0x80));
}

QTextCharFormat InputHighlighter::attributeFormat(const QString &storageName) const
{
    // Kinds are tried in order from tkComment to tkUnknown. If several kinds share one attribute,
    // the first of them gives the format.
    for (int kind = tkComment; kind <= tkUnknown; ++kind) {
        if (InputLexer::attributeFor(TtkTokenKind(kind)) == storageName)
            return m_tokenFormats[kind];
    }
    return {};
}

void InputHighlighter::highlightBlock(const QString &text)
{
    m_lexer.setState(InputLexer::unpackState(previousBlockState()));
    for (m_lexer.setLine(text); !m_lexer.atEol(); m_lexer.next()) {
        const QTextCharFormat &format = m_tokenFormats[m_lexer.tokenKind()];
        // Empty formats are skipped, so tokens of those kinds keep the default look.
        if (!format.isEmpty())
            setFormat(int(m_lexer.tokenStart()), int(m_lexer.tokenLength()), format);
    }
    const LexerState end = m_lexer.state();
    setCurrentBlockState(InputLexer::packState(end.range, end.stringStarter));
}

// Colours the input text in the editor as InputLexer splits it. Each block
// keeps the state its last line ended in, so a string left open colours the
// blocks after it, and an edit re-colours only as far as the states change.
#pragma once

#include <array>

#include <QSyntaxHighlighter>
#include <QTextCharFormat>

#include "core/input_lexer.h"

class InputHighlighter : public QSyntaxHighlighter {
    Q_OBJECT

public:
    explicit InputHighlighter(QTextDocument *document);

    // The look of a token kind; an empty format draws with the editor's own.
    const QTextCharFormat &tokenFormat(TtkTokenKind kind) const { return m_tokenFormats[kind]; }
    // The same by the attribute's storage name ("ReservedWord", "Comment");
    // empty for a name no token kind is drawn with.
    QTextCharFormat attributeFormat(const QString &storageName) const;

protected:
    void highlightBlock(const QString &text) override;

private:
    InputLexer m_lexer;
    std::array<QTextCharFormat, tkUnknown + 1> m_tokenFormats;
};

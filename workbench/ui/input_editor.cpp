#include "ui/input_editor.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QTextBlock>

#include "core/comment_toggle.h"
#include "core/explanations.h"
#include "ui/input_highlighter.h"
#include "ui/preferred_font.h"

namespace {

const QColor creamBase(0xFF, 0xFB, 0xF0);
const QColor currentLineTint(0xFF, 0xF3, 0xD5);
const QColor errorLineTint(0xFF, 0xC8, 0xC8);
const QColor rightEdgeColour(0xC0, 0xC0, 0xC0);
const QColor lineNumberColour(0x80, 0x80, 0x80);
constexpr int selectionAlpha = 102;  // 40 % of 255
constexpr int gutterPadding = 4;

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

// The first and last block an action on "the selected lines" works on.
std::pair<QTextBlock, QTextBlock> selectedBlocks(const QTextCursor &cursor)
{
    QTextDocument *document = cursor.document();
    return {document->findBlock(cursor.selectionStart()), document->findBlock(cursor.selectionEnd())};
}

// Selects the whole lines from first to last, so that a repeated action
// works on the same lines.
void selectLines(QPlainTextEdit &editor, const QTextBlock &first, const QTextBlock &last)
{
    QTextCursor cursor(editor.document());
    cursor.setPosition(first.position());
    cursor.setPosition(last.position() + last.length() - 1, QTextCursor::KeepAnchor);
    editor.setTextCursor(cursor);
}

// A selection that ends at the very start of a line leaves that line out of
// an indent: that is where a selection of whole lines made with the mouse ends.
std::pair<QTextBlock, QTextBlock> blocksToIndent(const QTextCursor &selection)
{
    auto [first, last] = selectedBlocks(selection);
    if (last != first && selection.selectionEnd() == last.position())
        last = last.previous();
    return {first, last};
}

// Runs `change` on each line from first to last as one undo step.
template <class Change>
void changeLines(QTextDocument *document, const QTextBlock &first, const QTextBlock &last,
                 const Change &change)
{
    QTextCursor edit(document);
    edit.beginEditBlock();
    for (QTextBlock block = first;; block = block.next()) {
        change(edit, block);
        if (block == last)
            break;
    }
    edit.endEditBlock();
}

}  // namespace

class LineNumberArea : public QWidget {
public:
    explicit LineNumberArea(InputEditor *editor)
        : QWidget(editor)
        , m_editor(editor)
    {
    }

    QSize sizeHint() const override { return {m_editor->lineNumberAreaWidth(), 0}; }

protected:
    void paintEvent(QPaintEvent *event) override { m_editor->paintLineNumbers(event); }

private:
    InputEditor *m_editor;
};

InputEditor::InputEditor(QWidget *parent)
    : QPlainTextEdit(parent)
    , m_lineNumberArea(new LineNumberArea(this))
    , m_highlighter(new InputHighlighter(document()))
{
    // The form's tab order passes the editor by, while Tab typed in it indents.
    setFocusPolicy(Qt::ClickFocus);
    setTabChangesFocus(false);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);

    QFont font = fixedPitchFont(QStringLiteral("Consolas"));
    font.setPointSize(10);
    setFont(font);
    setTabStopDistance(tabWidth * fontMetrics().horizontalAdvance(u' '));
    m_lineNumberArea->setFont([&] {
        QFont small = font;
        small.setPointSize(8);
        return small;
    }());

    QPalette colours = palette();
    colours.setColor(QPalette::Base, creamBase);
    // See-through selection: the tint of the line under it still shows. The
    // selected text keeps the editor's text colour, readable on the light mix.
    QColor selection = colours.color(QPalette::Active, QPalette::Highlight);
    selection.setAlpha(selectionAlpha);
    colours.setColor(QPalette::Highlight, selection);
    colours.setColor(QPalette::HighlightedText, colours.color(QPalette::Active, QPalette::Text));
    setPalette(colours);

    connect(this, &QPlainTextEdit::blockCountChanged, this, &InputEditor::updateLineNumberAreaWidth);
    connect(this, &QPlainTextEdit::updateRequest, this, &InputEditor::updateLineNumberArea);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &InputEditor::highlightCurrentLine);
    updateLineNumberAreaWidth();
    highlightCurrentLine();
}

int InputEditor::lineNumberAreaWidth() const
{
    int digits = 1;
    for (int lines = qMax(1, blockCount()); lines >= 10; lines /= 10)
        ++digits;
    digits = qMax(digits, 2);
    return 2 * gutterPadding + m_lineNumberArea->fontMetrics().horizontalAdvance(u'9') * digits;
}

void InputEditor::updateLineNumberAreaWidth()
{
    setViewportMargins(lineNumberAreaWidth(), 0, 0, 0);
}

void InputEditor::updateLineNumberArea(const QRect &rect, int dy)
{
    if (dy != 0)
        m_lineNumberArea->scroll(0, dy);
    else
        m_lineNumberArea->update(0, rect.y(), m_lineNumberArea->width(), rect.height());
    if (rect.contains(viewport()->rect()))
        updateLineNumberAreaWidth();
}

void InputEditor::resizeEvent(QResizeEvent *event)
{
    QPlainTextEdit::resizeEvent(event);
    const QRect area = contentsRect();
    m_lineNumberArea->setGeometry(QRect(area.left(), area.top(), lineNumberAreaWidth(), area.height()));
}

void InputEditor::changeEvent(QEvent *event)
{
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        setTabStopDistance(tabWidth * fontMetrics().horizontalAdvance(u' '));
        updateLineNumberAreaWidth();
    }
}

void InputEditor::paintLineNumbers(QPaintEvent *event)
{
    QPainter painter(m_lineNumberArea);
    painter.fillRect(event->rect(), palette().color(QPalette::Window));
    painter.setPen(lineNumberColour);
    // The number stands in the height of the block's first line, not of its
    // whole wrapped paragraph.
    const int lineHeight = fontMetrics().height();
    const int textWidth = m_lineNumberArea->width() - gutterPadding;
    QTextBlock block = firstVisibleBlock();
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    while (block.isValid() && top <= event->rect().bottom()) {
        const int bottom = top + qRound(blockBoundingRect(block).height());
        if (block.isVisible() && bottom >= event->rect().top())
            painter.drawText(0, top, textWidth, lineHeight, Qt::AlignRight | Qt::AlignVCenter,
                             QString::number(block.blockNumber() + 1));
        block = block.next();
        top = bottom;
    }
}

void InputEditor::highlightCurrentLine()
{
    QTextEdit::ExtraSelection line;
    line.format.setBackground(currentLineTint);
    line.format.setProperty(QTextFormat::FullWidthSelection, true);
    line.cursor = textCursor();
    line.cursor.clearSelection();
    QList<QTextEdit::ExtraSelection> marks{line};
    if (!m_errorLine.isNull()) {
        QTextEdit::ExtraSelection error;
        error.format.setBackground(errorLineTint);
        error.format.setProperty(QTextFormat::FullWidthSelection, true);
        error.cursor = m_errorLine;
        error.cursor.clearSelection();
        marks.append(error);
    }
    setExtraSelections(marks);
}

void InputEditor::markErrorLine(int line)
{
    const QTextBlock block = document()->findBlockByNumber(line - 1);
    m_errorLine = line > 0 && block.isValid() ? QTextCursor(block) : QTextCursor();
    highlightCurrentLine();
}

int InputEditor::markedErrorLine() const
{
    return m_errorLine.isNull() ? 0 : m_errorLine.blockNumber() + 1;
}

void InputEditor::goToLine(int line)
{
    const QTextBlock block = document()->findBlockByNumber(line - 1);
    if (!block.isValid())
        return;
    setTextCursor(QTextCursor(block));
    centerCursor();
}

void InputEditor::paintEvent(QPaintEvent *event)
{
    QPlainTextEdit::paintEvent(event);
    const qreal column = QFontMetricsF(font()).horizontalAdvance(u' ');
    const int x = qRound(contentOffset().x() + document()->documentMargin() + rightEdgeColumn * column);
    if (x < event->rect().left() || x > event->rect().right())
        return;
    QPainter painter(viewport());
    painter.setPen(rightEdgeColour);
    painter.drawLine(x, event->rect().top(), x, event->rect().bottom());
}

// Copied input goes elsewhere as the text alone, without the editor's font
// and colours.
QMimeData *InputEditor::createMimeDataFromSelection() const
{
    QString text = textCursor().selectedText();
    text.replace(QChar::ParagraphSeparator, u'\n').replace(QChar::LineSeparator, u'\n');
    auto *data = new QMimeData;
    data->setText(text);
    return data;
}

void InputEditor::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    switch (event->key()) {
    case Qt::Key_Tab:
        if (modifiers == Qt::NoModifier) {
            if (textCursor().hasSelection())
                indentLines();
            else
                insertTabBlanks();
            return;
        }
        break;
    case Qt::Key_Backtab:
        if (modifiers == Qt::ShiftModifier) {
            unindentLines();
            return;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Shift+Enter too: a line separator inside a block would reach the
        // file as a line break the editor never showed as one.
        if (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier) {
            newLineWithIndent();
            return;
        }
        break;
    default:
        break;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void InputEditor::insertTabBlanks()
{
    QTextCursor cursor = textCursor();
    const int blanks = tabWidth - cursor.positionInBlock() % tabWidth;
    cursor.insertText(QString(blanks, u' '));
    setTextCursor(cursor);
}

void InputEditor::indentLines()
{
    const auto [first, last] = blocksToIndent(textCursor());
    changeLines(document(), first, last, [](QTextCursor &edit, const QTextBlock &block) {
        edit.setPosition(block.position());
        edit.insertText(QString(tabWidth, u' '));
    });
    selectLines(*this, first, last);
}

// Up to one tab width of blanks, or one tab, goes from the front of each line.
void InputEditor::unindentLines()
{
    const QTextCursor selection = textCursor();
    const auto [first, last] = blocksToIndent(selection);
    changeLines(document(), first, last, [](QTextCursor &edit, const QTextBlock &block) {
        const QString text = block.text();
        int width = 0;
        if (text.startsWith(u'\t')) {
            width = 1;
        } else {
            while (width < tabWidth && width < text.size() && text[width] == u' ')
                ++width;
        }
        if (width > 0) {
            edit.setPosition(block.position());
            edit.setPosition(block.position() + width, QTextCursor::KeepAnchor);
            edit.removeSelectedText();
        }
    });
    if (selection.hasSelection())
        selectLines(*this, first, last);
}

// The new line starts with the blanks the line left starts with; that line
// loses the blanks at its end. Other lines keep theirs: the explanation
// lines end in blanks that line their columns up.
void InputEditor::newLineWithIndent()
{
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    const QTextBlock block = cursor.block();
    const QString text = block.text();
    const int column = cursor.positionInBlock();
    int indent = 0;
    while (indent < column && isBlank(text[indent]))
        ++indent;
    int kept = column;
    while (kept > 0 && isBlank(text[kept - 1]))
        --kept;
    if (kept < column) {
        cursor.setPosition(block.position() + kept);
        cursor.setPosition(block.position() + column, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    cursor.insertBlock();
    cursor.insertText(text.left(indent));
    cursor.endEditBlock();
    setTextCursor(cursor);
    ensureCursorVisible();
}

void InputEditor::toggleCommentsOfSelection()
{
    const QTextCursor selection = textCursor();
    const auto [first, last] = selectedBlocks(selection);
    changeLines(document(), first, last, [](QTextCursor &edit, const QTextBlock &block) {
        const QString text = block.text();
        const QString toggled = toggleComment(text);
        if (toggled == text)
            return;
        // Only the changed front of the line is replaced, so the caret stays
        // on the character it stood on.
        qsizetype same = 0;
        while (same < text.size() && same < toggled.size() &&
               text[text.size() - 1 - same] == toggled[toggled.size() - 1 - same])
            ++same;
        edit.setPosition(block.position());
        edit.setPosition(block.position() + int(text.size() - same), QTextCursor::KeepAnchor);
        edit.insertText(toggled.left(toggled.size() - same));
    });
    if (selection.hasSelection())
        selectLines(*this, first, last);
}

void InputEditor::insertExplanations()
{
    QStringList lines;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        lines << block.text();
    const std::vector<Insertion> insertions = explanationInsertions(lines);
    if (insertions.empty())
        return;
    QTextCursor edit(document());
    edit.beginEditBlock();
    // From the last to the first, so the line numbers of those still to come hold.
    for (auto it = insertions.rbegin(); it != insertions.rend(); ++it) {
        edit.setPosition(document()->findBlockByNumber(int(it->line)).position());
        edit.insertText(it->lines.join(u'\n') + u'\n');
    }
    edit.endEditBlock();
}

bool InputEditor::findNext(const QString &text, bool wholeWord, bool matchCase, bool backward)
{
    QTextDocument::FindFlags flags;
    if (wholeWord)
        flags |= QTextDocument::FindWholeWords;
    if (matchCase)
        flags |= QTextDocument::FindCaseSensitively;
    if (backward)
        flags |= QTextDocument::FindBackward;
    if (!text.isEmpty() && find(text, flags))
        return true;
    moveCursor(backward ? QTextCursor::End : QTextCursor::Start);
    QApplication::beep();
    emit notFound();
    return false;
}

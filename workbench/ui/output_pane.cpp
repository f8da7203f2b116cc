#include "ui/output_pane.h"

#include <QPalette>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

#include "ui/preferred_font.h"

OutputPane::OutputPane(const QString &objectName, QWidget *parent) : QPlainTextEdit(parent)
{
    setObjectName(objectName);
    setReadOnly(true);
    setFont(fixedPitchFont(QStringLiteral("Courier New")));
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A page is disabled while its run writes to it; its text stays in the
    // colours of an enabled page, so the output can be read as it comes.
    QPalette readable = palette();
    for (const QPalette::ColorRole role : {QPalette::Text, QPalette::Base, QPalette::WindowText})
        readable.setColor(QPalette::Disabled, role, readable.color(QPalette::Active, role));
    setPalette(readable);
}

void OutputPane::clearPane()
{
    m_model.clear();
    clear();
}

void OutputPane::setLines(const QStringList &lines)
{
    m_model.setLines(lines);
    setPlainText(lines.join(QLatin1Char('\n')));
}

void OutputPane::appendLine(const QString &text)
{
    apply(m_model.appendLine(text));
}

void OutputPane::onChars(const QString &chars)
{
    apply(m_model.onChars(chars));
}

void OutputPane::onLine(const QString &line, OutputType type)
{
    apply(m_model.onLine(line, type));
}

void OutputPane::onTick()
{
    apply(m_model.onTick());
}

void OutputPane::apply(const PaneEdit &edit)
{
    if (edit.kind == PaneEdit::None)
        return;
    // Only a reader at the end is taken along; one who scrolled back to an
    // earlier line keeps it in sight.
    QScrollBar *bar = verticalScrollBar();
    const bool followingEnd = bar->value() == bar->maximum();
    const int readingAt = bar->value();
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    if (edit.kind == PaneEdit::ReplaceLast) {
        cursor.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
        cursor.insertText(edit.text);
    } else if (m_model.lines().size() == 1) {
        // An empty document already holds the first (empty) line; a new
        // block there would put an empty line on top.
        cursor.insertText(edit.text);
    } else {
        cursor.insertBlock();
        cursor.insertText(edit.text);
    }
    // The newest output stays in sight, as the console's would.
    bar->setValue(followingEnd ? bar->maximum() : readingAt);
}

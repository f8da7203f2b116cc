/*
 * Reads an included file once with readProjectFile and shows it in a read-only, fixed-pitch,
 * unwrapped view. A selectable label above it names the file, the line and the engine's message.
 * The given 1-based line is marked, and the view is scrolled to centre it. When the read fails,
 * the error text takes the place of the content and no line is marked.
 */
#include "ui/included_file_view.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QVBoxLayout>

#include "core/project_file.h"
#include "ui/preferred_font.h"

IncludedFileView::IncludedFileView(const QString &path, int line, const QString &message,
                                   QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("IncludedFileView"));
    // The title shows only the file name; the full path is in the label below.
    setWindowTitle(QStringLiteral("%1 – csak olvasható").arg(QFileInfo(path).fileName()));
    resize(900, 600);

    auto *where = new QLabel(this);
    where->setObjectName(QStringLiteral("lbBeillesztettHely"));
    where->setWordWrap(true);
    where->setTextInteractionFlags(Qt::TextSelectableByMouse);
    where->setText(QStringLiteral("%1, %2. sor:\n%3")
                       .arg(QDir::toNativeSeparators(path))
                       .arg(line)
                       .arg(message));

    auto *text = new QPlainTextEdit(this);
    text->setObjectName(QStringLiteral("inBeillesztett"));
    text->setReadOnly(true);
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    text->setFont(fixedPitchFont(QStringLiteral("Consolas")));
    const ProjectFileRead read = readProjectFile(path);
    // A failed read puts the error text in the view, so the dialog still opens.
    text->setPlainText(read.ok ? read.decoded.text : read.error);

    const QTextBlock block = text->document()->findBlockByNumber(line - 1);
    if (read.ok && block.isValid()) {
        QTextCursor caret(block);
        text->setTextCursor(caret);
        QTextEdit::ExtraSelection mark;
        // Full width tints the whole row, including the empty space after short lines.
        mark.format.setBackground(QColor(0xFF, 0xC8, 0xC8));
        mark.format.setProperty(QTextFormat::FullWidthSelection, true);
        mark.cursor = caret;
        text->setExtraSelections({mark});
        text->centerCursor();
    }

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Bezár"), QDialogButtonBox::RejectRole);
    // "Bezár" has the reject role, so it and Escape both close the view.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(where);
    layout->addWidget(text, 1);
    layout->addWidget(buttons);
}

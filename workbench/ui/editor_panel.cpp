/*
 * Builds the fixed-width button panel beside the input editor and wires each button to that
 * editor. Undo and redo call the editor directly, and their enabled state follows the editor's
 * availability signals. "Keres" creates one non-modal FindDialog the first time and reuses it
 * after that. The dialog's signals and the F3 keys in the editor all lead to findAgain, which
 * reads the text and options from the dialog and reports a miss back to it. The DXF button only
 * emits a signal for the window to handle.
 */
#include "ui/editor_panel.h"

#include <QLabel>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "ui/find_dialog.h"
#include "ui/input_editor.h"

namespace {

QPushButton *panelButton(const char *name, const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

}  // namespace

// The editor is used at once for shortcuts and signal connections, so it must not be null.
EditorPanel::EditorPanel(InputEditor *editor, QWidget *parent)
    : QFrame(parent)
    , inMemo(editor)
    , sbUndo(panelButton("sbUndo", QStringLiteral("Visszavon"), this))
    , sbRedo(panelButton("sbRedo", QStringLiteral("Újra"), this))
    , sbKeres(panelButton("sbKeres", QStringLiteral("Keres"), this))
    , sbAktival(panelButton("sbAktival", QStringLiteral("(In)Aktivál"), this))
    , sbMagyarazat(panelButton("sbMagyarazat", QStringLiteral("Magyarázatok"), this))
    , btDXF(panelButton("btDXF", QStringLiteral("DXF fájl import"), this))
{
    setObjectName(QStringLiteral("SzerkesztoPanel"));
    setFixedWidth(panelWidth);

    auto *caption = new QLabel(QStringLiteral("Szerkesztési lehetőségek:"), this);
    caption->setWordWrap(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    // The editing buttons leave the focus in the editor, so the caret and
    // the selection they act on stay where the user put them.
    for (QPushButton *button : {sbUndo, sbRedo, sbKeres, sbAktival, sbMagyarazat}) {
        button->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(button);
    }
    // The DXF button keeps the default focus policy, unlike the editing buttons above.
    layout->addWidget(btDXF);
    layout->addStretch(1);

    connect(sbUndo, &QPushButton::clicked, this, &EditorPanel::sbUndoClick);
    connect(sbRedo, &QPushButton::clicked, this, &EditorPanel::sbRedoClick);
    connect(sbKeres, &QPushButton::clicked, this, &EditorPanel::sbKeresClick);
    connect(sbAktival, &QPushButton::clicked, this, &EditorPanel::sbAktivalClick);
    connect(sbMagyarazat, &QPushButton::clicked, this, &EditorPanel::sbMagyarazatClick);
    connect(btDXF, &QPushButton::clicked, this, &EditorPanel::btDXFClick);
    // Ctrl+F, F3 and Shift+F3 work wherever the editor has the focus.
    const auto editorKey = [this](QKeySequence keys, auto slot) {
        // The shortcut is parented to the editor, so it is deleted with the editor and fires only
        // while the editor or its children have focus.
        auto *shortcut = new QShortcut(keys, inMemo);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, slot);
    };
    editorKey(QKeySequence::Find, [this] { sbKeresClick(); });
    editorKey(QKeySequence(Qt::Key_F3), [this] { findAgain(false); });
    editorKey(QKeySequence(Qt::SHIFT | Qt::Key_F3), [this] { findAgain(true); });
    // These connections track later changes only. refreshUndoRedo sets the starting state, because
    // the signals fire only when availability changes.
    connect(inMemo, &QPlainTextEdit::undoAvailable, sbUndo, &QWidget::setEnabled);
    connect(inMemo, &QPlainTextEdit::redoAvailable, sbRedo, &QWidget::setEnabled);
    refreshUndoRedo();
}

void EditorPanel::refreshUndoRedo()
{
    // Reads the document's present state instead of waiting for a signal.
    sbUndo->setEnabled(inMemo->document()->isUndoAvailable());
    sbRedo->setEnabled(inMemo->document()->isRedoAvailable());
}

void EditorPanel::sbUndoClick()
{
    inMemo->undo();
}

void EditorPanel::sbRedoClick()
{
    inMemo->redo();
}

void EditorPanel::sbKeresClick()
{
    // The dialog is created and connected only once, so pressing "Keres" again does not add
    // duplicate connections. The panel is its parent and deletes it.
    if (!FindDialog1) {
        FindDialog1 = new FindDialog(this);
        connect(FindDialog1, &FindDialog::find, this, &EditorPanel::FindDialog1Find);
        connect(FindDialog1, &FindDialog::findBackward, this, [this] { findAgain(true); });
    }
    // raise and activateWindow bring an already open but hidden dialog back to the front.
    FindDialog1->show();
    FindDialog1->raise();
    FindDialog1->activateWindow();
}

void EditorPanel::FindDialog1Find()
{
    findAgain(false);
}

void EditorPanel::findAgain(bool backward)
{
    // With no dialog yet or an empty text, F3 opens the dialog instead of searching.
    if (!FindDialog1 || FindDialog1->findText().isEmpty()) {
        sbKeresClick();
        return;
    }
    // On a miss, findNext beeps and moves the caret to the start, or to the end when searching
    // backward. The next press then searches again from that end.
    const bool found = inMemo->findNext(FindDialog1->findText(), FindDialog1->wholeWord(),
                                        FindDialog1->matchCase(), backward);
    // A hit hides the miss label that an earlier miss may have shown.
    FindDialog1->showMiss(!found);
}

void EditorPanel::sbAktivalClick()
{
    inMemo->toggleCommentsOfSelection();
}

void EditorPanel::sbMagyarazatClick()
{
    inMemo->insertExplanations();
}

void EditorPanel::btDXFClick()
{
    emit dxfImportRequested();
}

// The editing panel beside the input editor (SzerkesztoPanel): undo, redo,
// find, switching commands off and on, explanation blocks, and the entry to
// the DXF import, all working on the editor it is given.
#pragma once

#include <QFrame>

class FindDialog;
class InputEditor;
class QPushButton;

class EditorPanel : public QFrame {
    Q_OBJECT

public:
    static constexpr int panelWidth = 150;

    // editor: not owned; it must outlive the panel.
    explicit EditorPanel(InputEditor *editor, QWidget *parent = nullptr);

    // Made the first time "Keres" is pressed; null before.
    FindDialog *findDialog() const { return FindDialog1; }

signals:
    // "DXF fájl import": the window shows its import dialog, which puts the
    // imported lines at the editor's caret.
    void dxfImportRequested();

public slots:
    void sbUndoClick();
    void sbRedoClick();
    void sbKeresClick();
    void FindDialog1Find();
    // F3 and Shift+F3: the last text again, down or up; the dialog opens
    // when nothing has been searched for yet.
    void findAgain(bool backward);
    void sbAktivalClick();
    void sbMagyarazatClick();
    void btDXFClick();
    // "Visszavon" usable exactly when there is something to undo, "Újra"
    // when there is something to redo.
    void refreshUndoRedo();

private:
    InputEditor *inMemo;
    QPushButton *sbUndo;
    QPushButton *sbRedo;
    QPushButton *sbKeres;
    QPushButton *sbAktival;
    QPushButton *sbMagyarazat;
    QPushButton *btDXF;
    FindDialog *FindDialog1 = nullptr;
};

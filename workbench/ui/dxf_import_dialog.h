// The DXF import dialog: the engineer picks a drawing, one of its layers and
// what the layer's entities are, fills in the values they share, and gets
// one input command per entity (or per polyline segment).
//
// One dialog lives as long as the window, so the boxes keep what was typed
// for the next layer.
#pragma once

#include <QDialog>
#include <QStringList>

#include <optional>

#include "core/dxf_import.h"
#include "core/dxf_reader.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class UserDialogs;

class DxfImportDialog : public QDialog {
    Q_OBJECT

public:
    // dialogs: not owned; it must outlive the dialog.
    DxfImportDialog(UserDialogs &dialogs, QWidget *parent);

    // Asks for the file first; when one is chosen, lists its layers and
    // shows the dialog until OK or "Mégsem". Returns the commands to insert,
    // each ending in a line break; empty when nothing was imported.
    QString run();

    // The steps of run() without the modal loop, for tests: read the file and
    // list its layers; then OK (BitBtn1Click) leaves its commands here.
    void openFile(const QString &path);
    QString importedText() const { return m_imported; }

    ImportBoxes boxes() const;

private slots:
    void ListBox1Click();
    void ComboBox1Change(int index);
    void BitBtn1Click();
    void BitBtn2Click();

private:
    void showLayers(const LayerScan &scan);

    UserDialogs &m_dialogs;
    // The chosen drawing, standing at its entities once the scan succeeded.
    std::optional<DxfPairReader> m_reader;
    QStringList m_layers;
    QString m_imported;

    QListWidget *ListBox1;
    QComboBox *ComboBox1;
    QGroupBox *GroupBox1;
    QStackedWidget *PageControl1;
    QLineEdit *m_boxes[18] = {};  // RxCalcEdit1 … RxCalcEdit17; [0] unused
    QPushButton *BitBtn1;
    QPushButton *BitBtn2;
};

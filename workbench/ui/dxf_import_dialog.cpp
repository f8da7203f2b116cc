/*
 * Builds the DXF import dialog and carries one drawing from file to commands. run() asks for a
 * file, openFile() scans its layers and keeps a reader standing at the entities, and the modal
 * loop then waits for OK or "Mégsem". OK checks the boxes of the chosen kind and hands the kept
 * reader to importLayer, leaving the commands in m_imported. A reader can be read only once, so it
 * is dropped after every import attempt that reads it and when the loop ends. OK is disabled
 * whenever no usable reader is left.
 */
#include "ui/dxf_import_dialog.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "ui/dialogs.h"

namespace {

// The page names, in the kinds' order.
constexpr const char *pageNames[importKindCount] = {"tsZPOF", "tsZVFF", "tsZVOF", "tsZVIP",
                                                    "tsZFAL", "tsZEPT", "tsZVIF", "tsZREC"};

// What the boxes hold before the engineer types: zero, except where the
// engine would refuse it (a reference distance is 7,5 or 25 m; a receptor
// grid needs a spacing).
QString initialBoxText(int number)
{
    // Chooses by box number, not by kind: box 7 starts as "7,5", boxes 15 and 16 start as "10",
    // and every other box starts as "0". The comma decimal mark passes the validator set on each
    // box.
    switch (number) {
    case 7:
        return QStringLiteral("7,5");
    case 15:
    case 16:
        return QStringLiteral("10");
    default:
        return QStringLiteral("0");
    }
}

QString placeholderLayer()
{
    // This row stands in the list until a scan replaces it. ListBox1Click ignores it because
    // m_layers is still empty, so row 0 fails the row < size test.
    return QStringLiteral("---");
}

}  // namespace

// Every widget gets this dialog as its Qt parent, so the dialog deletes them. PageControl1 is
// built inside GroupBox1, so GroupBox1 must stay declared before it in the class.
DxfImportDialog::DxfImportDialog(UserDialogs &dialogs, QWidget *parent)
    : QDialog(parent)
    , m_dialogs(dialogs)
    , ListBox1(new QListWidget(this))
    , ComboBox1(new QComboBox(this))
    , GroupBox1(new QGroupBox(QStringLiteral("A fedvény térképei elemeinek egységes jellemzői: "), this))
    , PageControl1(new QStackedWidget(GroupBox1))
    , BitBtn1(new QPushButton(QStringLiteral("OK"), this))
    , BitBtn2(new QPushButton(QStringLiteral("Mégsem"), this))
{
    setObjectName(QStringLiteral("DXForm"));
    setWindowTitle(QStringLiteral("DXF import"));
    setModal(true);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));

    ListBox1->addItem(placeholderLayer());
    // The combo lists the kinds in ImportKind order. The page loop below adds the pages in the
    // same order, so combo index, page index and ImportKind value all match.
    ComboBox1->addItems(importKindCaptions());

    // Digits with one decimal mark, either "." or ",", and a sign.
    const auto *number = new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[+-]?[0-9]*[.,]?[0-9]*")), this);
    for (int kind = 0; kind < importKindCount; ++kind) {
        auto *page = new QWidget(PageControl1);
        page->setObjectName(QLatin1String(pageNames[kind]));
        auto *grid = new QGridLayout(page);
        int row = 0;
        for (const ImportBox &box : importBoxesOf(static_cast<ImportKind>(kind))) {
            auto *edit = new QLineEdit(initialBoxText(box.number), page);
            edit->setObjectName(QStringLiteral("RxCalcEdit%1").arg(box.number));
            // One validator serves every box; the dialog owns it.
            edit->setValidator(number);
            edit->setAlignment(Qt::AlignRight);
            // Boxes are filed by their number. boxes() reads numbers 1 through 17 without
            // checking, so the pages together must create each of those numbers.
            m_boxes[box.number] = edit;
            grid->addWidget(new QLabel(box.label, page), row, 0);
            grid->addWidget(edit, row, 1);
            grid->addWidget(new QLabel(box.unit, page), row, 2);
            ++row;
        }
        // The stretch row under the last box keeps the boxes at the top of the page.
        grid->setRowStretch(row, 1);
        PageControl1->addWidget(page);
    }
    auto *groupLayout = new QVBoxLayout(GroupBox1);
    groupLayout->addWidget(PageControl1);

    auto *left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("DXF fájlban található fedvények:"), this));
    left->addWidget(ListBox1, 1);
    auto *right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("A kiválasztott fedvény értelmezési módja:"), this));
    right->addWidget(ComboBox1);
    right->addWidget(GroupBox1, 1);
    auto *columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addLayout(buttons);
    // A fixed dialog border: the size the content needs, not resizable.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // With a fixed size constraint the dialog takes its layout's size, so these minimums set how
    // large the list and the value pages appear.
    ListBox1->setMinimumSize(200, 220);
    GroupBox1->setMinimumWidth(420);

    // The kind chooser and its boxes stay disabled until a layer row is picked in ListBox1Click.
    ComboBox1->setEnabled(false);
    GroupBox1->setEnabled(false);
    // OK is the default button, so Enter in a box presses OK.
    BitBtn1->setDefault(true);

    connect(ListBox1, &QListWidget::currentRowChanged, this, &DxfImportDialog::ListBox1Click);
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &DxfImportDialog::ComboBox1Change);
    connect(BitBtn1, &QPushButton::clicked, this, &DxfImportDialog::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &DxfImportDialog::BitBtn2Click);
}

QString DxfImportDialog::run()
{
    const QString path = m_dialogs.chooseDxfFile(parentWidget());
    // A cancelled file choice returns empty and never shows the dialog.
    if (path.isEmpty())
        return {};
    openFile(path);
    exec();
    // The reader is dropped however the loop ended. m_imported is non-empty only after a
    // successful OK, because openFile cleared it.
    m_reader.reset();
    return m_imported;
}

void DxfImportDialog::openFile(const QString &path)
{
    // Clearing first means a file that fails to open or scan leaves nothing of the previous
    // drawing behind.
    m_imported.clear();
    m_reader.reset();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        BitBtn1->setEnabled(false);
        m_dialogs.error(this, QStringLiteral("A DXF fájl nem nyitható meg: %1\n%2")
                                  .arg(QDir::toNativeSeparators(path), file.errorString()));
        return;
    }
    // The reader holds the whole file. scanLayers advances it, so on success it stands past the
    // layer data.
    DxfPairReader reader(file.readAll());
    const LayerScan scan = scanLayers(reader);
    // A non-standard drawing returns before showLayers, so the list keeps its old rows.
    if (!scan.standard) {
        // The list keeps what it showed; only "Mégsem" is left.
        BitBtn1->setEnabled(false);
        m_dialogs.warn(this, scan.error);
        return;
    }
    showLayers(scan);
    // A scan error after the layers were listed leaves the list filled but OK disabled.
    if (!scan.error.isEmpty()) {
        BitBtn1->setEnabled(false);
        m_dialogs.warn(this, scan.error);
        return;
    }
    // A good drawing makes OK usable again after one that was refused.
    BitBtn1->setEnabled(true);
    // Only a fully good scan keeps the reader, and it is moved because it is already past the
    // layers.
    m_reader.emplace(std::move(reader));
}

void DxfImportDialog::showLayers(const LayerScan &scan)
{
    m_layers = scan.layers;
    // The blockers stop clear(), setCurrentRow(-1) and setCurrentIndex(0) from firing
    // ListBox1Click and ComboBox1Change. The page is set by hand instead, and both blockers last
    // until the function returns.
    const QSignalBlocker quiet(ListBox1);
    ListBox1->clear();
    ListBox1->addItems(m_layers);
    ListBox1->setCurrentRow(-1);
    // The engineer must pick a layer of the new drawing before choosing a kind again.
    ComboBox1->setEnabled(false);
    GroupBox1->setEnabled(false);
    PageControl1->setCurrentIndex(0);
    const QSignalBlocker quietKinds(ComboBox1);
    ComboBox1->setCurrentIndex(0);
}

ImportBoxes DxfImportDialog::boxes() const
{
    ImportBoxes boxes;
    // Index 0 of m_boxes is never filled. The raw texts are checked later by checkImportBoxes.
    for (int number = 1; number <= 17; ++number)
        boxes.box(number) = m_boxes[number]->text();
    return boxes;
}

void DxfImportDialog::ListBox1Click()
{
    // Row -1 comes after a clear, and rows past m_layers come from the placeholder row.
    if (ListBox1->currentRow() < 0 || ListBox1->currentRow() >= m_layers.size())
        return;
    ComboBox1->setEnabled(true);
    GroupBox1->setEnabled(true);
    // The page follows the kind already chosen, which the combo keeps from one layer to the next.
    PageControl1->setCurrentIndex(ComboBox1->currentIndex());
}

void DxfImportDialog::ComboBox1Change(int index)
{
    // The combo reports -1 when it has no current item; the page is left as it is.
    if (index >= 0)
        PageControl1->setCurrentIndex(index);
}

void DxfImportDialog::BitBtn1Click()
{
    const int row = ListBox1->currentRow();
    const int kindIndex = ComboBox1->currentIndex();
    // With nothing chosen, OK just closes. m_imported is still empty, so run() inserts nothing.
    if (!m_reader || row < 0 || row >= m_layers.size() || kindIndex < 0) {
        accept();
        return;
    }
    const auto kind = static_cast<ImportKind>(kindIndex);
    const ImportBoxes values = boxes();
    // A box the engine would misread is mended in place: the dialog stays
    // open and the drawing is still unread.
    if (const QString refused = checkImportBoxes(kind, values); !refused.isEmpty()) {
        m_dialogs.warn(this, refused);
        return;
    }
    // importLayer reads entities onward from the reader's current position, which moves the reader
    // forward.
    const ImportResult result = importLayer(*m_reader, m_layers.at(row), kind, values);
    if (!result.error.isEmpty()) {
        // The drawing has been read past the fault, so a second OK would
        // import only what follows it: nothing is inserted and only
        // "Mégsem" is left.
        m_reader.reset();
        BitBtn1->setEnabled(false);
        m_dialogs.error(this, result.error);
        return;
    }
    m_imported = result.text();
    // The reader has been used up even on success. Dropping it here keeps a second call from
    // reading a spent drawing.
    m_reader.reset();
    if (!result.notice.isEmpty())
        m_dialogs.info(this, result.notice);
    accept();
}

void DxfImportDialog::BitBtn2Click()
{
    // Clearing makes run() return empty even if an OK has already stored text.
    m_imported.clear();
    reject();
}

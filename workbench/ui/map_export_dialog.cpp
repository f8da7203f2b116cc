/*
 * Collects the settings for exporting the noise map, as a PNG image or a PDF page, into a
 * MapExportRequest. The constructor fills every widget from the request it is given, and request()
 * reads them back at whatever moment it is called. Switching the format swaps the PNG rows for the
 * PDF rows and rewrites the file name's suffix; browsing opens a save dialog that also forces the
 * suffix. The Export button is enabled only while the file path is not blank.
 */
#include "ui/map_export_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Beyond this a PNG no longer fits in memory on an ordinary machine.
constexpr int largestSide_px = 12000;

// Group separators make large values readable, such as a 12000-pixel side or a 1000000 scale.
QSpinBox *numberBox(const char *name, int minimum, int maximum, int value, QWidget *parent)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setRange(minimum, maximum);
    box->setValue(value);
    box->setGroupSeparatorShown(true);
    return box;
}

// Gives the path the suffix of the chosen format. Examples for PDF: "map.png" becomes "map.pdf",
// "map" becomes "map.pdf", "map.v1.txt" becomes "map.v1.txt.pdf", "a.PDF" stays as is. An empty
// path stays empty, so the Export button stays off.
QString withSuffix(const QString &path, bool pdf)
{
    if (path.isEmpty())
        return path;
    const QFileInfo info(path);
    const QString wanted = pdf ? QStringLiteral("pdf") : QStringLiteral("png");
    if (info.suffix().compare(wanted, Qt::CaseInsensitive) == 0)
        return path;
    // completeBaseName drops only the last suffix, so "a.b.png" becomes "a.b" before ".pdf" is
    // added.
    const QString stem = info.suffix().compare(QStringLiteral("pdf"), Qt::CaseInsensitive) == 0 ||
                                 info.suffix().compare(QStringLiteral("png"), Qt::CaseInsensitive) == 0
                             ? info.completeBaseName()
                             : info.fileName();
    return info.dir().filePath(stem + QLatin1Char('.') + wanted);
}

}  // namespace

MapExportDialog::MapExportDialog(const MapExportRequest &initial, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgTerkepExport"));
    setWindowTitle(QStringLiteral("Zajtérkép exportálása"));

    m_title = new QLineEdit(initial.title, this);
    m_title->setObjectName(QStringLiteral("leTerkepCim"));
    m_format = new QComboBox(this);
    m_format->setObjectName(QStringLiteral("cbTerkepFormatum"));
    m_format->addItems({QStringLiteral("PNG kép"), QStringLiteral("PDF dokumentum")});
    // Index 1 means PDF here, in request() and in formatChanged alike.
    m_format->setCurrentIndex(initial.pdf ? 1 : 0);

    m_pngRows = new QWidget(this);
    // Both sides are held between 200 pixels and largestSide_px; resolution between 72 and 1200
    // dpi.
    m_width = numberBox("seKepSzelesseg", 200, largestSide_px, initial.size_px.width(), m_pngRows);
    m_height = numberBox("seKepMagassag", 200, largestSide_px, initial.size_px.height(), m_pngRows);
    m_dpi = numberBox("seKepFelbontas", 72, 1200, initial.dotsPerInch, m_pngRows);
    auto *size = new QHBoxLayout;
    size->addWidget(m_width);
    size->addWidget(new QLabel(QStringLiteral("×"), m_pngRows));
    size->addWidget(m_height);
    size->addWidget(new QLabel(QStringLiteral("képpont"), m_pngRows));
    size->addStretch(1);
    auto *pngForm = new QFormLayout(m_pngRows);
    pngForm->setContentsMargins(0, 0, 0, 0);
    pngForm->addRow(QStringLiteral("Méret:"), size);
    pngForm->addRow(QStringLiteral("Felbontás [dpi]:"), m_dpi);

    m_pdfRows = new QWidget(this);
    m_paper = new QComboBox(m_pdfRows);
    m_paper->setObjectName(QStringLiteral("cbPapirmeret"));
    // The page size id is kept as item data and read back in request().
    m_paper->addItem(QStringLiteral("A4 fekvő"), int(QPageSize::A4));
    m_paper->addItem(QStringLiteral("A3 fekvő"), int(QPageSize::A3));
    // Any paper other than A3 opens as A4.
    m_paper->setCurrentIndex(initial.paper == QPageSize::A3 ? 1 : 0);
    auto *pdfForm = new QFormLayout(m_pdfRows);
    pdfForm->setContentsMargins(0, 0, 0, 0);
    pdfForm->addRow(QStringLiteral("Papír:"), m_paper);

    m_area = new QComboBox(this);
    m_area->setObjectName(QStringLiteral("cbTerkepTerulet"));
    m_area->addItems({QStringLiteral("A látható rész"), QStringLiteral("A teljes térkép")});
    // Index 0 is the visible part, matching visiblePartOnly in request().
    m_area->setCurrentIndex(initial.visiblePartOnly ? 0 : 1);
    m_scaled = new QCheckBox(QStringLiteral("Méretarányosan,  M = 1 :"), this);
    m_scaled->setObjectName(QStringLiteral("cbMeretaranyos"));
    // The box is checked only when the initial request carries a scale; without one the field
    // still shows 5000 for the user to start from.
    m_scaled->setChecked(initial.scaleDenominator.has_value());
    m_scale = numberBox("seMeretarany", 100, 1000000, initial.scaleDenominator.value_or(5000), this);
    m_scale->setSingleStep(500);
    auto *scale = new QHBoxLayout;
    scale->addWidget(m_scaled);
    scale->addWidget(m_scale);
    scale->addStretch(1);

    m_path = new QLineEdit(initial.path, this);
    m_path->setObjectName(QStringLiteral("leTerkepFajl"));
    auto *browse = new QPushButton(QStringLiteral("Tallózás..."), this);
    browse->setObjectName(QStringLiteral("sbTerkepTallozas"));
    auto *file = new QHBoxLayout;
    file->addWidget(m_path, 1);
    file->addWidget(browse);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Cím:"), m_title);
    form->addRow(QStringLiteral("Formátum:"), m_format);
    form->addRow(m_pngRows);
    form->addRow(m_pdfRows);
    form->addRow(QStringLiteral("Terület:"), m_area);
    form->addRow(QStringLiteral("Méretarány:"), scale);
    form->addRow(QStringLiteral("Fájl:"), file);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_ok->setText(QStringLiteral("Exportálás"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Mégse"));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_format, &QComboBox::currentIndexChanged, this, &MapExportDialog::formatChanged);
    // The scale field is usable only while the checkbox is ticked.
    connect(m_scaled, &QCheckBox::toggled, m_scale, &QWidget::setEnabled);
    connect(browse, &QPushButton::clicked, this, &MapExportDialog::browse);
    connect(m_path, &QLineEdit::textChanged, this, &MapExportDialog::refreshOk);
    // The checkbox was set before the connection existed, so the field's first state is set here
    // by hand.
    m_scale->setEnabled(m_scaled->isChecked());
    // Set directly because the format was chosen before formatChanged was connected, and running
    // it would also rewrite the given path.
    m_pngRows->setVisible(!initial.pdf);
    m_pdfRows->setVisible(initial.pdf);
    // The button's first state must match the initial path, as textChanged has not fired yet.
    refreshOk();
}

MapExportRequest MapExportDialog::request() const
{
    MapExportRequest wanted;
    // The path is trimmed, the title is kept as typed.
    wanted.path = m_path->text().trimmed();
    wanted.title = m_title->text();
    wanted.pdf = m_format->currentIndex() == 1;
    wanted.size_px = QSize(m_width->value(), m_height->value());
    wanted.dotsPerInch = m_dpi->value();
    wanted.paper = QPageSize::PageSizeId(m_paper->currentData().toInt());
    wanted.visiblePartOnly = m_area->currentIndex() == 0;
    // When unticked the scale stays empty, meaning no fixed scale.
    if (m_scaled->isChecked())
        wanted.scaleDenominator = m_scale->value();
    return wanted;
}

void MapExportDialog::formatChanged()
{
    const bool pdf = m_format->currentIndex() == 1;
    m_pngRows->setVisible(!pdf);
    m_pdfRows->setVisible(pdf);
    // The file's name follows the format, so that it opens with the right
    // program.
    m_path->setText(withSuffix(m_path->text().trimmed(), pdf));
}

void MapExportDialog::browse()
{
    const bool pdf = m_format->currentIndex() == 1;
    // The dialog starts at the current path; the chosen name then gets the format's suffix even if
    // the user typed another.
    const QString chosen = QFileDialog::getSaveFileName(
        this, QStringLiteral("Zajtérkép mentése"), m_path->text(),
        pdf ? QStringLiteral("PDF dokumentum (*.pdf)") : QStringLiteral("PNG kép (*.png)"));
    if (!chosen.isEmpty())
        m_path->setText(withSuffix(chosen, pdf));
}

void MapExportDialog::refreshOk()
{
    // Whitespace alone does not count as a path.
    m_ok->setEnabled(!m_path->text().trimmed().isEmpty());
}

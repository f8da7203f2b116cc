/*
 * Presents a VariantTable held by reference as a Qt table: data reads each row straight from the
 * table, and setData writes through the table's setters, then raises variantEdited, so the model
 * keeps no copy of the rows. The receiver shares are held apart as an optional and feed only the
 * share column. After the table's rows change elsewhere, reload makes the views ask for everything
 * again. Numbers are shown and parsed in the Hungarian locale, and the delegate gives the change
 * and ratio cells a spin box with fixed ranges.
 */
#include "ui/variant_table_model.h"

#include <QDoubleSpinBox>
#include <QFont>
#include <QLocale>

#include "core/cp1250.h"

namespace {

// Fixed decimals with a decimal comma, so number(62.34, 1) gives "62,3".
QString number(double value, int decimals)
{
    return QLocale(QLocale::Hungarian).toString(value, 'f', decimals);
}

// "-6", "2,5": as typed into the table, not padded with zeros.
QString change(double value)
{
    // Six significant digits at most, so 2.123456 shows as "2,12346".
    return QLocale(QLocale::Hungarian).toString(value, 'g', 6);
}

}  // namespace

VariantTableModel::VariantTableModel(VariantTable &table, QObject *parent)
    : QAbstractTableModel(parent), m_table(table)
{
}

void VariantTableModel::reload()
{
    // Nothing happens between begin and end because the table already holds the new rows; the
    // reset makes views drop every index and requery the row count.
    beginResetModel();
    endResetModel();
}

void VariantTableModel::setShares(std::optional<ReceiverShares> shares)
{
    m_shares = std::move(shares);
    // With no rows, index(0, share) would be invalid, so an empty table emits nothing.
    if (rowCount() > 0)
        emit dataChanged(index(0, share), index(rowCount() - 1, share), {Qt::DisplayRole});
}

int VariantTableModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: a valid parent has no children.
    return parent.isValid() ? 0 : int(m_table.rows().size());
}

int VariantTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : columnCount_;
}

QVariant VariantTableModel::data(const QModelIndex &index, int role) const
{
    // Checks the row bound against the table, which may have shrunk before reload was called.
    if (!index.isValid() || std::size_t(index.row()) >= m_table.rows().size())
        return {};
    const VariantRow &row = m_table.rows()[std::size_t(index.row())];
    if (role == Qt::CheckStateRole && index.column() == on)
        return row.on ? Qt::Checked : Qt::Unchecked;
    // Right-aligns every column from level onward in enum order: level, change, ratio, on and
    // share.
    if (role == Qt::TextAlignmentRole && index.column() >= level)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role == Qt::FontRole && index.column() == id && row.changed()) {
        QFont font;
        font.setBold(true);
        return font;
    }
    // Editors get the raw double, not the localized text, so a spin box starts from the number
    // itself.
    if (role == Qt::EditRole) {
        if (index.column() == change)
            return row.levelChange_db;
        if (index.column() == ratio)
            return row.ratio_pct;
    }
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case id:
        return fromCp1250(row.source.id);
    case kind:
        return sourceKindText(row.source.kind);
    case level:
        return number(row.source.entered_level_db, 1);
    case change:
        // A change of zero leaves the cell blank.
        return row.levelChange_db == 0.0 ? QString() : ::change(row.levelChange_db);
    case ratio:
        return ::change(row.ratio_pct);
    case share:
        // With no shares, or a variant energy of zero or less, the cell stays blank.
        if (!m_shares || m_shares->variantEnergy <= 0.0)
            return QString();
        return number(m_shares->sharePercent(std::size_t(index.row())), 1);
    default:
        return {};
    }
}

bool VariantTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid())
        return false;
    const auto row = std::size_t(index.row());
    if (role == Qt::CheckStateRole && index.column() == on) {
        m_table.setOn(row, value.toInt() == Qt::Checked);
    } else if (role == Qt::EditRole && (index.column() == change || index.column() == ratio)) {
        bool ok = false;
        // Parsing is tried three ways: a direct numeric conversion (as from a spin box), then
        // Hungarian text such as "2,5", then C parsing after commas become dots.
        double typed = value.toDouble(&ok);
        if (!ok && value.typeId() == QMetaType::QString) {
            QString text = value.toString().trimmed();
            typed = QLocale(QLocale::Hungarian).toDouble(text, &ok);
            if (!ok)
                typed = text.replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        }
        // Unparsable input leaves the table untouched and emits no signal.
        if (!ok)
            return false;
        if (index.column() == change)
            m_table.setLevelChange(row, typed);
        else
            m_table.setRatio(row, typed);
    } else {
        return false;
    }
    // Signals the whole row because the bold id font depends on row.changed().
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount_ - 1));
    emit variantEdited();
    return true;
}

Qt::ItemFlags VariantTableModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.column() == change || index.column() == ratio)
        flags |= Qt::ItemIsEditable;
    if (index.column() == on)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

QVariant VariantTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and other roles use the base class's defaults.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case id:
        return QStringLiteral("Forrás");
    case kind:
        return QStringLiteral("Fajta");
    case level:
        return QStringLiteral("Szint, dB");
    case change:
        return QStringLiteral("Változás, dB");
    case ratio:
        return QStringLiteral("Arány, %");
    case on:
        return QStringLiteral("Be");
    case share:
        return QStringLiteral("Részesedés, %");
    default:
        return {};
    }
}

QWidget *VariantEditDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                           const QModelIndex &index) const
{
    if (index.column() != VariantTableModel::change && index.column() != VariantTableModel::ratio)
        return QStyledItemDelegate::createEditor(parent, option, index);
    auto *editor = new QDoubleSpinBox(parent);
    // The Hungarian locale makes the editor show and accept the decimal comma used in the cells.
    editor->setLocale(QLocale(QLocale::Hungarian));
    editor->setDecimals(2);
    editor->setFrame(false);
    if (index.column() == VariantTableModel::change) {
        // The spin box clamps to these ranges, but setData does not check them itself.
        editor->setRange(-60.0, 30.0);
        editor->setSingleStep(1.0);
    } else {
        editor->setRange(0.0, 100.0);
        editor->setSingleStep(5.0);
    }
    return editor;
}

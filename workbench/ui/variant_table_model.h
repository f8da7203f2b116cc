// The variant table's rows for a QTableView: each stored source with its
// entered level and ratio, the user's level change, ratio and on/off switch,
// and its share where the user looks. The state lives in a VariantTable;
// this model only shows and edits it.
#pragma once

#include <QAbstractTableModel>
#include <QStyledItemDelegate>

#include <optional>

#include "core/receiver_shares.h"
#include "core/variant_table.h"

class VariantTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { id, kind, level, change, ratio, on, share, columnCount_ };

    explicit VariantTableModel(VariantTable &table, QObject *parent = nullptr);

    // The table's sources were set again or loaded: every row anew.
    void reload();
    // The shares where the user looks; none clears the column.
    void setShares(std::optional<ReceiverShares> shares);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

signals:
    // The user changed a source: the variant must be re-summed.
    void variantEdited();

private:
    VariantTable &m_table;
    std::optional<ReceiverShares> m_shares;
};

// Spin boxes for the level change (dB, −60 … +30) and the ratio (%, 0 … 100),
// since Qt's own editor for numbers takes no sign and two decimals.
class VariantEditDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
};

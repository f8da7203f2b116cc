// The variant the user builds on the map tab: each source a contribution
// store keeps, as it was entered, and what the user changed of it. Plain
// state, no widgets; the table, the re-sum and the CSV all read it from here.
#pragma once

#include <QString>

#include <vector>

#include "resum/contribution_store.hpp"
#include "resum/source_changes.hpp"

struct VariantRow {
    velora::StoredSource source;
    // Added to the entered level (every band alike).
    double levelChange_db = 0.0;
    // Starts at the entered ratio.
    double ratio_pct = 100.0;
    // Off: the source contributes nothing anywhere, as if removed.
    bool on = true;

    bool changed() const;
};

class VariantTable {
public:
    // The store's sources, as entered. The user's changes stay when the
    // sources are the same ones (a run repeated), else they start afresh.
    void setSources(const std::vector<velora::StoredSource> &sources);
    void clear();
    // Every source back as entered.
    void reset();

    const std::vector<VariantRow> &rows() const { return m_rows; }
    bool changed() const;

    void setLevelChange(std::size_t row, double change_db);
    // Clamped to [0, 100], as the CSV's ratios are.
    void setRatio(std::size_t row, double ratio_pct);
    void setOn(std::size_t row, bool on);

    // One change per source that differs from its entered state: what the
    // re-sum applies and the CSV of `velora4-contrib --valtozat` holds.
    std::vector<velora::SourceChange> changes() const;
    // A variant read from its CSV, on top of the sources as entered. Refused
    // (table unchanged) with the engine's own sentence for an unknown or
    // ambiguous id or a source listed twice; empty when taken.
    QString load(const std::vector<velora::SourceChange> &changes);

private:
    std::vector<VariantRow> m_rows;
};

// "pont", "vonal", ... as the table names a source's kind.
QString sourceKindText(velora::SourceKind kind);

/*
 * Keeps one row per stored source with the user's level change, ratio and on/off state, each
 * compared against the source as entered. VariantTable turns the rows into the engine's
 * SourceChange records and loads them back. Before any row is touched, a load is checked with the
 * engine's source_factors.
 */
#include "core/variant_table.h"

#include <algorithm>

#include "core/cp1250.h"
#include "diagnostics/vl_error.hpp"
#include "model/operating_ratio.hpp"
#include "resum/source_factors.hpp"

namespace {

bool sameSources(const std::vector<VariantRow> &rows, const std::vector<velora::StoredSource> &sources)
{
    // Given both ranges, std::equal also requires equal lengths, so a different number of sources
    // counts as different sources.
    return std::equal(rows.begin(), rows.end(), sources.begin(), sources.end(),
                      [](const VariantRow &row, const velora::StoredSource &source) {
                          return row.source == source;
                      });
}

}  // namespace

bool VariantRow::changed() const
{
    // A row is changed by any nonzero level, by any ratio other than the entered one, or by being
    // off.
    return levelChange_db != 0.0 || ratio_pct != double(source.entered_ratio_pct) || !on;
}

void VariantTable::setSources(const std::vector<velora::StoredSource> &sources)
{
    if (sameSources(m_rows, sources))
        return;
    m_rows.clear();
    for (const velora::StoredSource &source : sources)
        m_rows.push_back({source, 0.0, double(source.entered_ratio_pct), true});
}

void VariantTable::clear()
{
    m_rows.clear();
}

void VariantTable::reset()
{
    for (VariantRow &row : m_rows) {
        row.levelChange_db = 0.0;
        row.ratio_pct = double(row.source.entered_ratio_pct);
        row.on = true;
    }
}

bool VariantTable::changed() const
{
    return std::any_of(m_rows.begin(), m_rows.end(), [](const VariantRow &row) { return row.changed(); });
}

void VariantTable::setLevelChange(std::size_t row, double change_db)
{
    m_rows.at(row).levelChange_db = change_db;
}

void VariantTable::setRatio(std::size_t row, double ratio_pct)
{
    // Clamped into the engine's operating-ratio bounds, so a value above the maximum is stored as
    // the maximum.
    m_rows.at(row).ratio_pct =
        std::clamp(ratio_pct, velora::operating_ratio_min_pct, velora::operating_ratio_max_pct);
}

void VariantTable::setOn(std::size_t row, bool on)
{
    m_rows.at(row).on = on;
}

std::vector<velora::SourceChange> VariantTable::changes() const
{
    std::vector<velora::SourceChange> changes;
    for (const VariantRow &row : m_rows) {
        if (!row.changed())
            continue;
        velora::SourceChange change;
        change.source_id = row.source.id;
        change.switched_off = !row.on;
        // An off source carries no level change even if one is set; its ratio is still written
        // when it differs from the entered one.
        if (row.on && row.levelChange_db != 0.0)
            change.level_change_db = row.levelChange_db;
        if (row.ratio_pct != double(row.source.entered_ratio_pct))
            change.ratio_pct = row.ratio_pct;
        changes.push_back(std::move(change));
    }
    return changes;
}

QString VariantTable::load(const std::vector<velora::SourceChange> &changes)
{
    std::vector<velora::StoredSource> sources;
    for (const VariantRow &row : m_rows)
        sources.push_back(row.source);
    // Only the rows' sources are checked here; source_factors's result is not kept, so a refusal
    // returns before any row changes.
    try {
        // The engine's own check: the same ids are refused as by the program.
        velora::source_factors(sources, changes);
    } catch (const velora::VLError &error) {
        return fromCp1250(error.what());
    }
    // The rows start from their entered state, so sources the CSV does not list lose earlier
    // edits, and a change without a ratio keeps the entered ratio.
    reset();
    for (const velora::SourceChange &change : changes) {
        for (VariantRow &row : m_rows) {
            if (row.source.id != change.source_id)
                continue;
            row.on = !change.switched_off;
            row.levelChange_db = change.level_change_db.value_or(0.0);
            if (change.ratio_pct)
                row.ratio_pct = *change.ratio_pct;
        }
    }
    return {};
}

QString sourceKindText(velora::SourceKind kind)
{
    switch (kind) {
    case velora::SourceKind::point:
        return QStringLiteral("pont");
    case velora::SourceKind::line:
    case velora::SourceKind::line_element:
        return QStringLiteral("vonal");
    case velora::SourceKind::facade:
        return QStringLiteral("homlokzati");
    case velora::SourceKind::area:
        return QStringLiteral("felületi");
    }
    return {};
}

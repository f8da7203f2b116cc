// What each stored source's energy is multiplied by in a variant or a
// period: 10^(level change / 10) × (operating ratio / 100), 0 for a source
// switched off. A source nobody changed runs as entered, and one the
// engine's run skipped stays skipped. Throws VLError naming the source id
// for an unknown or ambiguous id, a source listed twice, or a ratio or level
// change that is no number in range.
#pragma once

#include <vector>

#include "resum/contribution_store.hpp"
#include "resum/source_changes.hpp"

namespace velora {

struct SourceFactors {
    // One per stored source, in the store's order.
    std::vector<double> per_source;
    // Whether any factor differs from the run's own: if none does, the
    // engine's kept totals are the result, to the byte.
    bool changed = false;
};

// What a source heard at `energy` adds at `factor`: factor × energy, and
// exactly 0 for a factor of 0, which multiplies nothing, so that a source
// switched off adds nothing even where the store holds its energy as
// infinite. Every sum of stored energies goes through this.
inline double scaled_energy(double factor, double energy) noexcept {
    return factor == 0.0 ? 0.0 : factor * energy;
}

// The factor of a source run as entered: its operating ratio's share (see
// operating_ratio_share), 0 at 0 % or when the run skipped it.
double entered_factor(const StoredSource& source);

// The factors of the engine's own run, one per stored source.
std::vector<double> entered_factors(const std::vector<StoredSource>& sources);

SourceFactors source_factors(const std::vector<StoredSource>& sources,
                             const std::vector<SourceChange>& changes);

}  // namespace velora

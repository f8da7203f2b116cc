// The re-sum itself: a receiver's energy in every slot from its stored
// source energies and a set of factors. Allocates nothing and throws
// nothing, so that a town's grid re-sums in well under a second.
#pragma once

#include <cstddef>

#include "resum/contribution_store.hpp"
#include "resum/source_factors.hpp"

namespace velora {

// `energy_out` gets `slot_count` values: the kept totals when no factor
// changed, else Σ factor × energy over the sources with a factor above 0,
// so a receiver whose every heard source is off gets exactly 0.
void resum_receiver(const ReceiverRecord& record, const SourceFactors& factors,
                    std::size_t slot_count, double* energy_out) noexcept;

}  // namespace velora

// The level of one propagation path from its terms, the same for the direct
// path and every reflected one.
#pragma once

#include "acoustics/bands.hpp"
#include "propagation/path_evaluation.hpp"

namespace velora {

// Completes a path whose distance, Kir, Ke, Kn and reflector are set: Kd, KL
// and Km at 500 Hz, the factors line for a named receiver when
// `print_factors`, then the level per band (band mode) or as one number,
// with a detail-table line for each. Returns the path's energies: slot 0
// the total, in band mode slot k + 1 band k.
EnergyVector path_energy(const PairEvaluation& pair, PathTerms& terms, bool print_factors);

}  // namespace velora

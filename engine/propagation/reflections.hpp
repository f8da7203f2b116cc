// Reflected paths of one source-receiver pair, first order only: one from
// every vertical face (building sides, the outward segments of wall systems)
// with a valid image path, and one from every horizontal reflecting surface
// the image path meets. Each path is screened leg by leg and gets its
// console and detail-table lines; nothing allocates once the worker's
// screening context is warm.
#pragma once

#include "acoustics/bands.hpp"
#include "propagation/path_evaluation.hpp"

namespace velora {

// The energy of every reflected path, slot by slot.
EnergyVector reflected_paths(const PairEvaluation& pair);

// The two kinds on their own.
EnergyVector face_reflections(const PairEvaluation& pair);
EnergyVector surface_reflections(const PairEvaluation& pair);

}  // namespace velora

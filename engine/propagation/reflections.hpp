// Reflected paths of one source-receiver pair: image sources on vertical
// faces and horizontal reflectors. Throws VLError ("##10: koord=...") when a
// reflected path cannot be evaluated.
#pragma once

#include "propagation/bands.hpp"
#include "propagation/path_evaluation.hpp"

namespace velora {

// The energy of every reflected path, slot by slot.
EnergyVector reflected_paths(PairEvaluation& pair);

}  // namespace velora

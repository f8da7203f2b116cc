// The energy one source delivers to one receiver over the direct path and
// every reflected path. The single entry point of the propagation
// calculation. Throws VLError ("##11: koord=...") when the pair cannot be
// evaluated.
#pragma once

#include "acoustics/bands.hpp"
#include "propagation/path_evaluation.hpp"

namespace velora {

// Parents of elements (line, facade and area sources) give zeros at once;
// only point sources and line elements are evaluated.
EnergyVector evaluate_pair(EvaluationContext& context, const Source& source,
                           const Receiver& receiver);

}  // namespace velora

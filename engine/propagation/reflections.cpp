#include "propagation/reflections.hpp"

namespace velora {

// Reflections are not traced yet: no reflected path adds energy.
EnergyVector reflected_paths(PairEvaluation& pair) {
    return zero_energy(pair.context.model.settings.band_mode);
}

}  // namespace velora

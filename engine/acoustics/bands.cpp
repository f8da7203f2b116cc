/*
 * Builds and adds fixed-size energy vectors slot by slot and turns an energy back into a level in
 * dB. Sums never grow past the band-mode slot count.
 */
#include "acoustics/bands.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velora {

EnergyVector zero_energy(bool band_mode) noexcept {
    EnergyVector energy;
    energy.slot_count =
        band_mode ? EnergyVector::band_mode_slots : EnergyVector::single_number_slots;
    return energy;
}

EnergyVector& operator+=(EnergyVector& sum, const EnergyVector& added) noexcept {
    // Mixed counts take the larger one. For example, 1 slot plus 32 slots gives 32. The min keeps
    // the loop inside the array even if a count was set too high.
    const std::size_t count = std::min(std::max(sum.slot_count, added.slot_count),
                                       EnergyVector::band_mode_slots);
    for (std::size_t slot = 0; slot < count; ++slot) sum.slots[slot] += added.slots[slot];
    sum.slot_count = count;
    return sum;
}

EnergyVector operator+(EnergyVector sum, const EnergyVector& added) noexcept {
    sum += added;
    return sum;
}

double level_of(double energy) noexcept {
    return energy > 0.0 ? 10.0 * std::log10(energy) : 0.0;
}

}  // namespace velora

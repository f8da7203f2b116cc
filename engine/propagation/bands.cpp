/*
 * Builds energy vectors sized to the run's mode, sums them slot by slot, turns an energy into a
 * level, and gives the compass bearing from one plan point to another.
 */
#include "propagation/bands.hpp"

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

// The sum keeps the larger slot count of the two, capped at the band-mode size, and adds every
// slot up to that count, including slots beyond the shorter operand's own count.
EnergyVector& operator+=(EnergyVector& sum, const EnergyVector& added) noexcept {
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

// Zero or negative energy reads as 0 dB instead of minus infinity.
double level_of(double energy) noexcept {
    return energy > 0.0 ? 10.0 * std::log10(energy) : 0.0;
}

// Bearing clockwise from +y: to (1, 1) gives 45, to (-1, 1) gives atan(-1) = -45, then 315 after
// the fmod.
double azimuth_deg(const Point& from, const Point& to) noexcept {
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    // A point due east gives 90, due west or on the start point 270.
    if (std::fabs(dy) < 1e-9) return to.x > from.x ? 90.0 : 270.0;
    const double angle_deg = std::atan(dx / dy) * 180.0 / std::numbers::pi;
    // atan only covers the northern half-plane; the south is the same angle
    // turned half a circle.
    if (to.y > from.y) return std::fmod(angle_deg + 360.0, 360.0);
    // To (1, -1) from the origin: atan(-1) = -45, plus 180 gives 135.
    return angle_deg + 180.0;
}

}  // namespace velora

// The engine's one band set, the A-weighting, and how levels are combined.
//
// Levels are only ever added as energies 10^(L/10); nothing is rounded before
// the final 10·lg. Nothing here throws, and nothing here allocates: the energy
// sums sit on the per-pair hot path.
#pragma once

#include <array>
#include <cstddef>


namespace velora {

// The 31 nominal third-octave bands from 20 Hz to 20 kHz; band 14 is 500 Hz,
// the frequency single-number mode evaluates every term at.
inline constexpr std::size_t band_count = 31;
inline constexpr std::size_t band_index_500_hz = 14;

// Nominal centre frequencies in Hz. Every frequency-dependent formula uses
// these rounded values, not the exact base-ten series, so that results do not
// depend on which exact series one would pick.
inline constexpr std::array<double, band_count> band_centres = {
    20.0,   25.0,   31.5,   40.0,   50.0,   63.0,   80.0,    100.0,   125.0,   160.0,  200.0,
    250.0,  315.0,  400.0,  500.0,  630.0,  800.0,  1000.0,  1250.0,  1600.0,  2000.0, 2500.0,
    3150.0, 4000.0, 5000.0, 6300.0, 8000.0, 10000.0, 12500.0, 16000.0, 20000.0};

// A-weighting in dB per band, to one decimal as tabulated for acoustics work.
inline constexpr std::array<double, band_count> a_weights = {
    -50.5, -44.7, -39.4, -34.6, -30.2, -26.2, -22.5, -19.1, -16.1, -13.4, -10.9,
    -8.6,  -6.6,  -4.8,  -3.2,  -1.9,  -0.8,  0.0,   0.6,   1.0,   1.2,   1.3,
    1.2,   1.0,   0.5,   -0.1,  -1.1,  -2.5,  -4.3,  -6.6,  -9.3};

// One level in dB per band. A source's sound power spectrum is A-weighted
// (each value is the A-weighted band level); a facade's sound reduction is not.
using Spectrum = std::array<double, band_count>;

// Linear energies 10^(L/10) of one source-receiver pair or of a receiver's
// sum. Single-number mode uses one slot; band mode uses 32: slot 0 holds the
// total and slot k + 1 band k. The storage is fixed so that adding vectors in
// the inner loops never allocates; slots at or beyond `slot_count` stay zero.
struct EnergyVector {
    static constexpr std::size_t single_number_slots = 1;
    static constexpr std::size_t band_mode_slots = band_count + 1;

    std::array<double, band_mode_slots> slots{};
    std::size_t slot_count = single_number_slots;
};

// All zeros, with the slot count of the run's mode.
EnergyVector zero_energy(bool band_mode) noexcept;

// Adds slot by slot. Vectors of one run share a slot count; should they not,
// the result takes the larger count and a missing slot counts as zero, so a
// default-constructed vector can also start a sum of band-mode vectors.
EnergyVector& operator+=(EnergyVector& sum, const EnergyVector& added) noexcept;
EnergyVector operator+(EnergyVector sum, const EnergyVector& added) noexcept;

// 10·lg(energy) in dB; a receiver that got no energy at all reads 0 dB rather
// than minus infinity, and so does any value that is not positive.
double level_of(double energy) noexcept;

}  // namespace velora

/*
 * Tests the band tables and the energy arithmetic of the acoustics library. The A-weights and the
 * nominal centres are checked against the exact base-ten third-octave series, where band k lies at
 * 1000·10^((k-17)/10) Hz. level_of is checked against known decibel values and against
 * non-positive energies, and EnergyVector for its slot counts, its zeroing and its slot-by-slot
 * addition in single-value and band mode.
 */
#include "acoustics/bands.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace velora {
namespace {

// A-weighting from its defining pole frequencies, evaluated at the exact
// base-ten third-octave frequencies the nominal bands stand for.
double a_weighting_from_poles_db(double frequency_hz) {
    const double f2 = frequency_hz * frequency_hz;
    const double numerator = 12194.0 * 12194.0 * f2 * f2;
    const double denominator = (f2 + 20.6 * 20.6) *
                               std::sqrt((f2 + 107.7 * 107.7) * (f2 + 737.9 * 737.9)) *
                               (f2 + 12194.0 * 12194.0);
    // The +2.0 dB term brings the curve to about 0 dB at 1 kHz.
    return 20.0 * std::log10(numerator / denominator) + 2.0;
}

TEST(BandTables, AWeightsFollowTheWeightingCurveAtEveryBand) {
    for (std::size_t k = 0; k < band_count; ++k) {
        // k = 17 gives exactly 1000 Hz, and k = 0 gives about 19.95 Hz.
        const double exact_hz = 1000.0 * std::pow(10.0, (static_cast<double>(k) - 17.0) / 10.0);
        // The table holds one decimal.
        EXPECT_NEAR(a_weights[k], a_weighting_from_poles_db(exact_hz), 0.06) << "band " << k;
    }
}

TEST(BandTables, CentresAreNominalThirdOctavesAroundFiveHundredHertz) {
    // If the front band is 20 Hz at k = 0, then 500 Hz is k = 14, whose exact value is
    // 1000·10^(-0.3), about 501.2 Hz.
    EXPECT_EQ(band_centres[band_index_500_hz], 500.0);
    EXPECT_EQ(band_centres.front(), 20.0);
    EXPECT_EQ(band_centres.back(), 20000.0);
    for (std::size_t k = 0; k < band_count; ++k) {
        const double exact_hz = 1000.0 * std::pow(10.0, (static_cast<double>(k) - 17.0) / 10.0);
        // Nominal values differ from the exact series by rounding only.
        EXPECT_NEAR(band_centres[k] / exact_hz, 1.0, 0.03) << "band " << k;
    }
}

TEST(LevelOf, TurnsEnergiesIntoDecibelsAndNothingIntoZero) {
    struct Case {
        double energy;
        double level_db;
    };
    // The level is 10·log10 of the energy, so 2 gives 3.0103 dB; zero, minus zero, negative
    // energies and minus infinity are all expected to give 0 rather than minus infinity or NaN.
    const Case cases[] = {
        {1.0, 0.0},        {10.0, 10.0},         {1e9, 90.0},   {2.0, 3.0103},
        {0.5, -3.0103},    {0.0, 0.0},           {-0.0, 0.0},   {-5.0, 0.0},
        {-std::numeric_limits<double>::infinity(), 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(level_of(c.energy), c.level_db, 1e-4) << "energy " << c.energy;
    }
}

TEST(EnergyVector, FreshVectorsAreZeroWithTheSlotCountOfTheMode) {
    const EnergyVector single = zero_energy(false);
    const EnergyVector bands = zero_energy(true);
    EXPECT_EQ(single.slot_count, 1u);
    EXPECT_EQ(bands.slot_count, 32u);
    for (double slot : bands.slots) EXPECT_EQ(slot, 0.0);
    EXPECT_EQ(level_of(single.slots[0]), 0.0);
}

TEST(EnergyVector, TwoEqualSourcesAddThreeDecibels) {
    EnergyVector sum = zero_energy(false);
    EnergyVector pair = zero_energy(false);
    // 10^6 is the energy of 60 dB; two of them make 2·10^6, which is 60 + 10·log10 2 = 63.0103 dB.
    pair.slots[0] = std::pow(10.0, 6.0);  // 60 dB
    sum += pair;
    sum += pair;
    EXPECT_EQ(sum.slot_count, 1u);
    EXPECT_NEAR(level_of(sum.slots[0]), 63.0103, 1e-4);
    // Slot 1 lies beyond the single-mode slot count, and the addition must leave it at zero.
    EXPECT_EQ(sum.slots[1], 0.0);
}

TEST(EnergyVector, BandVectorsAddSlotBySlot) {
    EnergyVector first = zero_energy(true);
    EnergyVector second = zero_energy(true);
    for (std::size_t slot = 0; slot < EnergyVector::band_mode_slots; ++slot) {
        first.slots[slot] = static_cast<double>(slot);
        second.slots[slot] = 1000.0 * static_cast<double>(slot);
    }
    const EnergyVector sum = first + second;
    ASSERT_EQ(sum.slot_count, 32u);
    for (std::size_t slot = 0; slot < EnergyVector::band_mode_slots; ++slot) {
        // Slot k holds k + 1000k = 1001k, so a value taken from the wrong slot would show.
        EXPECT_EQ(sum.slots[slot], 1001.0 * static_cast<double>(slot)) << "slot " << slot;
    }
}

// A default-constructed vector plus a band vector is expected to take the band vector's 32 slots
// and all its values.
TEST(EnergyVector, DefaultVectorCanStartABandModeSum) {
    EnergyVector band_pair = zero_energy(true);
    band_pair.slots[0] = 3.0;
    // Values at the first, the last and a middle slot show that no slot is dropped.
    band_pair.slots[band_index_500_hz + 1] = 2.0;
    band_pair.slots[32 - 1] = 1.0;
    EnergyVector sum;
    sum += band_pair;
    EXPECT_EQ(sum.slot_count, 32u);
    EXPECT_EQ(sum.slots, band_pair.slots);
}

}  // namespace
}  // namespace velora

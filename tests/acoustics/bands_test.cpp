#include "acoustics/bands.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "model/plan_geometry.hpp"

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
    return 20.0 * std::log10(numerator / denominator) + 2.0;
}

TEST(BandTables, AWeightsFollowTheWeightingCurveAtEveryBand) {
    for (std::size_t k = 0; k < band_count; ++k) {
        const double exact_hz = 1000.0 * std::pow(10.0, (static_cast<double>(k) - 17.0) / 10.0);
        // The table holds one decimal.
        EXPECT_NEAR(a_weights[k], a_weighting_from_poles_db(exact_hz), 0.06) << "band " << k;
    }
}

TEST(BandTables, CentresAreNominalThirdOctavesAroundFiveHundredHertz) {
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
    pair.slots[0] = std::pow(10.0, 6.0);  // 60 dB
    sum += pair;
    sum += pair;
    EXPECT_EQ(sum.slot_count, 1u);
    EXPECT_NEAR(level_of(sum.slots[0]), 63.0103, 1e-4);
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
        EXPECT_EQ(sum.slots[slot], 1001.0 * static_cast<double>(slot)) << "slot " << slot;
    }
}

TEST(EnergyVector, DefaultVectorCanStartABandModeSum) {
    EnergyVector band_pair = zero_energy(true);
    band_pair.slots[0] = 3.0;
    band_pair.slots[band_index_500_hz + 1] = 2.0;
    band_pair.slots[32 - 1] = 1.0;
    EnergyVector sum;
    sum += band_pair;
    EXPECT_EQ(sum.slot_count, 32u);
    EXPECT_EQ(sum.slots, band_pair.slots);
}

TEST(Azimuth, CompassBearingsFromTheOrigin) {
    struct Case {
        Point to;
        double bearing_deg;
    };
    const Case cases[] = {
        {{0, 10}, 0.0},     {{10, 0}, 90.0},    {{0, -10}, 180.0},  {{-10, 0}, 270.0},
        {{0, 0}, 270.0},    {{10, 10}, 45.0},   {{10, -10}, 135.0}, {{-10, -10}, 225.0},
        {{-10, 10}, 315.0}, {{1, std::sqrt(3.0)}, 30.0},            {{-1, -std::sqrt(3.0)}, 210.0},
        // Less than 1e-9 m north or south counts as due east or west.
        {{5, 1e-10}, 90.0}, {{-5, -1e-10}, 270.0}, {{0, 5e-10}, 270.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(azimuth_deg({0, 0}, c.to), c.bearing_deg, 1e-9)
            << "to (" << c.to.x << ", " << c.to.y << ")";
    }
}

TEST(Azimuth, DependsOnlyOnTheOffsetAndStaysBelowAFullCircle) {
    const Point from{650123.25, 238456.5};
    for (int step = 0; step < 720; ++step) {
        const double angle_rad = step * std::numbers::pi / 360.0 + 1e-3;
        const Point offset{25.0 * std::sin(angle_rad), 25.0 * std::cos(angle_rad)};
        const double bearing = azimuth_deg(from, {from.x + offset.x, from.y + offset.y});
        ASSERT_GE(bearing, 0.0);
        ASSERT_LT(bearing, 360.0);
        EXPECT_NEAR(bearing, azimuth_deg({0, 0}, offset), 1e-6);
        EXPECT_NEAR(bearing, std::fmod(angle_rad * 180.0 / std::numbers::pi, 360.0), 1e-6);
    }
    // Just west of north must not come out as 360.
    const double bearing = azimuth_deg({0, 0}, {-1e-15, 1.0});
    EXPECT_GE(bearing, 0.0);
    EXPECT_LT(bearing, 360.0);
}

}  // namespace
}  // namespace velora

/*
 * Checks the directivity helpers end to end. directivity_index folds a direction turned by an
 * orientation into a whole degree from 0 to 359. lerp_db interpolates between two decibel values.
 * build_directivity_table fills a source's 360-entry table from its (degree, dB) pairs, and
 * directivity_at reads a bearing out of that table. Silence is minus infinity dB throughout, and
 * the cases cover wrapping, huge values, NaN, single and repeated pairs, and sources without
 * directivity.
 */
#include "acoustics/directivity.hpp"
#include "model/source_directivity.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "acoustics/bands.hpp"

namespace velora {
namespace {

// Minus infinity dB is exact silence: 10^(x/10) of it is zero energy, which the single-pair sweep
// relies on when it sums energies.
constexpr double silent_db = -std::numeric_limits<double>::infinity();

// The flag, orientation and pairs are all set before build_directivity_table runs, because
// directivity_at reads only the table that the build leaves behind.
Source directional_source(std::vector<DirectivityPair> pairs, double orientation_deg = 0.0) {
    Source source;
    source.has_directivity = true;
    source.orientation = orientation_deg;
    source.directivity_pairs = std::move(pairs);
    build_directivity_table(source);
    return source;
}

TEST(DirectivityIndex, TurnsRelativeDirectionsByTheOrientation) {
    struct Case {
        double direction_deg;
        double orientation_deg;
        std::int64_t index;
    };
    // Each index is the floor of direction plus orientation, wrapped into [0, 360). For example,
    // -45.7 wraps to 314.3 and floors to 314, 90 + 300 = 390 wraps to 30, and -350 + -350 = -700
    // wraps to 20.
    const Case cases[] = {
        {10.0, -30.0, 340},  {0.0, 0.0, 0},       {359.9, 0.0, 359}, {360.0, 0.0, 0},
        {-0.5, 0.0, 359},    {370.2, 0.0, 10},    {90.0, 300.0, 30}, {-90.0, -300.0, 330},
        {45.7, 0.0, 45},     {-45.7, 0.0, 314},   {0.0, 719.0, 359}, {-350.0, -350.0, 20},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(directivity_index(c.direction_deg, c.orientation_deg), c.index)
            << c.direction_deg << " turned by " << c.orientation_deg;
    }
}

// Sums such as max + max overflow to infinity, yet the checks below accept only an index from 0 to
// 359.
TEST(DirectivityIndex, HugeValuesStillGiveADegreeOfTheCircle) {
    constexpr double max = std::numeric_limits<double>::max();
    const double cases[][2] = {
        {1e300, 0.0}, {0.0, 1e300},  {-1e300, 0.0},  {1e300, -1e300}, {1e19, 1e19},
        {max, max},   {-max, -max},  {max, -30.0},   {-9.3e18, 12.5}, {1e-300, -1e-300},
    };
    for (const auto& c : cases) {
        const std::int64_t index = directivity_index(c[0], c[1]);
        EXPECT_GE(index, 0) << c[0] << " turned by " << c[1];
        EXPECT_LT(index, 360) << c[0] << " turned by " << c[1];
    }
    // Multiples of 360 large enough to overflow a 64-bit integer.
    EXPECT_EQ(directivity_index(360.0 * 0x1p70, 30.0), 30);
}

// At t = 0 and t = 1 the matching end must come back exactly, even when the other end is infinite
// or 1e20. Strictly inside the span, a silent end makes the result silent.
TEST(Lerp, EndsAreExactAndSilenceNeverTurnsIntoNaN) {
    struct Case {
        double x_db, y_db, t, expected_db;
    };
    // Worked inner cases: 0 to -10 at t = 0.5 gives -5, and -6 + 0.25·(2 − (-6)) = -4.
    const Case cases[] = {
        {-3.0, silent_db, 0.0, -3.0},        // a pair's own degree next to silence
        {silent_db, -3.0, 1.0, -3.0},
        {silent_db, silent_db, 0.0, silent_db},
        {silent_db, silent_db, 0.5, silent_db},
        {silent_db, silent_db, 1.0, silent_db},
        {2.0, silent_db, 0.25, silent_db},
        {silent_db, 2.0, 0.75, silent_db},
        {1e20, 1.0, 1.0, 1.0},              // x + 1·(y - x) would give 0 here
        {1.0, 1e20, 0.0, 1.0},
        {0.0, -10.0, 0.5, -5.0},
        {-6.0, 2.0, 0.25, -4.0},
    };
    for (const Case& c : cases) {
        const double result_db = lerp_db(c.x_db, c.y_db, c.t);
        EXPECT_FALSE(std::isnan(result_db)) << c.x_db << " " << c.y_db << " " << c.t;
        EXPECT_EQ(result_db, c.expected_db) << c.x_db << " " << c.y_db << " " << c.t;
    }
}

TEST(DirectivityAt, TwoPairsInterpolateRoundTheCircle) {
    const Source source = directional_source({{0, 0.0}, {180, -10.0}});
    // Halfway between 0 dB at 0° and -10 dB at 180° is -5 dB, whichever way round the circle.
    EXPECT_NEAR(directivity_at(source, 90.0), -5.0, 1e-12);
    EXPECT_NEAR(directivity_at(source, 270.0), -5.0, 1e-12);
    // Linear from 0 dB at north to -10 dB at south, on both sides.
    for (double bearing_deg = 0.0; bearing_deg < 360.0; bearing_deg += 0.37) {
        // For example, a bearing of 270 gives 180 − |180 − 270| = 90, so -10·90/180 = -5. The
        // 0.37° step lands between whole degrees, so the lookup between neighbouring table entries
        // must stay linear.
        const double expected_db = -10.0 * (180.0 - std::fabs(180.0 - bearing_deg)) / 180.0;
        EXPECT_NEAR(directivity_at(source, bearing_deg), expected_db, 1e-9) << bearing_deg;
    }
    // The bearing just below 360 sits between entry 359 and entry 0, so it comes out near north's
    // 0 dB.
    EXPECT_NEAR(directivity_at(source, std::nextafter(360.0, 0.0)), 0.0, 1e-9);
}

TEST(DirectivityAt, PairsEnteredRelativeToTheOrientation) {
    const double orientation_deg = -30.0;
    // Pairs are given as table indices that already include the orientation: 10, 100 and 250
    // turned by -30 give 340, 70 and 220. directivity_at then reads those same bearings back
    // directly.
    const Source source = directional_source(
        {{directivity_index(10.0, orientation_deg), -2.0},
         {directivity_index(100.0, orientation_deg), -8.0},
         {directivity_index(250.0, orientation_deg), -4.0}},
        orientation_deg);
    EXPECT_EQ(directivity_at(source, 340.0), -2.0);
    EXPECT_EQ(directivity_at(source, 70.0), -8.0);
    EXPECT_EQ(directivity_at(source, 220.0), -4.0);
    // 340 to 70 spans 90° through north, so 25 is its midpoint and gives the mean of -2 and -8.
    EXPECT_NEAR(directivity_at(source, 25.0), -5.0, 1e-12);   // halfway 340 -> 70
    EXPECT_NEAR(directivity_at(source, 145.0), -6.0, 1e-12);  // halfway 70 -> 220
    EXPECT_NEAR(directivity_at(source, 280.0), -3.0, 1e-12);  // halfway 220 -> 340
}

// With one pair, every bearing other than 45 lies between -3 dB and silence, so lerp_db makes it
// silent; the table must still hold no NaN.
TEST(DirectivityAt, SinglePairRadiatesAtItsOwnDegreeOnly) {
    const Source source = directional_source({{45, -3.0}});
    ASSERT_EQ(source.directivity_table.size(), 360u);
    for (double entry_db : source.directivity_table) EXPECT_FALSE(std::isnan(entry_db));
    EXPECT_EQ(directivity_at(source, 45.0), -3.0);

    EnergyVector sum = zero_energy(false);
    for (double bearing_deg = 0.0; bearing_deg < 360.0; bearing_deg += 0.25) {
        const double kir_db = directivity_at(source, bearing_deg);
        ASSERT_FALSE(std::isnan(kir_db)) << bearing_deg;
        if (bearing_deg != 45.0) {
            EXPECT_EQ(kir_db, silent_db) << bearing_deg;
        }
        EnergyVector path = zero_energy(false);
        // A 60 dB path weighted by the directivity: a silent bearing adds zero energy, and 45°
        // adds 10^5.7.
        path.slots[0] = std::pow(10.0, (60.0 + kir_db) / 10.0);
        sum += path;
    }
    // Exactly one bearing of the sweep carried energy: 60 - 3 dB.
    EXPECT_NEAR(level_of(sum.slots[0]), 57.0, 1e-9);
}

// A duplicated degree behaves like a single pair: even half a degree to either side is silent.
TEST(DirectivityAt, RepeatedPairStaysASinglePoint) {
    const Source source = directional_source({{0, -1.0}, {0, -1.0}});
    EXPECT_EQ(directivity_at(source, 0.0), -1.0);
    EXPECT_EQ(directivity_at(source, 0.5), silent_db);
    EXPECT_EQ(directivity_at(source, 359.5), silent_db);
}

TEST(DirectivityAt, BearingsOutsideTheCircleWrapIntoIt) {
    const Source source = directional_source({{0, 0.0}, {180, -10.0}});
    struct Case {
        double bearing_deg, same_as_deg;
    };
    const Case cases[] = {{360.0, 0.0}, {-90.0, 270.0}, {720.5, 0.5}, {-1e-20, 0.0},
                          {1e300, std::fmod(1e300, 360.0)}};
    for (const Case& c : cases) {
        EXPECT_NEAR(directivity_at(source, c.bearing_deg), directivity_at(source, c.same_as_deg),
                    1e-9)
            << c.bearing_deg;
    }
    // A NaN bearing is expected to give 0.0 dB, which is also north's value in this table.
    EXPECT_EQ(directivity_at(source, std::numeric_limits<double>::quiet_NaN()), 0.0);
}

TEST(DirectivityAt, SourceWithoutDirectivityRadiatesEvenly) {
    // has_directivity is left as constructed, so the build leaves the table empty and
    // directivity_at gives 0 dB at every bearing, whatever the pairs say.
    Source source;
    source.directivity_pairs = {{0, -20.0}};
    build_directivity_table(source);
    EXPECT_TRUE(source.directivity_table.empty());
    EXPECT_EQ(directivity_at(source, 0.0), 0.0);
    EXPECT_EQ(directivity_at(source, 123.4), 0.0);
}

TEST(BuildDirectivityTable, ReplacesAnyEarlierTable) {
    Source source;
    source.has_directivity = true;
    // Seven stale entries are present before the build; the build must resize to 360 rather than
    // write into the old vector.
    source.directivity_table.assign(7, 99.0);
    source.directivity_pairs = {{90, -1.0}, {270, -3.0}};
    build_directivity_table(source);
    ASSERT_EQ(source.directivity_table.size(), 360u);
    EXPECT_EQ(source.directivity_table[90], -1.0);
    EXPECT_EQ(source.directivity_table[270], -3.0);
    // Between -1 dB at 90° and -3 dB at 270°, both 0° and 180° lie halfway, so each gives -2 dB.
    EXPECT_NEAR(source.directivity_table[0], -2.0, 1e-12);
    EXPECT_NEAR(source.directivity_table[180], -2.0, 1e-12);
}

}  // namespace
}  // namespace velora

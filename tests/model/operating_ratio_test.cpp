/*
 * Checks how an operating ratio in percent becomes an energy share and a level change, how a
 * stored source's entered ratio and run flag become its factor, how a factor scales an energy, and
 * which sound power levels a single value or a band value may take. Each row streams its input on
 * failure, so a failing row names itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "resum/source_factors.hpp"
#include "input/level_reader.hpp"
#include "model/operating_ratio.hpp"

namespace velora {
namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

TEST(OperatingRatio, ShareAndLevelChange) {
    struct Case {
        double ratio_pct;
        double share;
        double change_db;
    };
    // Inside (0, 100) the share is ratio/100 and the change is 10·log10 of it, e.g. 10 % gives 0.1
    // and -10 dB; 100, above 100, 0, negative and NaN all leave the share 1 and the level
    // unchanged.
    const std::vector<Case> cases = {
        {50.0, 0.5, -3.0103},  {10.0, 0.1, -10.0}, {1.0, 0.01, -20.0}, {99.9, 0.999, -0.004345},
        {100.0, 1.0, 0.0},     {150.0, 1.0, 0.0},  {0.0, 1.0, 0.0},    {-5.0, 1.0, 0.0},
        {nan, 1.0, 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(operating_ratio_share(c.ratio_pct), c.share) << c.ratio_pct;
        EXPECT_NEAR(operating_ratio_db(c.ratio_pct), c.change_db, 1e-4) << c.ratio_pct;
    }
    // Where nothing changes, exactly nothing.
    EXPECT_EQ(operating_ratio_db(100.0), 0.0);
    EXPECT_EQ(operating_ratio_db(0.0), 0.0);
    EXPECT_TRUE(operating_ratio_accepted(0.0) && operating_ratio_accepted(100.0));
    // Accepted ratios form the closed range [0, 100]; NaN is refused.
    EXPECT_FALSE(operating_ratio_accepted(-0.1) || operating_ratio_accepted(100.1) || operating_ratio_accepted(nan));
}

TEST(OperatingRatio, EnteredFactorsAndTheResumsProduct) {
    StoredSource running;
    running.entered_ratio_pct = 25.0f;
    StoredSource off = running;
    off.entered_ratio_pct = 0.0f;
    StoredSource skipped = running;
    // A skipped source yields 0 whatever ratio it holds, and an entered 0 % also yields 0, unlike
    // operating_ratio_share(0), which is 1.
    skipped.skipped_by_run = true;
    EXPECT_EQ(entered_factor(running), 0.25);
    EXPECT_EQ(entered_factor(off), 0.0);
    EXPECT_EQ(entered_factor(skipped), 0.0);

    EXPECT_EQ(scaled_energy(0.5, 8.0), 4.0);
    // In IEEE arithmetic 0·∞ is NaN, so this row shows a zero factor wins over an infinite energy.
    EXPECT_EQ(scaled_energy(0.0, inf), 0.0);  // never NaN
    EXPECT_EQ(scaled_energy(2.0, inf), inf);
}

TEST(SoundPowerLimits, ASingleValueStrictlyInsideABandValueOnTheEnds) {
    struct Case {
        double level_db;
        bool single, band;
    };
    const std::vector<Case> cases = {
        {0.0, false, true}, {0.001, true, true}, {100.0, true, true}, {193.99, true, true},
        {194.0, false, true}, {194.01, false, false}, {-1.0, false, false}, {nan, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sound_power_accepted(c.level_db, false), c.single) << c.level_db;
        EXPECT_EQ(sound_power_accepted(c.level_db, true), c.band) << c.level_db;
    }
}

}  // namespace
}  // namespace velora

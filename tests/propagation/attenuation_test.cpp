/*
 * Tests the propagation terms: divergence, air absorption, the base and wind-shifted speed of
 * sound, the favourable-condition share, the ground term, and the vegetation term together with
 * the length of a path inside vegetation blocks. Most tests are tables of cases, each run through
 * a single function. prepare_attenuation_tables is run on a model before its tables or
 * favourable_share are checked. model_with builds vegetation and plateau obstacles and calls
 * prepare_obstacles, so vegetation_length works on prepared blocks.
 */
#include "propagation/attenuation.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "acoustics/bands.hpp"
#include "model/obstacle_preparation.hpp"
#include "model/plan_geometry.hpp"

namespace velora {
namespace {

// Standard atmosphere, as the ISO 9613-1 tables are given for.
constexpr double standard_pressure_hpa = 1013.25;

// The expected values fit 20·log10(d) + 11, with d raised to 1 m when shorter, and 0 when the
// receiver sits on the source. For example, 100 m gives 40 + 11 = 51.
TEST(AttenuationDivergence, SphericalSpreadingWithAOneMetreFloor) {
    struct Case {
        double distance_m;
        double kd_db;
    };
    const Case cases[] = {
        {0.0, 0.0},     // a receiver on the source
        {0.5, 11.0},    // shorter than a metre counts as a metre
        {1.0, 11.0},
        {100.0, 51.0},
        {1000.0, 71.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(divergence_kd(c.distance_m), c.kd_db, 1e-12) << "d = " << c.distance_m;
    }
}

TEST(AttenuationAir, AlphaAtFiveHundredHertz) {
    struct Case {
        const char* title;
        double temperature_c, humidity_percent, pressure_hpa;
        double alpha_db_per_m, tolerance;
    };
    const Case cases[] = {
        // The default air is chosen to give 1.93 dB/km, the ISO figure at 10 °C, 70 %.
        {"default air", 10.08142, 70.0, 1010.0, 0.00193, 0.000005},
        {"20 °C, 70 %", 20.0, 70.0, 1010.0, 0.0028, 0.00005},
    };
    // Alpha is in dB per metre, so 1.93 dB/km is 0.00193.
    for (const Case& c : cases) {
        EXPECT_NEAR(air_alpha_db_per_m(500.0, c.temperature_c, c.humidity_percent, c.pressure_hpa),
                    c.alpha_db_per_m, c.tolerance)
            << c.title;
    }
}

TEST(AttenuationAir, OctaveBandsMatchTheIsoTableAtTenDegreesSeventyPercent) {
    struct Case {
        int band_number;  // exact midband frequency 1000·10^(n/10) Hz
        double table_db_per_km;
        double half_last_digit;
    };
    // Band numbers -12 to 9 in steps of 3 are the octave midbands from about 63 Hz to about 8 kHz.
    // Each tolerance is half the last digit printed in the table.
    const Case cases[] = {
        {-12, 0.122, 0.0005}, {-9, 0.411, 0.0005}, {-6, 1.04, 0.005}, {-3, 1.93, 0.005},
        {0, 3.66, 0.005},     {3, 9.66, 0.005},    {6, 32.8, 0.05},   {9, 117.0, 0.5},
    };
    for (const Case& c : cases) {
        // n = -3 gives 1000·10^-0.3 ≈ 501 Hz, not exactly 500.
        const double f_hz = 1000.0 * std::pow(10.0, c.band_number / 10.0);
        const double alpha_db_per_km =
            1000.0 * air_alpha_db_per_m(f_hz, 10.0, 70.0, standard_pressure_hpa);
        EXPECT_NEAR(alpha_db_per_km, c.table_db_per_km, c.half_last_digit) << f_hz << " Hz";
    }
}

TEST(AttenuationAir, KlCountsOnlyWithAirAbsorptionOn) {
    CalcSettings settings;
    settings.air_absorption = false;
    // When on, KL is distance times alpha: 1000 m × 0.00193 = 1.93 dB. Zero distance gives zero.
    EXPECT_EQ(air_kl(settings, 1000.0, 0.00193), 0.0);
    settings.air_absorption = true;
    EXPECT_NEAR(air_kl(settings, 1000.0, 0.00193), 1.93, 1e-12);
    EXPECT_EQ(air_kl(settings, 0.0, 0.00193), 0.0);
}

TEST(AttenuationTables, BaseSpeedOfSound) {
    struct Case {
        const char* title;
        bool air_params_given;
        double temperature_c, humidity_percent, pressure_hpa;
        double c0_m_s, tolerance;
    };
    const Case cases[] = {
        {"no air values", false, 30.0, 90.0, 1050.0, 340.0, 0.0},
        {"dry air at 0 °C", true, 0.0, 0.0, standard_pressure_hpa, 331.3, 1e-9},
        // Saturation pressure 2.3389 kPa at 20 °C (steam tables): h = 1.1541 %,
        // c0 = 331.3·sqrt(293.15/273.15)·(1 + 0.0016·1.1541).
        {"20 °C, 50 %", true, 20.0, 50.0, standard_pressure_hpa, 343.848, 0.005},
    };
    // Without air values c0 stays 340 whatever is entered. With them it starts from 331.3 for dry
    // air at 0 °C.
    for (const Case& c : cases) {
        Model model;
        model.settings.air_absorption = true;
        model.settings.air_params_given = c.air_params_given;
        model.settings.temperature = c.temperature_c;
        model.settings.humidity = c.humidity_percent;
        model.settings.pressure = c.pressure_hpa;
        prepare_attenuation_tables(model);
        EXPECT_NEAR(model.settings.c0, c.c0_m_s, c.tolerance) << c.title;
    }
}

TEST(AttenuationTables, BandTablesOnlyWhereTheRunNeedsThem) {
    Model single;
    prepare_attenuation_tables(single);
    EXPECT_NEAR(single.tables.alpha_500, 0.00193, 0.000005);  // computed even with absorption off
    EXPECT_TRUE(single.tables.alpha_band.empty());
    EXPECT_EQ(single.tables.w_500, 0.0);
    EXPECT_TRUE(single.tables.w_band.empty());

    Model bands;
    bands.settings.band_mode = true;
    prepare_attenuation_tables(bands);
    // In band mode alpha is tabulated for every band, with its 500 Hz entry equal to alpha_500,
    // and it rises strictly from band to band.
    ASSERT_EQ(bands.tables.alpha_band.size(), band_count);
    EXPECT_EQ(bands.tables.alpha_band[band_index_500_hz], bands.tables.alpha_500);
    EXPECT_TRUE(bands.tables.w_band.empty());  // no ground correction
    for (std::size_t k = 1; k < band_count; ++k) {
        EXPECT_GT(bands.tables.alpha_band[k], bands.tables.alpha_band[k - 1]) << "band " << k;
    }

    // A copy of the band-mode model with ground correction turned on also gets the w table, again
    // with its 500 Hz entry equal to w_500.
    Model ground = bands;
    ground.settings.ground_correction = true;
    ground.settings.ground_factor = 0.5;
    prepare_attenuation_tables(ground);
    ASSERT_EQ(ground.tables.w_band.size(), band_count);
    EXPECT_GT(ground.tables.w_500, 0.0);
    EXPECT_EQ(ground.tables.w_band[band_index_500_hz], ground.tables.w_500);
    EXPECT_EQ(ground_w(500.0, 0.0), 0.0);  // hard ground
}

TEST(AttenuationWind, DownwindPathsCarrySoundFaster) {
    CalcSettings settings;
    settings.c0 = 340.0;
    settings.wind_given = true;
    settings.wind_direction = 90.0;  // blowing towards the east
    settings.wind_speed = 5.0;
    struct Case {
        const char* title;
        Point receiver;
        double c_m_s;
    };
    const Case cases[] = {
        {"downwind", {1100.0, 2000.0}, 345.0},
        {"upwind", {900.0, 2000.0}, 335.0},
        {"across the wind", {1000.0, 2100.0}, 340.0},
        {"receiver on the source", {1000.0, 2000.0}, 340.0},
    };
    // Source and receivers are 100 m apart. Downwind adds the full 5 m/s and upwind subtracts it.
    // Across the wind nothing is added, and a receiver on the source gets c0.
    const Point source{1000.0, 2000.0};
    for (const Case& c : cases) {
        const double plan_m = std::hypot(c.receiver.x - source.x, c.receiver.y - source.y);
        EXPECT_NEAR(speed_of_sound_for(settings, plan_m, azimuth_deg(source, c.receiver)), c.c_m_s,
                    1e-9)
            << c.title;
    }
    settings.wind_given = false;
    // Without wind the speed is c0 whatever the distance and bearing.
    EXPECT_EQ(speed_of_sound_for(settings, 100.0, 90.0), 340.0);
}

TEST(GroundShare, FavourableShareFollowsTheWind) {
    struct Case {
        const char* title;
        std::string project_name;
        bool wind_given;
        double wind_direction_deg, bearing_deg;
        double share;
    };
    // cos 20° is expected where the wind and path bearings differ by 20° across north, 350°
    // against 10°.
    const double cos20 = std::cos(20.0 * std::acos(-1.0) / 180.0);
    const Case cases[] = {
        {"straight downwind", "", true, 90.0, 90.0, 1.0},
        {"60° off the wind", "", true, 150.0, 90.0, 1.0 / 3.0},
        {"60° off the other way", "", true, 30.0, 90.0, 1.0 / 3.0},
        {"45° off, before the ramp", "", true, 135.0, 90.0, std::sqrt(0.5)},
        {"across the wind", "", true, 180.0, 90.0, 0.0},
        {"upwind", "", true, 270.0, 90.0, 0.0},
        {"100° off", "", true, 190.0, 90.0, 0.0},
        {"folded over north, wind side", "", true, 350.0, 10.0, cos20},
        {"folded over north, path side", "", true, 10.0, 350.0, cos20},
        {"no wind", "", false, 90.0, 90.0, 0.0},
        {"ground test project", "talaj-cnossos-teszt", false, 0.0, 0.0, 0.3},
        {"warm test project", "szel-meleg-teszt", true, 90.0, 90.0, 0.3},
        {"tailwind test project", "szel-hatszel-teszt", true, 270.0, 90.0, 0.3},
        {"headwind test project", "szel-ellenszel-teszt", true, 90.0, 90.0, 0.3},
        {"names must match exactly", "Talaj-cnossos-teszt", true, 90.0, 90.0, 1.0},
    };
    // The share is 1 along the wind, the cosine of the offset at 20° and 45°, and 1/3 at 60°. It
    // is 0 from 90° on and without wind. The named test projects force 0.3, and their names are
    // matched case-sensitively.
    for (const Case& c : cases) {
        Model model;
        model.project_name = c.project_name;
        model.settings.wind_given = c.wind_given;
        model.settings.wind_direction = c.wind_direction_deg;
        model.settings.wind_speed = 3.0;
        prepare_attenuation_tables(model);
        EXPECT_NEAR(favourable_share(model, c.bearing_deg), c.share, 1e-12) << c.title;
    }
}

TEST(GroundTerm, BoundsOfTheGroundEffect) {
    struct Case {
        const char* title;
        double ground_factor;
        double zs_m, zr_m, dp_m, share;
        double km_db, tolerance;
    };
    // Hard ground at 100 m with both ends 1 m up: AH = -3 and
    // AF = AFmin = -3·(1 + 2·(1 - 60/100)) = -5.4.
    const double mixed_db =
        -10.0 * std::log10(0.5 * std::pow(10.0, 0.54) + 0.5 * std::pow(10.0, 0.3));
    // Half favourable mixes the two values in energy: -10·log10(0.5·10^0.54 + 0.5·10^0.3) ≈ -4.36
    // dB. At dp = 60 m the factor 1 - 60/dp is zero, so AFmin falls to -3. Negative heights count
    // as 0, and a zero plan distance gives 0.
    const Case cases[] = {
        {"hard ground, homogeneous", 0.0, 1.0, 1.0, 100.0, 0.0, -3.0, 1e-12},
        {"hard ground, favourable", 0.0, 1.0, 1.0, 100.0, 1.0, -5.4, 1e-12},
        {"hard ground, half favourable", 0.0, 1.0, 1.0, 100.0, 0.5, mixed_db, 1e-12},
        {"hard ground, short path", 0.0, 1.0, 1.0, 60.0, 1.0, -3.0, 1e-12},
        // Amin = -1.5 and AFmin = 3·Amin: nothing raises heights of zero.
        {"ends on the ground", 0.5, 0.0, 0.0, 100.0, 1.0, -4.5, 1e-12},
        {"ends below the ground count as on it", 0.5, -2.0, -1.0, 100.0, 1.0, -4.5, 1e-12},
        {"no plan distance", 0.5, 1.0, 1.0, 0.0, 0.3, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        const GroundPath path{c.zs_m, c.zr_m, c.dp_m, c.share};
        // w is taken at 500 Hz for the case's ground factor and passed on with 340 m/s.
        const double w = ground_w(500.0, c.ground_factor);
        EXPECT_NEAR(ground_km(w, 500.0, c.ground_factor, path, 340.0), c.km_db, c.tolerance)
            << c.title;
    }
}

TEST(VegetationTerm, LengthBeyondTwoHundredMetresCountsWithTheExponent) {
    struct Case {
        double length_m, exponent;
        double kn500_db, tolerance;
    };
    // With exponent 0.5, 300 m counts as 200 + 100^0.5 = 210 m, and 0.006·cbrt(500)·210 ≈ 10.0 dB.
    const Case cases[] = {
        {300.0, 0.5, 10.0, 0.005},  // counts as 210 m
        {0.0, 0.5, 0.0, 0.0},
        {300.0, 1.0, 0.006 * std::cbrt(500.0) * 300.0, 1e-9},  // exponent 1: no shortening
    };
    for (const Case& c : cases) {
        CalcSettings settings;
        settings.vegetation_exponent = c.exponent;
        EXPECT_NEAR(vegetation_kn500(settings, c.length_m), c.kn500_db, c.tolerance)
            << c.length_m << " m, exponent " << c.exponent;
    }
}

TEST(VegetationTerm, GrowsWithTheCubeRootOfFrequency) {
    struct Case {
        double f_hz, kn_db;
    };
    // Kn scales with cbrt(f/500): 4000 Hz gives 10·2 = 20 and 62.5 Hz gives 10·0.5 = 5.
    const Case cases[] = {
        {500.0, 10.0}, {4000.0, 20.0}, {62.5, 5.0}, {1000.0, 10.0 * std::cbrt(2.0)}};
    for (const Case& c : cases) {
        EXPECT_NEAR(vegetation_kn(10.0, c.f_hz), c.kn_db, 1e-12) << c.f_hz << " Hz";
    }
}

// An axis-aligned vegetation block in plan, with its height.
struct Block {
    double x_min, y_min, x_max, y_max, height_m;
};

// Builds vegetation blocks named N1, N2, … in order. When the level is non-zero it also adds one
// terrain plateau T over 50..150 at that level. Rings are closed by repeating the first corner,
// and prepare_obstacles then sets each block's terrain level and top.
Model model_with(const std::vector<Block>& blocks, double plateau_level_m = 0.0) {
    Model model;
    const auto ring = [](const Block& b) {
        return std::vector<Point>{{b.x_min, b.y_min}, {b.x_max, b.y_min}, {b.x_max, b.y_max},
                                  {b.x_min, b.y_max}, {b.x_min, b.y_min}};
    };
    if (plateau_level_m != 0.0) {
        Obstacle& plateau = model.obstacles.emplace_back();
        plateau.id = "T";
        plateau.is_terrain = true;
        plateau.terrain_level = plateau_level_m;
        plateau.corner_count = 4;
        plateau.corners = ring({50.0, 50.0, 150.0, 150.0, 0.0});
        model.settings.terrain_present = true;
    }
    for (const Block& b : blocks) {
        Obstacle& block = model.vegetation_blocks.emplace_back();
        block.id = "N" + std::to_string(model.vegetation_blocks.size());
        block.is_vegetation = true;
        block.height = b.height_m;
        block.corner_count = 4;
        block.corners = ring(b);
    }
    prepare_obstacles(model);
    return model;
}

TEST(VegetationGeometry, LengthOfAPathInsideBlocks) {
    struct Case {
        const char* title;
        std::vector<Block> blocks;
        double plateau_level_m;
        PathPoint a, b;
        double length_m;
    };
    // A 10 m square from 100 to 110 with a 10 m top.
    const Block block{100.0, 100.0, 110.0, 110.0, 10.0};
    // The climbing path is z = 0.75·s - 2.5 from x = 90: it enters the block
    // at 5 m height and leaves through the 10 m top at s = 16.667, so 6.667 m
    // of plan at a slope length of 1.25 per metre.
    const Case cases[] = {
        {"straight through, level", {block}, 0.0, {{95, 105}, 2.0}, {{115, 105}, 2.0}, 10.0},
        {"oblique in plan", {block}, 0.0, {{96, 102}, 2.0}, {{114, 108}, 2.0},
         10.0 * std::sqrt(10.0 / 9.0)},
        {"passing above the top", {block}, 0.0, {{95, 105}, 12.0}, {{115, 105}, 11.0}, 0.0},
        {"starting inside", {block}, 0.0, {{105, 105}, 2.0}, {{120, 105}, 2.0}, 5.0},
        {"both ends inside, rising", {block}, 0.0, {{102, 105}, 1.0}, {{108, 105}, 9.0}, 10.0},
        {"climbing out through the top", {block}, 0.0, {{90, 105}, -2.5}, {{120, 105}, 20.0},
         20.0 / 3.0 * 1.25},
        {"coming down through the top", {block}, 0.0, {{120, 105}, 20.0}, {{90, 105}, -2.5},
         20.0 / 3.0 * 1.25},
        {"block on a plateau", {block}, 50.0, {{95, 105}, 52.0}, {{115, 105}, 52.0}, 10.0},
        {"above a block on a plateau", {block}, 50.0, {{95, 105}, 62.0}, {{115, 105}, 62.0}, 0.0},
        {"one plan position", {block}, 0.0, {{105, 105}, 0.0}, {{105, 105}, 5.0}, 0.0},
        {"no vegetation", {}, 0.0, {{95, 105}, 2.0}, {{115, 105}, 2.0}, 0.0},
        // Entries of all blocks form one list of pairs: 100-105 and 110-120.
        {"overlapping blocks pair across", {block, {105.0, 100.0, 120.0, 110.0, 10.0}}, 0.0,
         {{95, 105}, 2.0}, {{125, 105}, 2.0}, 15.0},
        // At the shared edge the later block's entry goes first, so each pair
        // runs from a 10 m top to a 4 m top under a 6 m path: 10·4/(2 + 4) twice.
        {"blocks meeting at an edge", {block, {110.0, 100.0, 120.0, 110.0, 4.0}}, 0.0,
         {{95, 105}, 6.0}, {{125, 105}, 6.0}, 2.0 * 10.0 * 4.0 / 6.0},
    };
    // One scratch object is passed to every case in turn.
    VegetationScratch scratch;
    for (const Case& c : cases) {
        // Oblique: an 18 × 6 m plan path has 10/18 of its √360 m inside, which is 10·√(10/9). Both
        // ends inside and rising: √(6² + 8²) = 10. On the 50 m plateau the top is at 60, so a path
        // at 52 m lies inside and one at 62 m passes above.
        const Model model = model_with(c.blocks, c.plateau_level_m);
        EXPECT_NEAR(vegetation_length(model, c.a, c.b, scratch), c.length_m, 1e-9) << c.title;
    }
}

TEST(VegetationGeometry, WarmScratchListIsReused) {
    const Model model = model_with({{100.0, 100.0, 110.0, 110.0, 10.0}});
    VegetationScratch scratch;
    // Room for eight crossings is reserved before the first call. After three calls the storage
    // pointer is unchanged, so the list was refilled in place rather than reallocated.
    scratch.crossings.reserve(8);
    const VegetationCrossing* storage = scratch.crossings.data();
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(vegetation_length(model, {{95, 105}, 2.0}, {{115, 105}, 2.0}, scratch), 10.0,
                    1e-9);
    }
    EXPECT_EQ(scratch.crossings.data(), storage);
}

}  // namespace
}  // namespace velora

// The pieces of velora4-gis that decide something: the band levels from the
// command line and the band of a level, the coordinate system of a grid,
// and which receptors count as covered, which must be the grid run's own
// answer.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "gis/crs_choice.hpp"
#include "gis/dominant_sources.hpp"
#include "gis/eu_palette.hpp"
#include "gis/gis_site.hpp"
#include "gis/noise_bands.hpp"
#include "support/run_program.hpp"

namespace velora {
namespace {

using testing::TempDir;

TEST(GisBands, LevelsFromTheCommandLine) {
    struct Case {
        const char* text;
        std::optional<BandLevels> expected;
    };
    const Case cases[] = {
        {"30:90:5", BandLevels{30, 90, 5}},
        {"47,5:72,5:2,5", BandLevels{47.5, 72.5, 2.5}},
        {"47.5:72.5:2.5", BandLevels{47.5, 72.5, 2.5}},
        {"55:75:5", BandLevels{55, 75, 5}},
        {"90:30:5", std::nullopt},  // reversed
        {"30:30:5", std::nullopt},  // no band between
        {"30:90:0", std::nullopt},  // no step
        {"30:90:-5", std::nullopt},
        {"0:90:5", std::nullopt},  // nothing lies below 0 dB
        {"30:90", std::nullopt},
        {"30:90:5:1", std::nullopt},
        {"30:90:5x", std::nullopt},
        {"30:1000:1", std::nullopt},  // more than 200 bands
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<BandLevels> levels = parse_band_levels(c.text);
        ASSERT_EQ(levels.has_value(), c.expected.has_value()) << c.text;
        if (!levels) continue;
        EXPECT_EQ(levels->lowest_db, c.expected->lowest_db) << c.text;
        EXPECT_EQ(levels->highest_db, c.expected->highest_db) << c.text;
        EXPECT_EQ(levels->step_db, c.expected->step_db) << c.text;
    }
}

TEST(GisBands, EveryLevelInExactlyOneBand) {
    const BandLevels levels{30, 90, 5};
    const std::vector<NoiseBand> bands = noise_bands(levels);
    ASSERT_EQ(bands.size(), 14u);
    EXPECT_EQ(bands.front().label, "< 30 dB");
    EXPECT_EQ(bands[1].label, "30\u201335 dB");
    EXPECT_EQ(bands.back().label, "\u2265 90 dB");
    EXPECT_FALSE(bands.back().upper_db.has_value());
    struct Case {
        double level_db;
        double lower_db;
    };
    const Case cases[] = {{0.0, 0.0},   {29.999, 0.0},  {30.0, 30.0}, {34.999, 30.0},
                          {35.0, 35.0}, {89.999, 85.0}, {90.0, 90.0}, {140.0, 90.0}};
    for (const Case& c : cases) {
        const std::size_t i = band_index(levels, c.level_db);
        ASSERT_LT(i, bands.size()) << c.level_db;
        EXPECT_EQ(bands[i].lower_db, c.lower_db) << c.level_db;
        EXPECT_GE(c.level_db, bands[i].lower_db);
        if (bands[i].upper_db) {
            EXPECT_LT(c.level_db, *bands[i].upper_db);
        }
    }
}

TEST(GisBands, UnevenHighestLevelEndsAtTheLastWholeStep) {
    const BandLevels levels{47.5, 73.0, 2.5};
    const std::vector<NoiseBand> bands = noise_bands(levels);
    EXPECT_EQ(bands.back().label, "\u2265 72,5 dB");
    EXPECT_EQ(bands[1].label, "47,5\u201350 dB");
    EXPECT_EQ(bands[band_index(levels, 72.9)].lower_db, 72.5);
}

TEST(GisPalette, FiveDecibelClasses) {
    EXPECT_EQ(colour_hex(noise_colour(0.0)), "#d6efc2");
    EXPECT_EQ(colour_hex(noise_colour(34.9)), "#d6efc2");
    EXPECT_EQ(colour_hex(noise_colour(35.0)), "#8fd16f");
    EXPECT_EQ(colour_hex(noise_colour(55.0)), "#f47b20");
    EXPECT_EQ(colour_hex(noise_colour(84.9)), "#142a6b");
    EXPECT_EQ(colour_hex(noise_colour(85.0)), "#0a0f30");
    EXPECT_EQ(colour_hex(noise_colour(130.0)), "#0a0f30");
}

ReceptorGrid grid_at(double x, double y, std::uint64_t extent_m, double spacing_m) {
    ReceptorGrid grid;
    grid.x_extent = extent_m;
    grid.y_extent = extent_m;
    grid.dx = spacing_m;
    grid.dy = spacing_m;
    grid.columns = static_cast<std::uint64_t>(extent_m / spacing_m) + 1;
    grid.rows = grid.columns;
    grid.centre = {x, y};
    return grid;
}

TEST(GisCrs, NationalGridAsTheReaderTakesIt) {
    struct Case {
        const char* what;
        ReceptorGrid grid;
        double coord_factor;
        bool national_grid;
        double unit_m;
    };
    const Case cases[] = {
        {"EOV", grid_at(545200, 262200, 100, 5), 1.0, true, 1.0},
        {"local", grid_at(0, 0, 100, 5), 1.0, false, 1.0},
        {"EOV scaled to km", grid_at(545200, 262200, 100, 5), 0.001, false, 1000.0},
        {"a corner below 100 km", grid_at(545200, 100020, 100, 5), 1.0, false, 1.0},
        {"a corner beyond the EOV extents", grid_at(949990, 262200, 100, 5), 1.0, false, 1.0},
        {"axes swapped", grid_at(262200, 545200, 100, 5), 1.0, false, 1.0},
    };
    for (const Case& c : cases) {
        const CrsChoice choice = choose_crs(c.grid, c.coord_factor);
        EXPECT_EQ(choice.national_grid, c.national_grid) << c.what;
        EXPECT_DOUBLE_EQ(choice.unit_m, c.unit_m) << c.what;
        EXPECT_EQ(choice.warning.empty(), c.national_grid) << c.what;
    }
}

// Receptors at 4 m on a 2 m plateau stand at 6 m: inside the 10 m building,
// above the 3 m shed (top 5 m), and inside the 1 m shed off the plateau only
// when it were taller than 4 m, which it is not.
TEST(GisCoverage, TheGridRunsOwnRule) {
    TempDir dir;
    const std::string site =
        "ZPRN fedes\r\n"
        "ZPOF P1 0 0 2 95\r\n"
        "ZEPT MAGAS 10 4 -30 5 -10 5 -10 25 -30 25\r\n"
        "ZEPT SZIN 3 4 20 5 32 5 32 14 20 14\r\n"
        "ZEPT ALACSONY 1 4 -30 -25 -10 -25 -10 -10 -30 -10\r\n"
        "ZMBF mBf1 2 4 10 0 40 0 40 20 10 20\r\n"
        "ZEPT TORONY 5 4 15 -20 25 -20 25 -10 15 -10\r\n"
        "ZREC 100 60 5 5 4 0 0\r\n";
    dir.write("fedes.inp", site);
    const std::string input = (dir.path() / "fedes.inp").string();
    ASSERT_EQ(testing::run_program(VELORA4_PROGRAM, {input, "rech"}).exit_code, 0);

    std::ostringstream unheard;
    const GisSite gis = read_gis_site(input, unheard);
    std::istringstream dat(testing::read_file(dir.path() / "fedes.dat"));
    std::vector<std::uint8_t> zero_in_run;
    std::string line;
    while (std::getline(dat, line)) {
        if (line.size() <= 1) continue;
        zero_in_run.push_back(line.find("\t00000.000") != std::string::npos ? 1 : 0);
    }
    ASSERT_EQ(zero_in_run.size(), gis.covered.size());
    EXPECT_EQ(gis.covered, zero_in_run);
    std::size_t covered = 0;
    for (std::uint8_t flag : gis.covered) covered += flag;
    // MAGAS and TORONY only; the winding rule holds the receptors on two of
    // a ring's sides but not on the other two: 4 x 4 and 2 x 2.
    EXPECT_EQ(covered, 16u + 4u);
}

}  // namespace
}  // namespace velora

namespace velora {
namespace {

// The dominant source is the one that delivered most as the run had it:
// kept energies are at 100 %, so the entered ratio counts, and a source the
// run skipped counts for nothing.
TEST(GisDominantSource, AsTheRunHadIt) {
    StoreHeader header;
    header.sources = {{"A", SourceKind::point, 90.0, 100.0f, false},
                      {"B", SourceKind::line, 80.0, 25.0f, false},
                      {"C", SourceKind::point, 0.0, 0.0f, true}};
    struct Case {
        std::vector<double> energies;
        std::optional<std::size_t> leader;
        double share_pct;
    };
    const Case cases[] = {
        {{1.0, 2.0, 50.0}, 0, 200.0 / 3.0},   // B's 2 is 0,5 at 25 %; C was skipped
        {{1.0, 8.0, 0.0}, 1, 200.0 / 3.0},    // B's 8 is 2 at 25 %
        {{0.0, 0.0, 9.0}, std::nullopt, 0.0},  // only the skipped source reaches it
        {{3.0, 12.0, 0.0}, 0, 50.0},           // a tie goes to the first entered
    };
    for (const Case& c : cases) {
        ReceiverRecord record{{0.0}, c.energies};
        const std::optional<DominantSource> dominant = dominant_source(header, record);
        ASSERT_EQ(dominant.has_value(), c.leader.has_value());
        if (!dominant) continue;
        EXPECT_EQ(dominant->source, *c.leader);
        EXPECT_NEAR(dominant->share_pct, c.share_pct, 1e-9);
    }
}

}  // namespace
}  // namespace velora

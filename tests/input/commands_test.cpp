// What the commands store in the model and echo.
#include <gtest/gtest.h>

#include <cmath>

#include "common/windows1250.hpp"
#include "support/read_input.hpp"

namespace velora {
namespace {

using testing::read_input_text;
using testing::repeat;
using testing::to_windows1250;

// Added to vip-mode inputs so that they pass the readiness check; without an observation point the
// run stops with exit 1.
const std::string observation = "ZVIP V1 10 10 4\n";

// The echo is in Windows-1250, so the expected line is converted, and the trailing newline makes
// it match up to the end of a line.
bool echo_has(const testing::ReadInput& read, const std::string& utf8_line) {
    return read.echo.find(to_windows1250(utf8_line) + "\n") != std::string::npos;
}

TEST(SourceCommands, PointSourceWithSpectrumAndRatio) {
    // "TA" takes 31 band values; 31 equal bands of 70 dB add up to 70 + 10·log10(31) ≈ 84.9 dB, a
    // spectrum turns on band_mode for the whole model, and the 50 after it is the operating ratio.
    const auto read = read_input_text("ZPOF P1 0 0 1 TA" + repeat("70", 31) + " 50\n" + observation);
    ASSERT_EQ(read.error, "");
    const Source& source = read.model.sources.at(0);
    EXPECT_TRUE(source.has_bands);
    EXPECT_TRUE(read.model.settings.band_mode);
    EXPECT_EQ(source.operating_ratio, 50.0f);
    EXPECT_NEAR(source.lw, 70 + 10 * std::log10(31.0), 1e-9);
    EXPECT_TRUE(echo_has(read, "ZPOF -> #1 P1 -> OK"));
}

TEST(SourceCommands, DirectivityPairsAndDuplicateIds) {
    // A second P1 is accepted and ZPFI attaches to the first; pair angles are turned by the 90
    // given (0 → 90, 180 → 270), and a trailing ";" adds no pair.
    const auto read = read_input_text(
        "ZPOF P1 0 0 1 90\nZPOF P1 5 5 1 80\nZPFI P1 90 0:0;180:-10;\n" + observation);
    ASSERT_EQ(read.error, "");
    const Source& first = read.model.sources.at(0);
    ASSERT_EQ(first.directivity_pairs.size(), 2u);
    EXPECT_EQ(first.directivity_pairs[0].degree, 90);
    EXPECT_EQ(first.directivity_pairs[0].deviation_db, 0.0);
    EXPECT_EQ(first.directivity_pairs[1].degree, 270);
    EXPECT_EQ(first.directivity_pairs[1].deviation_db, -10.0);
    EXPECT_TRUE(first.has_directivity);
    EXPECT_FALSE(read.model.sources.at(1).has_directivity);
    EXPECT_TRUE(echo_has(read, "ZPFI -> #(P1) -> OK"));

    // A later ZPFI replaces the earlier pairs: -30 + 10 = -20 is stored as 340, and the word after
    // the pairs is ignored.
    const auto replaced = read_input_text(
        "ZPOF P1 0 0 1 90\nZPFI P1 90 0:0;180:-10\nZPFI P1 -30 10:-3 extra\n" + observation);
    ASSERT_EQ(replaced.error, "");
    ASSERT_EQ(replaced.model.sources[0].directivity_pairs.size(), 1u);
    EXPECT_EQ(replaced.model.sources[0].directivity_pairs[0].degree, 340);
    EXPECT_EQ(replaced.model.sources[0].orientation, -30.0);
}

TEST(SourceCommands, OldLineSourcesAreConverted) {
    // A decimal comma is read like a point; the conversion sets element size 1, ratio 100 and the
    // multi-reflection value from the last number, and the echo line ends in "kerülnek!  OK".
    for (const char* distance : {"25", "25,0"}) {
        const auto read = read_input_text(std::string("ZVOF R1 0 0 10 0 1 80 ") + distance + " 3\n" +
                                          observation);
        ASSERT_EQ(read.error, "") << distance;
        const Source& line = read.model.sources.at(0);
        EXPECT_NEAR(line.lw, 80 + 18.95, 0.005);
        EXPECT_EQ(line.multi_reflection, 3.0);
        EXPECT_EQ(line.operating_ratio, 100.0f);
        EXPECT_EQ(line.element_size, 1.0);
        EXPECT_NE(read.echo.find(to_windows1250("kerülnek!  OK\n")), std::string::npos);
    }
    // With a 7.5 distance the first band is raised by about 13.72 dB instead.
    const auto near = read_input_text("ZVOF R1 0 0 10 0 1 TA" + repeat("60", 31) + " 7.5 2\n" + observation);
    ASSERT_EQ(near.error, "");
    EXPECT_NEAR(near.model.sources[0].band_lw[0], 60 + 13.72, 0.005);
    // "2 40" reads as multi-reflection 2 and ratio 40, with no conversion.
    const auto current = read_input_text("ZVOF R1 0 0 10 0 1 80 2 40\n" + observation);
    EXPECT_EQ(current.model.sources[0].multi_reflection, 2.0);
    EXPECT_EQ(current.model.sources[0].operating_ratio, 40.0f);
}

TEST(SourceCommands, AreaFacadeAndBarrier) {
    // ZVFF without a cell size gets element size 0; the ZFFF "OZ" and ZGFF "OA" nine-value lists
    // are each stored as 31 entries, a facade reduction list does not mark the source as banded,
    // and ZGFF links the wall to F1 and ignores the word after it.
    const auto read = read_input_text(
        "ZVFF A1 3 0 0 10 0 10 10 0 90\n"
        "ZEPT E1 10 4 0 0 10 0 10 10 0 10\n"
        "ZFFF F1 E1 2 1 2 2,5 3 85 OZ" + repeat("30", 9) + "\n"
        "ZFAL W1 0 0 10 0 3 0\n"
        "ZGFF W1 OA" + repeat("25", 9) + " F1 ignored\n" + observation);
    ASSERT_EQ(read.error, "");
    const Model& model = read.model;
    EXPECT_EQ(model.sources[0].element_size, 0.0);
    EXPECT_EQ(model.sources[0].corner_count, 3u);
    const Source& facade = model.sources[1];
    EXPECT_EQ(facade.building_side, 2u);
    EXPECT_EQ(facade.facade_width, 2.5);
    EXPECT_FALSE(facade.has_bands);
    EXPECT_EQ(facade.band_reduction.size(), 31u);
    const Obstacle& wall = model.obstacles[1];
    EXPECT_EQ(wall.reduction, 25.0);
    EXPECT_EQ(wall.band_reduction.size(), 31u);
    EXPECT_EQ(wall.load_source_id, "F1");
    EXPECT_TRUE(model.settings.barrier_loads);
    EXPECT_TRUE(echo_has(read, "ZGFF -> #2 F1 -> OK"));
}

TEST(ObstacleCommands, WallsBuildingsAndTerrain) {
    // Repeated W1 and E1 are stored as obstacles and echoed as already existing, while the index
    // keeps the first ones; an "mBf" prefix makes a terrain object with its number as the level
    // and height 0, but "MBF" does not, and ZNOV and ZVIF go to their own lists, leaving 9
    // obstacles.
    const auto read = read_input_text(
        "ZEPT E1 10 3 0 0 10 0 10 10\n"
        "ZFAL W1 0 0 10 0 2-5 3 W1\n"
        "ZFAL W2 10 0 10 10 4 0 E1\n"
        "ZFAL W3 10 10 0 10 4 0 W1\n"
        "ZFAL W1 0 0 1 1 4 0\n"
        "ZEPT E1 12 3 0 0 10 0 10 10\n"
        "ZEPT mBf12 120 3 0 0 10 0 10 10\n"
        "ZEPT MBF12 12 3 0 0 10 0 10 10\n"
        "ZMBF T1 118 3 0 0 10 0 10 10\n"
        "ZNOV N1 8 3 0 0 10 0 10 10\n"
        "ZVIF V1 0 2 3 0 0 10 0 10 10\n" + observation);
    ASSERT_EQ(read.error, "");
    const Model& model = read.model;
    const Obstacle& wall = model.obstacles[1];
    EXPECT_TRUE(wall.has_lower_height);
    EXPECT_EQ(wall.lower_height, 2.0);
    EXPECT_EQ(wall.height, 5.0);
    ASSERT_EQ(wall.corners.size(), 3u);
    EXPECT_EQ(wall.corners[2].x, wall.corners[0].x);
    // W2 names E1 as its link, so E1 maps to wall index 2.
    EXPECT_EQ(model.wall_links.find("W1"), 1u);  // the first wall naming W1 keeps it
    EXPECT_EQ(model.wall_links.find("E1"), 2u);
    EXPECT_EQ(model.obstacle_index.find("W1"), 1u);
    EXPECT_EQ(model.obstacle_index.find("E1"), 0u);
    EXPECT_TRUE(model.obstacles[6].is_terrain);
    EXPECT_EQ(model.obstacles[6].terrain_level, 120.0);
    EXPECT_EQ(model.obstacles[6].height, 0.0);
    EXPECT_FALSE(model.obstacles[7].is_terrain);
    EXPECT_TRUE(model.obstacles[8].is_terrain);
    EXPECT_TRUE(model.settings.terrain_present);
    EXPECT_EQ(model.vegetation_blocks.size(), 1u);
    EXPECT_EQ(model.reflectors.at(0).absorption, 2.0);
    EXPECT_TRUE(echo_has(read, "ZFAL -> #5 W1 -> Ilyen nevű fal már létezik!"));
    EXPECT_TRUE(echo_has(read, "ZEPT -> #6 E1 -> Ilyen nevű épület már létezik!"));
    EXPECT_TRUE(echo_has(read, "ZEPT -> #7 mBf12 -> OK"));
    EXPECT_TRUE(echo_has(read, "Falak/épületek/tereptárgyak száma: 9"));
}

TEST(ReceiverCommands, GridSizeAndOnlyTheFirstGrid) {
    // Columns come from the first extent and spacing, rows from the second; 100 m at 10 m gives 11
    // points counting both ends, and 100 m at 40 m still gives 4 rows, so uneven spacings are not
    // simply truncated.
    const std::vector<std::tuple<std::string, std::uint64_t, std::uint64_t>> cases = {
        {"ZREC 100 100 10 10 1.5", 11, 11},
        {"ZREC 100 100 30 40 1.5", 4, 4},
        {"ZREC 100 50 0,5 50 0", 201, 2},
    };
    for (const auto& [line, columns, rows] : cases) {
        // The second ZREC, even with unreadable values, is skipped without an error or a second
        // echo.
        const auto read = read_input_text("ZPOF P1 0 0 1 90\n" + line + "\nZREC x y\n", RunMode::rech);
        ASSERT_EQ(read.error, "") << line;
        EXPECT_EQ(read.model.grid.columns, columns) << line;
        EXPECT_EQ(read.model.grid.rows, rows) << line;
        EXPECT_EQ(read.model.grid.receptor_count, columns * rows) << line;
        EXPECT_FALSE(read.model.grid.centre_given);
        EXPECT_EQ(read.echo.find("ZREC -> OK\nZREC"), std::string::npos);
    }
    const auto centred = read_input_text("ZPOF P1 0 0 1 90\nZREC 100 100 10 10 4 650000 240000\n",
                                         RunMode::rech);
    EXPECT_TRUE(centred.model.grid.centre_given);
    EXPECT_EQ(centred.model.grid.centre.x, 650000.0);

    // Rows 3 to 5 are 3 rows of 11 columns, so 33 receptors; a row range also silences the echo.
    const auto rows_run = read_input_text("ZPOF P1 0 0 1 90\nZREC 100 100 10 10 4\n", RunMode::rech,
                                          {}, "3-5");
    EXPECT_EQ(rows_run.model.grid.receptor_count, 33u);
    EXPECT_EQ(rows_run.echo, "");  // a row-limited run is quiet

    // 999999 m at 1e-300 m overflows the count, which stops at UINT64_MAX without an error.
    const auto tiny_spacing = read_input_text("ZPOF P1 0 0 1 90\nZREC 999999 999999 1e-300 1e-300 0\n",
                                              RunMode::rech);
    EXPECT_EQ(tiny_spacing.error, "");
    EXPECT_EQ(tiny_spacing.model.grid.receptor_count, UINT64_MAX);
}

TEST(SettingCommands, SwitchesValuesAndEcho) {
    // Only the first ZPRN word becomes the project name, kept in Windows-1250, and the rest is
    // echoed as surplus; "ZTAM nem" clears wind_given but leaves the ground correction from the
    // earlier "ZTAM igen 0.5".
    const auto read = read_input_text(
        "ZPRN Győr ipartelep\nZPOF P1 0 0 1 90\n" + observation +
        "ZTAM igen 0.5\nZTAM nem\nZLEV igen\nZCSV igen\nZKRV 0,001\nZMIK 30\nZFRT 2000\nZNDK 0.7\n");
    ASSERT_EQ(read.error, "");
    const CalcSettings& settings = read.model.settings;
    EXPECT_EQ(read.model.project_name, "Gy\xF5r");
    EXPECT_TRUE(settings.ground_correction);
    EXPECT_EQ(settings.ground_factor, 0.5);
    EXPECT_FALSE(settings.wind_given);
    EXPECT_TRUE(settings.air_absorption);
    EXPECT_FALSE(settings.air_params_given);
    // ZLEV without values keeps the built-in temperature and leaves air_params_given false.
    EXPECT_EQ(settings.temperature, 10.08142);
    EXPECT_TRUE(settings.csv_detail);
    EXPECT_EQ(settings.coord_factor, 0.001);
    EXPECT_EQ(settings.save_interval, 30);
    EXPECT_EQ(settings.calc_radius, 2000.0);
    EXPECT_EQ(settings.vegetation_exponent, 0.7);
    for (const char* line : {"ZPRN -> OK  (felesleges adatok: ipartelep)", "ZTAM -> igen", "ZTAM -> nem",
                             "ZLEV -> igen", "ZCSV -> igen", "ZMIK -> OK: 30 perc", "ZFRT -> OK"}) {
        EXPECT_TRUE(echo_has(read, line)) << line;
    }

    // In a grid run ZCSV is neither applied nor echoed; ZLEV with values sets the temperature to
    // 20, and a ZTAM with a direction and speed sets wind_given and a speed of 3.
    const auto grid_run = read_input_text("ZPOF P1 0 0 1 90\nZREC 10 10 1 1 1\nZCSV igen\n"
                                          "ZLEV igen 20 50 1000\nZTAM igen 0.2 90 3\n", RunMode::rech);
    EXPECT_FALSE(grid_run.model.settings.csv_detail);
    EXPECT_EQ(grid_run.echo.find("ZCSV"), std::string::npos);
    EXPECT_TRUE(grid_run.model.settings.air_params_given);
    EXPECT_EQ(grid_run.model.settings.temperature, 20.0);
    EXPECT_TRUE(grid_run.model.settings.wind_given);
    EXPECT_EQ(grid_run.model.settings.wind_speed, 3.0);
}

TEST(FileCommands, IncludedFilesJoinTheModel) {
    // The third argument is the content of inc.inp, which includes itself; the building is still
    // added only once.
    const auto read = read_input_text("ZPOF P1 0 0 1 90\nZINC inc.inp\n" + observation, RunMode::vip,
                                      "ZINC inc.inp\nZEPT E1 10 3 0 0 10 0 10 10\nZPFI P1 45 0:0\n");
    ASSERT_EQ(read.error, "");
    EXPECT_EQ(read.model.obstacles.size(), 1u);
    EXPECT_TRUE(read.model.sources[0].has_directivity);
    EXPECT_TRUE(echo_has(read, "ZINC -> inc.inp"));
    EXPECT_TRUE(echo_has(read, "inc.inp FÁJL FELDOLGOZÁSA"));
    EXPECT_EQ(read.echo.find("ZINC -> inc.inp\ninc.inp FÁJL FELDOLGOZÁSA\n-----------------------------------------\nZINC"),
              std::string::npos);

    // Editing an included file changes the hash, so no backup of the old
    // buildings is resumed.
    const auto edited = read_input_text("ZPOF P1 0 0 1 90\nZINC inc.inp\n" + observation, RunMode::vip,
                                        "ZINC inc.inp\nZEPT E1 11 3 0 0 10 0 10 10\nZPFI P1 45 0:0\n");
    // Raising E1 from 10 to 11 in the included file changes the hash.
    EXPECT_NE(edited.model.input_hash, read.model.input_hash);
    // A comment in place of the nested ZINC line keeps the hash equal, so neither line changes
    // what is hashed.
    const auto same = read_input_text("ZPOF P1 0 0 1 90\nZINC inc.inp\n" + observation, RunMode::vip,
                                      "# megjegyzés\nZEPT E1 10 3 0 0 10 0 10 10\nZPFI P1 45 0:0\n");
    EXPECT_EQ(same.model.input_hash, read.model.input_hash);
}

TEST(ReadinessCheck, MissingBasicData) {
    // vip mode without an observation point and rech mode without a grid both exit with 1 and name
    // what is missing; a complete input exits with 0.
    const auto no_points = read_input_text("ZPOF P1 0 0 1 90\n");
    EXPECT_EQ(no_points.exit_code, 1);
    EXPECT_TRUE(echo_has(no_points, "Hiányzik alapadat a zajszámításhoz:  vizsgálati pont!\n"));
    const auto no_grid = read_input_text("ZPOF P1 0 0 1 90\n" + observation, RunMode::rech);
    EXPECT_EQ(no_grid.exit_code, 1);
    EXPECT_TRUE(echo_has(no_grid, "Hiányzik alapadat a zajszámításhoz:  receptorháló!\n"));
    const auto ready = read_input_text("ZPOF P1 0 0 1 90\n" + observation);
    EXPECT_EQ(ready.exit_code, 0);
    EXPECT_TRUE(echo_has(ready, "Viszgálati pont zajszámításhoz minden adat rendelkezésre áll. OK"));
}

}  // namespace
}  // namespace velora

/*
 * Checks reading a grid run's pair of results. The .dat holds one tab-separated "x, y, level" line
 * per receptor with CR LF ends and a blank line after each row. The .mxc holds five numeric lines.
 * check_grid_result works on contents already in memory and sorts problems into GridFileFault
 * values: none, cut, foreign or unpaired. read_grid_result and read_grid_levels_file take the same
 * contents from disk. The Grid helpers write a well-formed pair, and each case spoils one part of
 * it.
 */
#include "common/grid_result_file.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "common/windows1250.hpp"
#include "support/run_program.hpp"

namespace velora {
namespace {

using namespace literals;

// A grid as the grid run lays it out: `columns` by `rows` receptors from
// (x_min, y_max) westwards and southwards, in the input's coordinates.
struct Grid {
    double x_min = 1000.0;
    double y_max = 2000.0;
    double step = 10.0;
    int columns = 4;
    int rows = 3;
    // Scales only the .dat coordinates; the .mxc keeps the unscaled bounds. With 0.001, the .dat
    // says 545.00 where the .mxc says 545000.
    double factor = 1.0;
    double level_offset_db = 0.0;  // another run's levels
};

double level_at(const Grid& grid, int row, int column) {
    // The highest level is at row 0, column 3: 50 + 6 + 0.0631 = 56.0631, printed as 56.063. Row
    // 1, column 0 gives 49.063.
    return 50.0 + 2.0 * column - row + grid.level_offset_db + 0.0631;
}

std::string dat_of(const Grid& grid) {
    std::string bytes;
    char line[128];
    for (int r = 0; r < grid.rows; ++r) {
        for (int c = 0; c < grid.columns; ++c) {
            // The level is zero-padded to nine characters, such as 00050.063; the cases show that
            // an unpadded level or lone LF ends make a line foreign.
            std::snprintf(line, sizeof line, "%.2f\t%.2f\t%09.3f\r\n",
                          grid.factor * (grid.x_min + c * grid.step),
                          grid.factor * (grid.y_max - r * grid.step), level_at(grid, r, c));
            bytes += line;
        }
        bytes += "\r\n";
    }
    return bytes;
}

std::string mxc_of(const Grid& grid) {
    double max_db = 0.0;
    for (int r = 0; r < grid.rows; ++r) {
        for (int c = 0; c < grid.columns; ++c) max_db = std::max(max_db, level_at(grid, r, c));
    }
    char text[256];
    // The five lines are the highest level, then x min, x max, y min and y max, with y min = y_max
    // − (rows − 1)·step.
    std::snprintf(text, sizeof text, "%.3f\r\n%.3f\r\n%.3f\r\n%.3f\r\n%.3f\r\n", max_db, grid.x_min,
                  grid.x_min + (grid.columns - 1) * grid.step,
                  grid.y_max - (grid.rows - 1) * grid.step, grid.y_max);
    return text;
}

// The first `lines` lines of a text (each with its CR LF).
std::string first_lines(const std::string& text, int lines) {
    std::size_t at = 0;
    // Each pass moves past the next CR LF; every caller asks for no more lines than the text
    // holds.
    for (int i = 0; i < lines; ++i) at = text.find("\r\n", at) + 2;
    return text.substr(0, at);
}

// Capture-less lambdas convert to this function pointer; each one changes a default Grid.
Grid with(void (*change)(Grid&)) {
    Grid grid;
    change(grid);
    return grid;
}

TEST(GridResultFile, ReadsAPairAndRefusesWhatDoesNotBelongTogether) {
    const Grid plain;
    const std::string dat = dat_of(plain);
    const std::string mxc = mxc_of(plain);
    const Grid eov = with([](Grid& g) { g.x_min = 545000.0, g.y_max = 262380.0, g.factor = 0.001; });
    const Grid one_row = with([](Grid& g) { g.rows = 1; });
    const Grid one_column = with([](Grid& g) { g.columns = 1; });
    const Grid louder = with([](Grid& g) { g.level_offset_db = 1.0; });
    const Grid moved = with([](Grid& g) { g.x_min += 10.0; });
    const Grid two_rows = with([](Grid& g) { g.rows = 2; });

    struct Case {
        const char* what;
        std::string dat;
        std::string mxc;
        GridFileFault fault;
        std::string_view message;  // a part of the message
    };
    const std::vector<Case> cases = {
        {"a whole grid", dat, mxc, GridFileFault::none, ""},
        {"one row", dat_of(one_row), mxc_of(one_row), GridFileFault::none, ""},
        {"one column", dat_of(one_column), mxc_of(one_column), GridFileFault::none, ""},
        {"one receptor", dat_of(with([](Grid& g) { g.rows = 1, g.columns = 1; })),
         mxc_of(with([](Grid& g) { g.rows = 1, g.columns = 1; })), GridFileFault::none, ""},
        {"a coordinate factor", dat_of(eov), mxc_of(eov), GridFileFault::none, ""},
        {"cut at the end of a row", first_lines(dat, 10), mxc, GridFileFault::unpaired,
         "A(z) 'PROJEKT.dat' és a(z) 'PROJEKT.mxc' nem egy futás eredménye: a háló határai eltérnek, "
         "a(z) 'PROJEKT.dat' csonka vagy egy másik futásé. Futtassa újra a receptorháló számítást (rech)!"_w},
        {"cut at the end of a row of one column", first_lines(dat_of(one_column), 4),
         mxc_of(one_column), GridFileFault::unpaired, "határai eltérnek"_w},
        {"cut to one row", first_lines(dat, 5), mxc, GridFileFault::unpaired, "határai eltérnek"_w},
        {"cut at the end of a row, scaled", first_lines(dat_of(eov), 10), mxc_of(eov),
         GridFileFault::unpaired, "határai eltérnek"_w},
        {"cut at the end of a line inside a row", first_lines(dat, 7), mxc, GridFileFault::cut,
         "A(z) 'PROJEKT.dat' eredményfájl csonka: a(z) 7. sornál véget ér, a számítás nem "
         "fejeződött be. Futtassa újra a receptorháló számítást (rech)!"_w},
        {"cut inside a line", dat.substr(0, dat.size() - 20), mxc, GridFileFault::cut,
         "a(z) 14. sornál véget ér"_w},
        {"last row not closed", dat.substr(0, dat.size() - 2), mxc, GridFileFault::cut,
         "a(z) 14. sornál véget ér"_w},
        {"a line with garbage", first_lines(dat, 4) + "1030.00\t2000.00\t0005x.000\r\n" +
                                    dat.substr(first_lines(dat, 5).size()),
         mxc, GridFileFault::foreign,
         "A(z) 'PROJEKT.dat' nem receptorháló-eredmény: a(z) 5. sor nem „x, y, szint” hármas."_w},
        {"a level not padded", "1000.00\t2000.00\t50.000\r\n\r\n", mxc, GridFileFault::foreign,
         "a(z) 1. sor nem"_w},
        {"line ends of LF alone", "1000.00\t2000.00\t00050.000\n\n", mxc, GridFileFault::foreign,
         "a(z) 1. sor nem"_w},
        {"a short row inside", first_lines(dat, 8) + dat.substr(first_lines(dat, 9).size()), mxc,
         GridFileFault::foreign, "a háló 2. sora 3 pontból áll, az első 4 pontból"_w},
        {"a receptor off its column", dat_of(plain).replace(dat.find("1010.00\t1990.00"), 7, "1011.00"),
         mxc, GridFileFault::foreign, "a pontok nem szabályos hálót adnak (2. sor, 2. pont)"_w},
        {"another run's levels", dat_of(louder), mxc, GridFileFault::unpaired,
         "a legnagyobb szint a(z) 'PROJEKT.mxc' szerint 56.063 dB, a(z) 'PROJEKT.dat' szerint "
         "57.063 dB"_w},
        {"another grid", dat_of(moved), mxc, GridFileFault::unpaired, "határai eltérnek"_w},
        {"a grid of more rows", dat_of(with([](Grid& g) { g.rows = 4; })), mxc,
         GridFileFault::unpaired, "határai eltérnek"_w},
        {"a .mxc of more rows", dat_of(two_rows), mxc, GridFileFault::unpaired, "határai"_w},
        {"an empty .dat", "", mxc, GridFileFault::cut, "csonka: a fájl üres"_w},
        {"a .mxc of four lines", dat, first_lines(mxc, 4), GridFileFault::foreign,
         "A(z) 'PROJEKT.mxc' nem receptorháló-eredmény: nem öt sorból áll."_w},
        {"a .mxc with a word", dat, "max\r\n" + mxc.substr(mxc.find('\n') + 1), GridFileFault::foreign,
         "'PROJEKT.mxc' nem receptorháló-eredmény: a(z) 1. sora nem szám"_w},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The paths are used only for names in the messages, which show just 'PROJEKT.dat', not
        // the folder.
        const GridFileRead read = check_grid_result(c.dat, c.mxc, "dir/PROJEKT.dat", "dir/PROJEKT.mxc");
        EXPECT_EQ(read.fault, c.fault);
        // An empty expected part matches any message, since find("") returns 0.
        EXPECT_NE(read.message().find(c.message), std::string::npos) << read.message();
        EXPECT_EQ(read.ok(), read.message().empty());
    }
}

TEST(GridResultFile, GivesTheLayoutAndTheLevels) {
    const Grid eov = with([](Grid& g) { g.x_min = 545000.0, g.y_max = 262380.0, g.factor = 0.001; });
    const GridFileRead read = check_grid_result(dat_of(eov), mxc_of(eov), "a.dat", "a.mxc");
    ASSERT_TRUE(read.ok()) << read.message();
    EXPECT_EQ(read.levels.content, dat_of(eov));
    EXPECT_EQ(read.levels.columns, 4u);
    EXPECT_EQ(read.levels.rows, 3u);
    EXPECT_DOUBLE_EQ(read.levels.x_first, 545.0);
    EXPECT_DOUBLE_EQ(read.levels.x_last, 545.03);
    EXPECT_DOUBLE_EQ(read.levels.y_first, 262.38);
    EXPECT_DOUBLE_EQ(read.levels.y_last, 262.36);
    ASSERT_EQ(read.levels.levels_db.size(), 12u);
    // Levels run row by row, so index 4 is the second row's first receptor, 50 − 1 + 0.0631.
    EXPECT_DOUBLE_EQ(read.levels.levels_db[4], 49.063);  // the second row's first
    EXPECT_DOUBLE_EQ(read.levels.max_level_db, 56.063);
    EXPECT_DOUBLE_EQ(read.extents.x_max, 545030.0);
}

TEST(GridResultFile, AGridRunsOwnPairReadsBack) {
    // The engine's pair of a scaled grid: its .dat coordinates round a
    // 1 m step to nothing.
    const std::string folder = VELORA_GOLDEN "/grid/";
    const GridFileRead read = read_grid_result(folder + "small.dat", folder + "small.mxc");
    EXPECT_TRUE(read.ok()) << read.message();
}

TEST(GridResultFile, ABandIsReadAloneAndMissingFilesAreNamed) {
    const velora::testing::TempDir dir;
    const Grid plain;
    const std::string band = (dir.path() / "PROJEKT_3-4.dat").string();
    dir.write("PROJEKT_3-4.dat", dat_of(with([](Grid& g) { g.rows = 2; })));
    // A band file is read without any .mxc, and its two rows come back as rows.
    const GridFileRead alone = read_grid_levels_file(band);
    EXPECT_TRUE(alone.ok()) << alone.message();
    EXPECT_EQ(alone.levels.rows, 2u);

    dir.write("PROJEKT_5-5.dat", first_lines(dat_of(plain), 3));
    const GridFileRead cut = read_grid_levels_file((dir.path() / "PROJEKT_5-5.dat").string());
    // short_problem gives the fault without the file name and the rerun advice; three lines stop
    // inside the first row.
    EXPECT_EQ(cut.short_problem(), "csonka: a(z) 3. sornál véget ér"_w);

    const std::string dat = (dir.path() / "PROJEKT.dat").string();
    const std::string mxc = (dir.path() / "PROJEKT.mxc").string();
    // With neither file present, the .dat is named first; once it exists, the missing .mxc is
    // named.
    EXPECT_EQ(read_grid_result(dat, mxc).message(),
              "Nincs meg a(z) 'PROJEKT.dat' eredményfájl: előbb futtassa a receptorháló számítást (rech)!"_w);
    dir.write("PROJEKT.dat", dat_of(plain));
    EXPECT_EQ(read_grid_result(dat, mxc).message(),
              "Nincs meg a(z) 'PROJEKT.mxc' eredményfájl: előbb futtassa a receptorháló számítást (rech)!"_w);
    // A .dat that is bad itself is the one to mend first.
    dir.write("PROJEKT.dat", "");
    EXPECT_EQ(read_grid_result(dat, mxc).fault, GridFileFault::cut);
    dir.write("PROJEKT.mxc", mxc_of(plain));
    dir.write("PROJEKT.dat", dat_of(plain));
    EXPECT_TRUE(read_grid_result(dat, mxc).ok());
}

}  // namespace
}  // namespace velora

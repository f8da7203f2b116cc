// The draft's refinement rule: where the coarse lines fall (the last short
// row and column included), which cells must be computed exactly, and that
// what is left is filled in smoothly and without seams between cells.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "draft/cell_content.hpp"
#include "draft/refinement.hpp"

namespace velora {
namespace {

TEST(DraftCoarseLines, EveryStepAndTheLastLine) {
    struct Case {
        std::uint64_t count;
        std::uint64_t step;
        std::vector<std::uint64_t> lines;
    };
    const std::vector<Case> cases = {
        {9, 4, {0, 4, 8}},           // the last line falls on a step
        {10, 4, {0, 4, 8, 9}},       // a last cell one receptor wide
        {11, 4, {0, 4, 8, 10}},      // and two wide
        {3, 4, {0, 2}},              // shorter than a step: one cell
        {1, 4, {0}},                 // a single line: one cell, the line itself
        {0, 4, {}},
        {4, 1, {0, 1, 2, 3}},        // step 1: every receptor exact
    };
    for (const Case& c : cases) {
        EXPECT_EQ(coarse_lines(c.count, c.step), c.lines) << c.count << " by " << c.step;
    }
}

TEST(DraftCellRule, ExactWhenCornersDisagreeOrLackALevelOrTheCellHoldsSomething) {
    struct Case {
        std::string what;
        std::array<double, 4> level_db;
        std::array<bool, 4> has_level;
        bool holds;
        bool exact;
    };
    const std::array<bool, 4> all{true, true, true, true};
    const std::vector<Case> cases = {
        {"smooth field", {50.0, 50.4, 50.9, 50.2}, all, false, false},
        {"difference exactly the threshold", {50.0, 51.0, 50.5, 50.5}, all, false, false},
        {"difference over the threshold", {50.0, 51.01, 50.5, 50.5}, all, false, true},
        {"the spread counts, not neighbours", {50.0, 50.6, 50.6, 51.2}, all, false, true},
        {"a covered corner", {50.0, 50.0, 0.0, 50.0}, {true, true, false, true}, false, true},
        {"an obstacle or source in the cell", {50.0, 50.0, 50.0, 50.0}, all, true, true},
    };
    for (const Case& c : cases) {
        CellCorners corners;
        corners.level_db = c.level_db;
        corners.has_level = c.has_level;
        EXPECT_EQ(cell_needs_exact(corners, 1.0, c.holds), c.exact) << c.what;
    }
}

TEST(DraftInterpolation, CornersExactlyAndALinearEnergyFieldReproduced) {
    // Energy a + b·x + c·y is bilinear, so the interpolation gives it back.
    const auto field = [](double x, double y) { return 1e6 + 3e5 * x - 2e5 * y; };
    const std::array<double, 4> corners{field(0, 0), field(1, 0), field(0, 1), field(1, 1)};
    EXPECT_EQ(interpolate_energy(corners, 0.0, 0.0), corners[0]);
    EXPECT_EQ(interpolate_energy(corners, 1.0, 0.0), corners[1]);
    EXPECT_EQ(interpolate_energy(corners, 0.0, 1.0), corners[2]);
    EXPECT_EQ(interpolate_energy(corners, 1.0, 1.0), corners[3]);
    for (const double x : {0.25, 0.5, 0.75}) {
        for (const double y : {0.25, 0.5, 0.75}) {
            EXPECT_NEAR(interpolate_energy(corners, x, y), field(x, y), 1e-6) << x << ' ' << y;
        }
    }
}

TEST(DraftInterpolation, SharedBorderGetsTheSameBitsFromBothCells) {
    // The right border of one cell is the left border of the next.
    const double top = 123456.789, bottom = 98765.4321;
    const std::array<double, 4> left{1.0e5, top, 2.0e5, bottom};
    const std::array<double, 4> right{top, 7.0e4, bottom, 3.0e4};
    for (const double down : {0.25, 0.5, 0.75}) {
        EXPECT_EQ(interpolate_energy(left, 1.0, down), interpolate_energy(right, 0.0, down));
    }
}

// A 9 × 9 grid, 10 m apart, west edge x = 0, top row y = 100; step 4 gives
// 2 × 2 cells: (0,0) x 0..40 y 60..100, (0,1) x 40..80, (1,0) y 20..60.
Model model_with(const std::vector<std::vector<Point>>& rings, const std::vector<Source>& sources) {
    Model model;
    for (const std::vector<Point>& ring : rings) {
        Obstacle obstacle;
        obstacle.corners = ring;
        obstacle.corner_count = ring.size() - 1;
        model.obstacles.push_back(obstacle);
    }
    model.sources = sources;
    return model;
}

Source point_source(Point at, bool silent = false) {
    Source source;
    source.kind = SourceKind::point;
    source.position = at;
    source.lw = 90.0;
    source.silent = silent;
    return source;
}

Source line_element(Point a, Point b) {
    Source source;
    source.kind = SourceKind::line_element;
    source.end1 = a;
    source.end2 = b;
    source.position = {(a.x + b.x) / 2, (a.y + b.y) / 2};
    source.lw = 70.0;
    return source;
}

TEST(DraftCellContent, CellsTouchedByAnObstacleEdgeOrASource) {
    struct Case {
        std::string what;
        std::vector<std::vector<Point>> rings;
        std::vector<Source> sources;
        std::vector<bool> flags;  // cells (0,0), (0,1), (1,0), (1,1)
    };
    const std::vector<Case> cases = {
        {"a building inside one cell", {{{10, 70}, {20, 70}, {20, 80}, {10, 80}, {10, 70}}}, {},
         {true, false, false, false}},
        {"a wall across two cells", {{{10, 30}, {70, 30}, {10, 30}}}, {}, {false, false, true, true}},
        // Its box reaches into the bottom-right cell; the wall does not.
        {"a slanting wall", {{{10, 55}, {50, 95}, {10, 55}}}, {}, {true, true, true, false}},
        {"a ring round the whole grid", {{{-100, -100}, {200, -100}, {200, 200}, {-100, 200}, {-100, -100}}}, {},
         {false, false, false, false}},
        {"a point source", {}, {point_source({60, 80})}, {false, true, false, false}},
        {"a point source on a border", {}, {point_source({40, 80})}, {true, true, false, false}},
        {"a source that never runs", {}, {point_source({60, 80}, true)}, {false, false, false, false}},
        {"a line element across a border", {}, {line_element({10, 50}, {10, 70})},
         {true, false, true, false}},
        {"far outside the grid", {{{500, 500}, {510, 500}, {510, 510}, {500, 500}}},
         {point_source({-300, 50})}, {false, false, false, false}},
    };
    const CoarseCells cells{{0.0, 100.0, 10.0, 10.0}, {0, 4, 8}, {0, 4, 8}};
    for (const Case& c : cases) {
        const Model model = model_with(c.rings, c.sources);
        EXPECT_EQ(cells_holding_obstacles_or_sources(model, cells, model.sources.size()), c.flags)
            << c.what;
    }
}

// A merged record appended after the exact run's stands for elements
// already counted; where its middle lies marks nothing.
TEST(DraftCellContent, AppendedRecordsMarkNoCell) {
    const CoarseCells cells{{0.0, 100.0, 10.0, 10.0}, {0, 4, 8}, {0, 4, 8}};
    const Model model = model_with({}, {point_source({60, 80}), point_source({20, 20})});
    EXPECT_EQ(cells_holding_obstacles_or_sources(model, cells, 1),
              (std::vector<bool>{false, true, false, false}));
}

TEST(DraftCellContent, ShortLastCellAndSingleRowAreSearchedToo) {
    // Ten columns: the last cell spans columns 8..9 (x 80..90).
    const CoarseCells cells{{0.0, 100.0, 10.0, 10.0}, {0, 4}, {0, 4, 8, 9}};
    const Model model = model_with({}, {point_source({85, 90})});
    EXPECT_EQ(cells_holding_obstacles_or_sources(model, cells, model.sources.size()),
              (std::vector<bool>{false, false, true}));
    // A grid of one row (y = 100): its cells are stretches of that line.
    const CoarseCells row{{0.0, 100.0, 10.0, 10.0}, {0}, {0, 4, 8}};
    EXPECT_EQ(row.row_count(), 1u);
    const Model on_the_line = model_with({}, {point_source({55, 100}), point_source({20, 90})});
    EXPECT_EQ(cells_holding_obstacles_or_sources(on_the_line, row, on_the_line.sources.size()),
              (std::vector<bool>{false, true}));
}

}  // namespace
}  // namespace velora

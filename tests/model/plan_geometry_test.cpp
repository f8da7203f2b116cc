#include <gtest/gtest.h>

#include "model/obstacle_preparation.hpp"
#include "model/plan_geometry.hpp"
#include "support/read_input.hpp"

namespace velora {
namespace {

std::vector<Point> square(double x0, double y0, double size) {
    return {{x0, y0}, {x0 + size, y0}, {x0 + size, y0 + size}, {x0, y0 + size}, {x0, y0}};
}

TEST(PlanGeometry, SegmentIntersections) {
    struct Case {
        const char* title;
        Point a1, b1, a2, b2;
        bool crosses;
    };
    const std::vector<Case> cases = {
        {"plain crossing", {1, 1}, {3, 3}, {1, 3}, {3, 1}, true},
        {"parallel", {1, 1}, {3, 3}, {1, 2}, {3, 4}, false},
        {"both vertical", {1, 1}, {1, 3}, {1, 2}, {1, 4}, false},
        {"one vertical", {2, 0}, {2, 5}, {1, 1}, {3, 3}, true},
        {"crossing exactly at the origin", {-1, -1}, {1, 1}, {-1, 1}, {1, -1}, false},
        {"beyond the first segment", {1, 1}, {2, 2}, {2.5, 1}, {2.5, 4}, false},
        {"0.5e-9 outside the extent", {1, 1}, {2, 1}, {2 + 0.5e-9, 0}, {2 + 0.5e-9, 2}, true},
        {"2e-9 outside the extent", {1, 1}, {2, 1}, {2 + 2e-9, 0}, {2 + 2e-9, 2}, false},
    };
    for (const Case& c : cases) {
        const SegmentCrossing result =
            intersect_segments(make_edge_line(c.a1, c.b1), make_edge_line(c.a2, c.b2), c.a1, c.b1,
                               c.a2, c.b2);
        EXPECT_EQ(result.crosses, c.crosses) << c.title;
    }
    const EdgeLine vertical = make_edge_line({5, 0}, {5, 10});
    EXPECT_TRUE(vertical.vertical);
    EXPECT_EQ(vertical.x, 5.0);
}

TEST(PlanGeometry, InsideRingAndInteriorPoint) {
    const std::vector<Point> ring = square(0, 0, 10);
    EXPECT_TRUE(inside_ring({5, 5}, ring));
    EXPECT_FALSE(inside_ring({15, 5}, ring));
    std::vector<Point> clockwise(ring.rbegin(), ring.rend());
    EXPECT_TRUE(inside_ring({5, 5}, clockwise));
    // The two-way ring of a wall system holds no point, not even on its line.
    const std::vector<Point> wall_system = {{0, 0}, {10, 0}, {10, 10}, {10, 0}, {0, 0}};
    EXPECT_FALSE(inside_ring({5, 0}, wall_system));
    EXPECT_FALSE(inside_ring({10, 5}, wall_system));

    const Point inner = interior_point(ring);
    EXPECT_TRUE(inside_ring(inner, ring));
    EXPECT_EQ(inner.x, 7.5);
    EXPECT_EQ(inner.y, 2.5);
    const Point none = interior_point({{1, 1}, {1, 1}});
    EXPECT_EQ(none.x, 0.0);
    EXPECT_EQ(none.y, 0.0);
}

TEST(PlanGeometry, TerrainHeightAndCovering) {
    const auto read = testing::read_input_text(
        "ZMBF T120 120 4 0 0 10 0 10 10 0 10\n"
        "ZMBF T118 118 4 -20 -20 30 -20 30 30 -20 30\n"
        "ZEPT E1 6 4 100 100 110 100 110 110 100 110\n"
        "ZFAL W1 200 0 210 0 5 0\n"
        "ZPOF P1 0 0 1 90\nZVIP V1 1 1 1\n");
    ASSERT_EQ(read.error, "");
    Model model = read.model;
    prepare_obstacles(model);
    EXPECT_EQ(terrain_height(model, {5, 5}), 120.0);  // nested plateaus: the higher one
    EXPECT_EQ(terrain_height(model, {25, 25}), 118.0);
    EXPECT_EQ(terrain_height(model, {500, 500}), 0.0);  // outside every plateau

    EXPECT_TRUE(covering_obstacles(model, {105, 105}, 4.0));
    EXPECT_TRUE(covering_obstacles(model, {105, 105}, 6.0));
    EXPECT_FALSE(covering_obstacles(model, {105, 105}, 7.0));
    // A plateau holds a receiver standing on its surface.
    EXPECT_FALSE(covering_obstacles(model, {5, 5}, 120.0));
    std::vector<std::size_t> covering;
    EXPECT_TRUE(covering_obstacles(model, {5, 5}, 117.0, &covering));
    EXPECT_EQ(covering, (std::vector<std::size_t>{0, 1}));
    // Walls never cover; their one-wall system holds no point either.
    EXPECT_FALSE(covering_obstacles(model, {205, 0}, 1.0));
}

}  // namespace
}  // namespace velora

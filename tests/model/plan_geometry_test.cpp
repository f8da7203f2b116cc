#include <gtest/gtest.h>

#include "model/obstacle_preparation.hpp"
#include "model/plan_geometry.hpp"
#include "support/read_input.hpp"

namespace velora {
namespace {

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

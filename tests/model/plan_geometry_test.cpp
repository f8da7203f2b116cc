#include <gtest/gtest.h>

#include "model/plan_geometry.hpp"
#include "support/plateau_site.hpp"

namespace velora {
namespace {

TEST(PlanGeometry, TerrainHeightAndCovering) {
    const Model model = testing::plateau_site();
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

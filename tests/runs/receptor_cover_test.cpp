// The grid run and the GIS map leave out the same receptors: the rule they
// share, on a building, nested plateaus and a wall.
#include "runs/receptor_cover.hpp"

#include <gtest/gtest.h>

#include "support/plateau_site.hpp"

namespace velora {
namespace {

TEST(ReceptorCover, HeightAboveTheTerrainAndCoveringObstacles) {
    Model model = testing::plateau_site();
    struct Case {
        const char* title;
        Point position;
        double receptor_height_m;
        double abs_height_m;
        bool covered;
    };
    const Case cases[] = {
        {"in the building, below its top", {105, 105}, 4.0, 4.0, true},
        {"in the building, at its top", {105, 105}, 6.0, 6.0, true},
        {"above the building", {105, 105}, 7.0, 7.0, false},
        {"on the building's corner, below its top", {100, 100}, 4.0, 4.0, true},
        {"beside the building", {111, 105}, 4.0, 4.0, false},
        // The higher of two nested plateaus is the ground; standing on it is
        // not being inside it.
        {"on the higher plateau", {5, 5}, 4.0, 124.0, false},
        {"on the lower plateau", {25, 25}, 4.0, 122.0, false},
        {"below the surface of both plateaus", {5, 5}, -4.0, 116.0, true},
        {"on a wall's line", {205, 0}, 1.0, 1.0, false},
        {"in the open", {500, 500}, 4.0, 4.0, false},
    };
    for (const Case& c : cases) {
        model.grid.receptor_height = c.receptor_height_m;
        const double abs_height_m = receptor_abs_height_m(model, c.position);
        EXPECT_EQ(abs_height_m, c.abs_height_m) << c.title;
        EXPECT_EQ(receptor_is_covered(model, c.position, abs_height_m), c.covered) << c.title;
    }
}

}  // namespace
}  // namespace velora

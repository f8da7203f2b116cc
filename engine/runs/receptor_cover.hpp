// Which grid receptors get no level: a receptor inside a building, a wall
// system or under a plateau's surface is not calculated, and the result
// files hold 0 for it. The grid run and velora4-gis (which leaves those
// receptors out of its map) both decide it here, so the map can never show
// a level where the run wrote none. Nothing here throws or allocates.
#pragma once

#include "model/model.hpp"
#include "model/plan_geometry.hpp"

namespace velora {

// Where a grid receptor stands: the grid's height above the terrain under
// it (the sum the grid run keeps as the receptor's absolute height).
inline double receptor_abs_height_m(const Model& model, const Point& position) {
    return terrain_height(model, position) + model.grid.receptor_height;
}

// Whether an obstacle holds the receptor at `abs_height_m`: inside its ring
// and at or below its top (below the surface, for a plateau).
inline bool receptor_is_covered(const Model& model, const Point& position, double abs_height_m) {
    return covering_obstacles(model, position, abs_height_m);
}

}  // namespace velora

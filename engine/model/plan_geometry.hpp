// Plan geometry that needs the model: the terrain under a point and the
// obstacles over it, built on the plain-number geometry of plan_math.hpp
// (included here, since every user of the one uses the other).
// The 1e-9 tolerances and the tie-breaks are part of the engine's results.
// Nothing here throws; none of it allocates except `covering_obstacles`
// when it fills its output list.
#pragma once

#include <cstddef>
#include <vector>

#include "model/model.hpp"
#include "model/plan_math.hpp"

namespace velora {

// The greatest terrain level whose plateau holds the point strictly inside,
// 0 outside every plateau.
double terrain_height(const Model& model, const Point& point);

// Whether a point at absolute `height_m` lies inside an obstacle (buildings,
// terrain levels, wall systems; plain walls are passed over). With `covering`
// every covering obstacle's position is listed; without it the search stops
// at the first.
bool covering_obstacles(const Model& model, const Point& point, double height_m,
                        std::vector<std::size_t>* covering = nullptr);

}  // namespace velora

// Brings walls, buildings, terrain levels and vegetation blocks into the
// form screening and reflections work with, and chains linked walls into
// wall systems. Throws VLError for impossible obstacles and badly linked
// walls.
#pragma once

#include "model/model.hpp"

namespace velora {

// Orientation (counter-clockwise), bounding box, edge lines, the terrain
// under the obstacle and its absolute top and bottom; the link positions of
// a wall.
void prepare_obstacle(Model& model, Obstacle& obstacle);

// One record per chain of linked walls, appended to `obstacles`.
void build_wall_systems(Model& model);

// The whole phase in the driver's order; errors carry the "##8: " tag.
void prepare_obstacles(Model& model);

// Twice the signed area of a ring: positive when counter-clockwise.
double ring_signed_area(const std::vector<Point>& corners, std::uint64_t corner_count);

}  // namespace velora

// Building the spatial index of a prepared model, the searches of the
// screening that use it (or the plain loops when the model has none), and
// the list of faces that reflections walk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/model.hpp"
#include "model/plan_geometry.hpp"

namespace velora {

// After obstacle preparation: boxes and rings no longer change.
void build_spatial_index(Model& model);

// Calls `visit(k, u)` for every vertical face that can reflect, obstacle by
// obstacle and edge by edge. Plateaus have no faces, walls reflect through
// their systems, and a wall system's ring runs out along its walls and back,
// so the way out reaches each face once.
template <class Visit>
void for_each_face(const Model& model, const Visit& visit) {
    for (std::size_t k = 0; k < model.obstacles.size(); ++k) {
        const Obstacle& obstacle = model.obstacles[k];
        if (obstacle.is_terrain || obstacle.is_wall) continue;
        const std::uint64_t edge_count =
            obstacle.is_wall_system ? (obstacle.corner_count + 1) / 2 : obstacle.corner_count;
        for (std::uint64_t u = 1; u <= edge_count; ++u) visit(k, u);
    }
}

// The obstacles (plain walls left out) the straight path may cross, as
// ascending positions in the obstacle list.
void obstacles_near_path(const Model& model, const PathCorridor& path,
                         std::vector<std::size_t>& positions);

// The vegetation blocks whose box meets the segment's box, ascending.
void vegetation_near_segment(const Model& model, const Point& a, const Point& b,
                             std::vector<std::size_t>& blocks);

}  // namespace velora

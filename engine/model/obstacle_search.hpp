// Building the spatial index of a prepared model, and the searches of the
// screening that use it (or the plain loops when the model has none).
#pragma once

#include <cstddef>
#include <vector>

#include "model/model.hpp"
#include "model/plan_geometry.hpp"

namespace velora {

// After obstacle preparation: boxes and rings no longer change.
void build_spatial_index(Model& model);

// The obstacles (plain walls left out) the straight path may cross, as
// ascending positions in the obstacle list.
void obstacles_near_path(const Model& model, const PathCorridor& path,
                         std::vector<std::size_t>& positions);

// The vegetation blocks whose box meets the segment's box, ascending.
void vegetation_near_segment(const Model& model, const Point& a, const Point& b,
                             std::vector<std::size_t>& blocks);

}  // namespace velora

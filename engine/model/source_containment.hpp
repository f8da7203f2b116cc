// Which obstacles stand over a source's plan point.
#pragma once

#include <cstddef>
#include <vector>

#include "model/model.hpp"

namespace velora {

// The positions of the obstacles whose ring holds the source's plan point
// (tested at height 0, so any building over it counts), built once per
// source record and shared by every thread afterwards.
const std::vector<std::size_t>& containing_obstacles(const Model& model, const Source& source);

}  // namespace velora

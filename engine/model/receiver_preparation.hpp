// Absolute heights of the reflecting surfaces and the observation points,
// once obstacles (and so the terrain levels) are prepared. Nothing throws.
#pragma once

#include "model/model.hpp"

namespace velora {

// Each reflector's extent and the absolute height of its surface.
void prepare_reflectors(Model& model);

void place_observation_points(Model& model);

// Where the grid sits: the entered centre, or else the mean position of the
// sources that radiate from a point of their own; (0, 0) without any.
Point grid_centre(const Model& model);

}  // namespace velora

// Where a first-order reflection from one vertical face meets it.
#pragma once

#include <cstdint>

#include "model/model.hpp"
#include "propagation/attenuation.hpp"

namespace velora {

struct ReflectionPoint {
    bool valid = false;
    Point plan;
    double to_source_m = 0.0;    // plan length of the leg from the source
    double to_receiver_m = 0.0;  // plan length of the leg to the receiver
    double ray_z_m = 0.0;        // height of the reflected ray at the point
};

// The point of edge `edge` of the obstacle where the ray from the source's
// image reaches the receiver. Valid when source and receiver face the same
// side of the edge, the point lies on the edge (its ends included, within
// 1e-9) and the ray meets the face there: below the top and, under a wall
// with an open gap, above the gap. The ray rises evenly along the unfolded
// plan length: S.z + (R.z - S.z)·d1/(d1 + d2).
ReflectionPoint reflection_point(const Obstacle& obstacle, std::uint64_t edge,
                                 const PathPoint& source, const PathPoint& receiver);

}  // namespace velora

// Which vertical faces may reflect a source to a receiver, found without
// visiting the others.
//
// Seen from a face, a source's mirror image sends its reflections into a
// wedge: from the image through the two ends of the face, on the source's
// side of it. Sources that stand close together (the elements of a road, the
// cells of a yard) share one set of wedges, each wide enough for every
// source of the group, cut to where receivers can be and to the calculation
// radius, and kept as a few boxes in a tree, made the first time one of them
// is evaluated. A receiver asks the tree for the boxes that hold it. The
// wedges are widened by far more than the rounding of the reflection point,
// so a face whose boxes miss the receiver gives no valid reflection; the
// faces found still pass every test of the plain loop.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "model/model.hpp"
#include "model/obstacle_search.hpp"

namespace velora {

// The wall behind an edge of a wall system, if the system knows it.
const Obstacle* wall_behind(const Model& model, const Obstacle& system, std::uint64_t edge);

// Whether the face can reflect this source at all: a building holding the
// source hides its faces from it, and a facade element does not reflect from
// the face it radiates from.
bool may_reflect_source(const Model& model, const Source& source,
                        std::span<const std::size_t> source_inside, std::size_t obstacle,
                        std::uint64_t edge);

// Puts neighbouring radiating sources into groups that share their wedges.
// Sources appended later (and every source of a model without a spatial
// index) stay without a group and are served by the plain loop.
void group_reflecting_sources(Model& model);

// Groups the sources from `first_source` on anew, on a budget of their own,
// and leaves the groups of the sources before it as they are: for records a
// tool adds after a run's own, which must neither widen the run's groups
// nor share a group with them.
void group_added_sources(Model& model, std::size_t first_source);

// Fills `faces` with the positions in the model's face list (ascending, so
// in the plain loop's order) of the faces that may reflect the source to the
// receiver. False when the index cannot answer (no group, or a receiver
// outside the group's reach): every face must then be tried.
bool faces_towards(const Model& model, const Source& source, const Point& receiver,
                   std::vector<std::uint32_t>& faces);

// The receivers that edge `edge` of `obstacle` can reflect a source inside
// `sources` to, within `limit` and within `radius_m` of the mirror images,
// as a few boxes (none when there are no such receivers).
inline constexpr std::size_t max_reach_pieces = 6;
struct FaceReach {
    std::size_t count = 0;
    std::array<BoundingBox, max_reach_pieces> boxes;
};
FaceReach face_reach(const Obstacle& obstacle, std::uint64_t edge, const BoundingBox& sources,
                     double radius_m, const BoundingBox& limit);

}  // namespace velora

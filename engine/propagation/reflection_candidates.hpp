// Which vertical faces may reflect a source to a receiver, found without
// visiting the others.
//
// Seen from a face, a source's mirror image sends its reflections into a
// wedge: from the image through the two ends of the face, on the source's
// side of it. Per source, each face's wedge (cut to where receivers can be
// and to the calculation radius) is kept as a box in a tree, made the first
// time the source is evaluated; a receiver then asks the tree for the boxes
// that hold it. The wedges are widened by far more than the rounding of the
// reflection point, so a face whose box misses the receiver gives no valid
// reflection point; the faces found still pass every test of the plain loop.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "model/model.hpp"

namespace velora {

// The wall behind an edge of a wall system, if the system knows it.
const Obstacle* wall_behind(const Model& model, const Obstacle& system, std::uint64_t edge);

// Calls `visit(k, u)` for every face that can reflect the source at all,
// obstacle by obstacle and edge by edge: the plain loop's order.
template <class Visit>
void for_each_reflecting_face(const Model& model, const Source& source,
                              std::span<const std::size_t> source_inside, const Visit& visit);

// The source's faces, made on first need. `source_inside`: the obstacles
// holding the source, which reflect nothing of it.
const ReflectionFaces& reflection_faces(const Model& model, const Source& source,
                                        std::span<const std::size_t> source_inside);

// Fills `faces` with the items of `source_faces` that may reflect to the
// receiver, in the plain loop's order (obstacle, then edge). False when the
// receiver lies outside the reach the faces were made for: every face must
// then be tried.
bool faces_towards(const ReflectionFaces& source_faces, const Point& receiver,
                   std::vector<std::uint32_t>& faces);

// The box of the receivers that edge `edge` of `obstacle` can reflect the
// source at `source` to, within `limit` and within `radius_m` of the mirror
// image; an empty box (x_min > x_max) when there are none.
BoundingBox face_reach(const Obstacle& obstacle, std::uint64_t edge, const Point& source,
                       double radius_m, const BoundingBox& limit);

namespace detail {
bool is_own_face(const Model& model, const Source& source, const Obstacle& obstacle,
                 std::uint64_t edge);
}  // namespace detail

template <class Visit>
void for_each_reflecting_face(const Model& model, const Source& source,
                              std::span<const std::size_t> source_inside, const Visit& visit) {
    for (std::size_t k = 0; k < model.obstacles.size(); ++k) {
        const Obstacle& obstacle = model.obstacles[k];
        // Plateaus have no faces, walls reflect through their systems, and a
        // building holding the source hides its faces from it.
        if (obstacle.is_terrain || obstacle.is_wall) continue;
        if (std::find(source_inside.begin(), source_inside.end(), k) != source_inside.end()) {
            continue;
        }
        // A wall system's ring runs out along its walls and back; the way
        // out is enough to reach each face once.
        const std::uint64_t edge_count =
            obstacle.is_wall_system ? (obstacle.corner_count + 1) / 2 : obstacle.corner_count;
        for (std::uint64_t u = 1; u <= edge_count; ++u) {
            if (!detail::is_own_face(model, source, obstacle, u)) visit(k, u);
        }
    }
}

}  // namespace velora

// Where things stand on the site, for the questions every path asks: which
// obstacles a straight path may cross, which obstacles hold a point, which
// vegetation blocks lie near a segment, which faces may reflect a source to a
// receiver. Built once after obstacle preparation and only read during runs.
//
// Every answer is a superset of what the plain loop over the whole list would
// act on, handed out in list order, so that the calculation meets the same
// obstacles in the same order and gives the same bytes; a model without an
// index (`built` false) is searched by the plain loops.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/box_tree.hpp"
#include "model/plan_types.hpp"

namespace velora {

struct SpatialIndex {
    bool built = false;
    // Every obstacle but plain walls, which screen through their systems and
    // hold nothing; item i is obstacle `obstacle_positions[i]`, ascending.
    BoxTree obstacles;
    std::vector<std::size_t> obstacle_positions;
    // Item i is vegetation block i.
    BoxTree vegetation;
};

// A vertical face that may reflect a source: obstacle position and edge number.
struct FaceRef {
    std::uint32_t obstacle = 0;
    std::uint32_t edge = 0;
};

// The faces that may reflect one source, each with the box of the receivers
// it can reach; only receivers inside `reach` are answered by it.
struct ReflectionFaces {
    BoundingBox reach;
    std::vector<FaceRef> faces;  // item i of the tree, in the plain loop's order
    BoxTree tree;
};

}  // namespace velora

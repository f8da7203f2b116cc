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
#include "model/built_once.hpp"
#include "model/plan_types.hpp"

namespace velora {

// A vertical face that may reflect: obstacle position and edge number.
struct FaceRef {
    std::uint32_t obstacle = 0;
    std::uint32_t edge = 0;
};

// For sources standing close together, the faces that may reflect them,
// each with the boxes of the receivers it can reflect them to; only
// receivers inside `reach` are answered by it.
struct ReflectionFaces {
    BoundingBox reach;
    std::vector<std::uint32_t> faces;  // item i of the tree: a position in the face list
    BoxTree tree;
};

struct SourceGroup {
    BoundingBox sources;  // the plan positions of its sources
    BuiltOnce<ReflectionFaces> reflections;
};

struct SpatialIndex {
    bool built = false;
    // Every obstacle but plain walls, which screen through their systems and
    // hold nothing; item i is obstacle `obstacle_positions[i]`, ascending.
    BoxTree obstacles;
    std::vector<std::size_t> obstacle_positions;
    // Item i is vegetation block i.
    BoxTree vegetation;
    // Every face that can reflect, in the order reflections are summed:
    // obstacle, then edge.
    std::vector<FaceRef> faces;
    // Sources share what they need for reflections with their neighbours in
    // the source list; made just before a run.
    std::vector<SourceGroup> source_groups;
};

}  // namespace velora

#include "model/obstacle_search.hpp"

#include <algorithm>
#include <cmath>

namespace velora {

void build_spatial_index(Model& model) {
    SpatialIndex& index = model.spatial;
    index.obstacle_positions.clear();
    std::vector<BoundingBox> boxes;
    for (std::size_t i = 0; i < model.obstacles.size(); ++i) {
        if (model.obstacles[i].is_wall) continue;
        index.obstacle_positions.push_back(i);
        boxes.push_back(model.obstacles[i].bbox);
    }
    index.obstacles.build(boxes);

    boxes.clear();
    for (const Obstacle& block : model.vegetation_blocks) boxes.push_back(bounding_box(block.corners));
    index.vegetation.build(boxes);
    // Faces are numbered in 32 bits; a site beyond that keeps the plain loops.
    if (model.obstacles.size() > UINT32_MAX) return;
    for (const Obstacle& obstacle : model.obstacles) {
        if (obstacle.corner_count > UINT32_MAX) return;
    }
    index.faces.clear();
    for_each_face(model, [&](std::size_t k, std::uint64_t u) {
        index.faces.push_back({static_cast<std::uint32_t>(k), static_cast<std::uint32_t>(u)});
    });
    index.source_groups.clear();
    index.built = true;
}

void obstacles_near_path(const Model& model, const PathCorridor& path,
                         std::vector<std::size_t>& positions) {
    positions.clear();
    // Room for every obstacle, taken on a work area's first call.
    if (positions.capacity() < model.obstacles.size()) positions.reserve(model.obstacles.size());
    if (!model.spatial.built) {
        for (std::size_t i = 0; i < model.obstacles.size(); ++i) {
            if (!model.obstacles[i].is_wall) positions.push_back(i);
        }
        return;
    }
    model.spatial.obstacles.query(
        [&](const BoundingBox& box) { return path.may_cross(box); },
        [&](std::uint32_t item, const BoundingBox& box) {
            if (path.may_cross(box)) positions.push_back(model.spatial.obstacle_positions[item]);
        });
    // Hulls depend on the order their candidates arrive in.
    std::sort(positions.begin(), positions.end());
}

void vegetation_near_segment(const Model& model, const Point& a, const Point& b,
                             std::vector<std::size_t>& blocks) {
    blocks.clear();
    if (blocks.capacity() < model.vegetation_blocks.size()) {
        blocks.reserve(model.vegetation_blocks.size());
    }
    if (!model.spatial.built) {
        for (std::size_t i = 0; i < model.vegetation_blocks.size(); ++i) blocks.push_back(i);
        return;
    }
    // A crossing lies within the tolerance of both boxes, and a block holding
    // an end holds it inside its box up to the rounding of the winding test;
    // the margin covers both with room to spare.
    const double margin_m =
        1e-6 + 1e-12 * (std::abs(a.x) + std::abs(a.y) + std::abs(b.x) + std::abs(b.y));
    const BoundingBox segment = widened(
        {std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y), std::max(a.y, b.y)}, margin_m);
    model.spatial.vegetation.query([&](const BoundingBox& box) { return boxes_meet(box, segment); },
                                   [&](std::uint32_t item, const BoundingBox& box) {
                                       if (boxes_meet(box, segment)) blocks.push_back(item);
                                   });
    // Crossings at equal distances pair up in the order the blocks come.
    std::sort(blocks.begin(), blocks.end());
}

}  // namespace velora

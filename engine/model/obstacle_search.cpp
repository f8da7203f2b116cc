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
    index.built = true;
}

void obstacles_near_path(const Model& model, const PathCorridor& path,
                         std::vector<std::size_t>& positions) {
    positions.clear();
    if (!model.spatial.built) {
        for (std::size_t i = 0; i < model.obstacles.size(); ++i) {
            if (!model.obstacles[i].is_wall) positions.push_back(i);
        }
        return;
    }
    model.spatial.obstacles.query(
        [&](const BoundingBox& box) { return path.may_cross(box); },
        [&](std::uint32_t item) { positions.push_back(model.spatial.obstacle_positions[item]); });
    // Hulls depend on the order their candidates arrive in.
    std::sort(positions.begin(), positions.end());
}

void vegetation_near_segment(const Model& model, const Point& a, const Point& b,
                             std::vector<std::size_t>& blocks) {
    blocks.clear();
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
                                   [&](std::uint32_t item) { blocks.push_back(item); });
    // Crossings at equal distances pair up in the order the blocks come.
    std::sort(blocks.begin(), blocks.end());
}

}  // namespace velora

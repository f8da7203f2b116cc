/*
 * Finds, for a plan point, the terrain level beneath it and the obstacles that enclose it at a
 * given height. Both searches use the model's spatial index once it is built: tree nodes and
 * single items are first pruned by box, then the exact ring test decides. Without an index they
 * scan the whole obstacle list, and the two paths give the same answers.
 */
#include "model/plan_geometry.hpp"

#include <algorithm>

namespace velora {

double terrain_height(const Model& model, const Point& point) {
    if (!model.settings.terrain_present) return 0.0;
    bool found = false;
    double level_m = 0.0;
    // The highest plateau wins whichever comes first.
    const auto consider = [&](const Obstacle& obstacle) {
        if (!obstacle.is_terrain || !inside_ring(point, obstacle.corners)) return;
        // `found` keeps the first plateau's level from being compared with the 0 start, so a lone
        // plateau at level -2 still returns -2.
        level_m = found ? std::max(level_m, obstacle.terrain_level) : obstacle.terrain_level;
        found = true;
    };
    if (model.spatial.built) {
        // A box slightly wider than the point, so a plateau whose ring holds the point within
        // rounding is not pruned away.
        const BoundingBox near = ring_search_box(point);
        // The first callback prunes tree nodes and the second filters single items again by their
        // own box; `obstacle_positions` turns an index item into a position in the obstacle list.
        model.spatial.obstacles.query(
            [&](const BoundingBox& box) { return boxes_meet(box, near); },
            [&](std::uint32_t item, const BoundingBox& box) {
                if (boxes_meet(box, near)) {
                    consider(model.obstacles[model.spatial.obstacle_positions[item]]);
                }
            });
    } else {
        for (const Obstacle& obstacle : model.obstacles) consider(obstacle);
    }
    return found ? level_m : 0.0;
}

namespace {

bool covers(const Obstacle& obstacle, const Point& point, double height_m) {
    // Walls and vegetation blocks never enclose a point here; every other obstacle is tested by
    // height, box and ring.
    if (obstacle.is_wall || obstacle.is_vegetation) return false;
    // A plateau holds what stands on its surface; only points below the
    // surface are inside the ground.
    const bool below_top = obstacle.is_terrain ? height_m < obstacle.top : height_m <= obstacle.top;
    // The box test is a cheap reject before the winding test.
    return below_top && box_holds_point(obstacle.bbox, point) &&
           inside_ring(point, obstacle.corners);
}

}  // namespace

bool covering_obstacles(const Model& model, const Point& point, double height_m,
                        std::vector<std::size_t>* covering) {
    // Cleared first, so the list holds only this call's answers.
    if (covering != nullptr) covering->clear();
    if (model.spatial.built) {
        // An obstacle covers only points of its own box, so the boxes
        // holding the point hold every answer.
        bool any = false;
        // Unlike the plain loop, this search does not stop at the first covering obstacle even
        // without a list.
        model.spatial.obstacles.query(
            [&](const BoundingBox& box) { return box_holds_point(box, point); },
            [&](std::uint32_t item, const BoundingBox& box) {
                if (!box_holds_point(box, point)) return;
                const std::size_t i = model.spatial.obstacle_positions[item];
                if (!covers(model.obstacles[i], point, height_m)) return;
                any = true;
                if (covering != nullptr) covering->push_back(i);
            });
        // The index hands over items in tree order, so the list is sorted to match the ascending
        // order the plain loop produces.
        if (covering != nullptr) std::sort(covering->begin(), covering->end());
        return any;
    }
    bool any = false;
    for (std::size_t i = 0; i < model.obstacles.size(); ++i) {
        if (!covers(model.obstacles[i], point, height_m)) continue;
        // Without a list, the first covering obstacle settles the answer.
        if (covering == nullptr) return true;
        covering->push_back(i);
        any = true;
    }
    return any;
}

}  // namespace velora

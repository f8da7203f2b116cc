#include "model/plan_geometry.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velora {

EdgeLine make_edge_line(const Point& from, const Point& to) {
    EdgeLine line;
    if (std::abs(to.x - from.x) < plan_tolerance_m) {
        line.vertical = true;
        line.x = to.x;
        return line;
    }
    line.slope = (to.y - from.y) / (to.x - from.x);
    line.intercept = to.y - to.x * line.slope;
    return line;
}

BoundingBox bounding_box(const std::vector<Point>& points) {
    if (points.empty()) return {};
    BoundingBox box{points[0].x, points[0].x, points[0].y, points[0].y};
    for (const Point& point : points) {
        box.x_min = std::min(box.x_min, point.x);
        box.x_max = std::max(box.x_max, point.x);
        box.y_min = std::min(box.y_min, point.y);
        box.y_max = std::max(box.y_max, point.y);
    }
    return box;
}

namespace {

bool within_extent(double value, double a, double b) {
    return value >= std::min(a, b) - plan_tolerance_m && value <= std::max(a, b) + plan_tolerance_m;
}

}  // namespace

SegmentCrossing intersect_segments(const EdgeLine& line1, const EdgeLine& line2, const Point& a1,
                                   const Point& b1, const Point& a2, const Point& b2) {
    SegmentCrossing result;
    Point& p = result.point;
    if (line1.vertical && line2.vertical) {
        p = {0.0, 0.0};
    } else if (line1.vertical) {
        p.x = line1.x;
        p.y = line2.slope * p.x + line2.intercept;
    } else if (line2.vertical) {
        p.x = line2.x;
        p.y = line1.slope * p.x + line1.intercept;
    } else if (std::abs(line1.slope - line2.slope) < plan_tolerance_m) {
        p = {0.0, 0.0};
    } else {
        p.x = (line2.intercept - line1.intercept) / (line1.slope - line2.slope);
        p.y = line1.slope * p.x + line1.intercept;
    }
    if (p.x == 0.0 && p.y == 0.0) return result;
    result.crosses = within_extent(p.x, a1.x, b1.x) && within_extent(p.y, a1.y, b1.y) &&
                     within_extent(p.x, a2.x, b2.x) && within_extent(p.y, a2.y, b2.y);
    return result;
}

bool inside_ring(const Point& point, const std::vector<Point>& ring) {
    int winding = 0;
    for (std::size_t i = 1; i < ring.size(); ++i) {
        const Point& p = ring[i - 1];
        const Point& q = ring[i];
        const double cross = (q.x - p.x) * (point.y - p.y) - (point.x - p.x) * (q.y - p.y);
        if (p.y <= point.y) {
            if (point.y < q.y && cross > 0.0) ++winding;
        } else if (q.y <= point.y && cross < 0.0) {
            --winding;
        }
    }
    return winding != 0;
}

namespace {

// A ring can hold a point only inside its box, give or take the rounding of
// the winding test's cross products; this margin is far wider than that.
BoundingBox ring_search_box(const Point& point) {
    const double margin_m = 1e-6 + 1e-12 * (std::abs(point.x) + std::abs(point.y));
    return {point.x - margin_m, point.x + margin_m, point.y - margin_m, point.y + margin_m};
}

}  // namespace

double terrain_height(const Model& model, const Point& point) {
    if (!model.settings.terrain_present) return 0.0;
    bool found = false;
    double level_m = 0.0;
    // The highest plateau wins whichever comes first.
    const auto consider = [&](const Obstacle& obstacle) {
        if (!obstacle.is_terrain || !inside_ring(point, obstacle.corners)) return;
        level_m = found ? std::max(level_m, obstacle.terrain_level) : obstacle.terrain_level;
        found = true;
    };
    if (model.spatial.built) {
        const BoundingBox near = ring_search_box(point);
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
    if (obstacle.is_wall || obstacle.is_vegetation) return false;
    // A plateau holds what stands on its surface; only points below the
    // surface are inside the ground.
    const bool below_top = obstacle.is_terrain ? height_m < obstacle.top : height_m <= obstacle.top;
    const BoundingBox& box = obstacle.bbox;
    return below_top && point.x >= box.x_min && point.x <= box.x_max && point.y >= box.y_min &&
           point.y <= box.y_max && inside_ring(point, obstacle.corners);
}

}  // namespace

bool covering_obstacles(const Model& model, const Point& point, double height_m,
                        std::vector<std::size_t>* covering) {
    if (covering != nullptr) covering->clear();
    if (model.spatial.built) {
        // An obstacle covers only points of its own box, so the boxes
        // holding the point hold every answer.
        bool any = false;
        model.spatial.obstacles.query(
            [&](const BoundingBox& box) { return box_holds_point(box, point); },
            [&](std::uint32_t item, const BoundingBox& box) {
                if (!box_holds_point(box, point)) return;
                const std::size_t i = model.spatial.obstacle_positions[item];
                if (!covers(model.obstacles[i], point, height_m)) return;
                any = true;
                if (covering != nullptr) covering->push_back(i);
            });
        if (covering != nullptr) std::sort(covering->begin(), covering->end());
        return any;
    }
    bool any = false;
    for (std::size_t i = 0; i < model.obstacles.size(); ++i) {
        if (!covers(model.obstacles[i], point, height_m)) continue;
        if (covering == nullptr) return true;
        covering->push_back(i);
        any = true;
    }
    return any;
}

Point interior_point(const std::vector<Point>& ring) {
    Point candidate;
    for (std::size_t i = 0; i + 2 < ring.size(); ++i) {
        candidate = {(ring[i].x + 2.0 * ring[i + 1].x + ring[i + 2].x) / 4.0,
                     (ring[i].y + 2.0 * ring[i + 1].y + ring[i + 2].y) / 4.0};
        if (inside_ring(candidate, ring)) return candidate;
    }
    return candidate;
}

double azimuth_deg(const Point& from, const Point& to) noexcept {
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    if (std::fabs(dy) < 1e-9) return to.x > from.x ? 90.0 : 270.0;
    const double angle_deg = std::atan(dx / dy) * 180.0 / std::numbers::pi;
    // atan only covers the northern half-plane; the south is the same angle
    // turned half a circle.
    if (to.y > from.y) return std::fmod(angle_deg + 360.0, 360.0);
    return angle_deg + 180.0;
}

}  // namespace velora

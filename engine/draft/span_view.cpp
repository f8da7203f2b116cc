#include "draft/span_view.hpp"

#include <algorithm>

#include "model/plan_math.hpp"

namespace velora {

namespace {

double cross(Point o, Point a, Point b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

BoundingBox triangle_box(Point r, Point a, Point b) {
    return {std::min({r.x, a.x, b.x}), std::max({r.x, a.x, b.x}), std::min({r.y, a.y, b.y}),
            std::max({r.y, a.y, b.y})};
}

// Closed: a corner on a side counts as inside.
bool in_closed_triangle(Point p, Point r, Point a, Point b) {
    const double d1 = cross(r, a, p);
    const double d2 = cross(a, b, p);
    const double d3 = cross(b, r, p);
    const bool negative = d1 < 0.0 || d2 < 0.0 || d3 < 0.0;
    const bool positive = d1 > 0.0 || d2 > 0.0 || d3 > 0.0;
    return !(negative && positive);
}

bool on_segment(Point p, Point a, Point b) {
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}

// Closed segments: touching counts.
bool segments_meet(Point p1, Point p2, Point q1, Point q2) {
    const double d1 = cross(q1, q2, p1);
    const double d2 = cross(q1, q2, p2);
    const double d3 = cross(p1, p2, q1);
    const double d4 = cross(p1, p2, q2);
    if (((d1 > 0.0 && d2 < 0.0) || (d1 < 0.0 && d2 > 0.0)) &&
        ((d3 > 0.0 && d4 < 0.0) || (d3 < 0.0 && d4 > 0.0))) {
        return true;
    }
    return (d1 == 0.0 && on_segment(p1, q1, q2)) || (d2 == 0.0 && on_segment(p2, q1, q2)) ||
           (d3 == 0.0 && on_segment(q1, p1, p2)) || (d4 == 0.0 && on_segment(q2, p1, p2));
}

// A closed ring with one top all round: a building, a terrain plateau, or a
// wall system whose walls all stand to one top with nothing open below.
// Rings with a lower edge do not qualify, nor wall systems of walls of
// different tops: crossed through another edge, their profile changes
// height. Vegetation blocks are not asked here: a block's top follows the
// ground where a path crosses it, and crossings pair up whichever block they
// came from.
bool single_top_ring(const Model& model, const Obstacle& obstacle) {
    const std::vector<Point>& corners = obstacle.corners;
    const bool closed = corners.size() >= 4 && corners.front().x == corners.back().x &&
                        corners.front().y == corners.back().y;
    if (!closed || obstacle.is_wall || obstacle.is_vegetation || obstacle.has_lower_height) {
        return false;
    }
    if (!obstacle.is_wall_system) return true;
    // A path over a system's edge meets the top of the wall behind it.
    const std::vector<std::uint64_t>& walls = obstacle.akadaly_index;
    if (walls.empty()) return false;
    for (const std::uint64_t wall : walls) {
        if (wall >= model.obstacles.size()) return false;
        const Obstacle& piece = model.obstacles[wall];
        if (piece.has_lower_height || piece.top != model.obstacles[walls.front()].top) return false;
    }
    return true;
}

// Whether corner i of a closed ring (its last corner repeating its first) is
// where the ring turns back as seen from the receiver: its two neighbours lie
// on the same side of the line through the receiver and it, or one lies on
// that line. Elsewhere the ring passes straight across the line of sight.
bool turns_back_in_view(const std::vector<Point>& corners, std::size_t i, Point receiver) {
    const std::size_t last = corners.size() - 1;
    const Point& corner = corners[i];
    const Point& before = corners[i == 0 ? last - 1 : i - 1];
    const Point& after = corners[i == last ? 1 : i + 1];
    const double side_before = cross(receiver, corner, before);
    const double side_after = cross(receiver, corner, after);
    return !((side_before < 0.0 && side_after > 0.0) || (side_before > 0.0 && side_after < 0.0));
}

}  // namespace

SpanViewTest::SpanViewTest(const Model& model) : model_(model) {
    vegetation_boxes_.reserve(model.vegetation_blocks.size());
    for (const Obstacle& block : model.vegetation_blocks) {
        vegetation_boxes_.push_back(bounding_box(block.corners));
    }
    single_top_.reserve(model.obstacles.size());
    for (const Obstacle& obstacle : model.obstacles) {
        single_top_.push_back(single_top_ring(model, obstacle) ? 1 : 0);
    }
    candidates_.reserve(model.obstacles.size() + model.vegetation_blocks.size());
}

void SpanViewTest::consider(const std::vector<Point>& corners, const BoundingBox& box,
                            const BoundingBox& triangle, bool single_top) {
    if (boxes_meet(box, triangle)) candidates_.push_back({&corners, box, single_top});
}

void SpanViewTest::gather(Point receiver, Point a, Point b) { gather(triangle_box(receiver, a, b)); }

void SpanViewTest::gather(const BoundingBox& triangle) {
    candidates_.clear();
    // The index and the plain loop find the same rings, in any order: the
    // test's answer does not depend on it.
    if (model_.spatial.built) {
        model_.spatial.obstacles.query(
            [&](const BoundingBox& box) { return boxes_meet(box, triangle); },
            [&](std::uint32_t item, const BoundingBox& box) {
                const std::size_t position = model_.spatial.obstacle_positions[item];
                consider(model_.obstacles[position].corners, box, triangle, single_top_[position] != 0);
            });
        model_.spatial.vegetation.query(
            [&](const BoundingBox& box) { return boxes_meet(box, triangle); },
            [&](std::uint32_t item, const BoundingBox& box) {
                consider(model_.vegetation_blocks[item].corners, box, triangle, false);
            });
        return;
    }
    for (std::size_t position = 0; position < model_.obstacles.size(); ++position) {
        const Obstacle& obstacle = model_.obstacles[position];
        if (!obstacle.is_wall) {
            consider(obstacle.corners, obstacle.bbox, triangle, single_top_[position] != 0);
        }
    }
    for (std::size_t i = 0; i < model_.vegetation_blocks.size(); ++i) {
        consider(model_.vegetation_blocks[i].corners, vegetation_boxes_[i], triangle, false);
    }
}

bool SpanViewTest::clear(Point receiver, Point a, Point b) const {
    const BoundingBox triangle = triangle_box(receiver, a, b);
    for (const Candidate& candidate : candidates_) {
        if (!boxes_meet(candidate.box, triangle)) continue;
        const std::vector<Point>& corners = *candidate.corners;
        for (std::size_t i = 0; i < corners.size(); ++i) {
            if (in_closed_triangle(corners[i], receiver, a, b) &&
                (!candidate.single_top || turns_back_in_view(corners, i, receiver))) {
                return false;
            }
            if (i + 1 < corners.size() && segments_meet(corners[i], corners[i + 1], a, b)) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace velora

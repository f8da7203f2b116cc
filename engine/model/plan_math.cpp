/*
 * Implements the model-free plan geometry declared alongside: edge lines and their crossings,
 * compass bearings, bounding boxes, the winding test for rings and a point inside a ring. Rings
 * are read as closed lists whose last point repeats the first, so the loops walk consecutive
 * pairs.
 */
#include "model/plan_math.hpp"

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
    // Slope and intercept are both taken at `to`: for `from` (0, 0) and `to` (2, 4), slope is 2
    // and intercept is 4 - 2·2 = 0.
    line.slope = (to.y - from.y) / (to.x - from.x);
    line.intercept = to.y - to.x * line.slope;
    return line;
}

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
    // The point must lie within both segments' extents on both axes, with the 1e-9 tolerance at
    // each end.
    result.crosses = within_extent(p.x, a1.x, b1.x) && within_extent(p.y, a1.y, b1.y) &&
                     within_extent(p.x, a2.x, b2.x) && within_extent(p.y, a2.y, b2.y);
    return result;
}

double azimuth_deg(const Point& from, const Point& to) noexcept {
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    if (std::fabs(dy) < 1e-9) return to.x > from.x ? 90.0 : 270.0;
    // atan of Δx/Δy lies in (-90, 90). North, (0, 0) to (1, 1) gives 45, and (0, 0) to (-1, 1)
    // gives -45, which the fmod turns into 315.
    const double angle_deg = std::atan(dx / dy) * 180.0 / std::numbers::pi;
    // atan only covers the northern half-plane; the south is the same angle
    // turned half a circle.
    if (to.y > from.y) return std::fmod(angle_deg + 360.0, 360.0);
    // South, (0, 0) to (1, -1) gives atan(-1) = -45, turned to 135, and (0, 0) to (-1, -1) gives
    // 45, turned to 225.
    return angle_deg + 180.0;
}

BoundingBox bounding_box(const std::vector<Point>& points) {
    if (points.empty()) return {};
    // Seeding with the first point needs no sentinel values; the loop visits that point again,
    // which changes nothing.
    BoundingBox box{points[0].x, points[0].x, points[0].y, points[0].y};
    for (const Point& point : points) {
        box.x_min = std::min(box.x_min, point.x);
        box.x_max = std::max(box.x_max, point.x);
        box.y_min = std::min(box.y_min, point.y);
        box.y_max = std::max(box.y_max, point.y);
    }
    return box;
}

bool inside_ring(const Point& point, const std::vector<Point>& ring) {
    int winding = 0;
    // Starting at 1 makes the closing copy the end of the last edge; a ring without that copy
    // would lose its last edge.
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

Point interior_point(const std::vector<Point>& ring) {
    Point candidate;
    // Each candidate needs three consecutive points. For the unit square starting (0, 0), (1, 0),
    // (1, 1), the first candidate (0.75, 0.25) is inside and is returned.
    for (std::size_t i = 0; i + 2 < ring.size(); ++i) {
        candidate = {(ring[i].x + 2.0 * ring[i + 1].x + ring[i + 2].x) / 4.0,
                     (ring[i].y + 2.0 * ring[i + 1].y + ring[i + 2].y) / 4.0};
        if (inside_ring(candidate, ring)) return candidate;
    }
    return candidate;
}

}  // namespace velora

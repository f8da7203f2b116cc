// Plan geometry of plain numbers: lines, segments, boxes, rings, bearings
// and distances, shared by preparation, screening, reflections and the runs.
// Nothing here knows the model; what needs it (terrain, obstacles) lives in
// plan_geometry.hpp and is built on these.
//
// The 1e-9 tolerances, the tie-breaks and the order of every operation are
// part of the engine's results: a formula rewritten into an equal one can
// move a level in its last digit. Nothing here throws or allocates.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

#include "model/plan_types.hpp"

namespace velora {

inline constexpr double plan_tolerance_m = 1e-9;

// ---- Lines and segments -------------------------------------------------

// The line through `from` and `to`: vertical at x = to.x when the two are
// closer than 1e-9 in x, otherwise slope = Δy/Δx and intercept =
// to.y - to.x·slope (taken at `to`, which is what every edge line was
// always measured from).
EdgeLine make_edge_line(const Point& from, const Point& to);

// min(a, b) - 1e-9 <= value <= max(a, b) + 1e-9: a value within the extent
// of a segment along one axis, ends included with the plan tolerance.
inline bool within_extent(double value, double a, double b) {
    return value >= std::min(a, b) - plan_tolerance_m && value <= std::max(a, b) + plan_tolerance_m;
}

struct SegmentCrossing {
    bool crosses = false;
    Point point;
};

// Where segment A1-B1 (on `line1`) crosses segment A2-B2 (on `line2`). The
// crossing of the lines: x of the vertical one with y on the other;
// otherwise x = (intercept2 - intercept1)/(slope1 - slope2) and y on line 1;
// (0, 0) when both are vertical or the slopes differ by less than 1e-9. It
// crosses when it lies within the extent of both segments in x and y
// (`within_extent`). A crossing computed exactly at (0, 0) counts as none:
// that is also what parallel lines yield, and the two cannot be told apart.
SegmentCrossing intersect_segments(const EdgeLine& line1, const EdgeLine& line2, const Point& a1,
                                   const Point& b1, const Point& a2, const Point& b2);

// Whether `a` and `b` lie on the same side of the line. Strict for a
// vertical line. For any other line, side(p) = p.y - (slope·p.x +
// intercept), and a point on the line counts with the points below it, so a
// corner exactly on the line pairs with those under the line.
inline bool same_side_of_line(const EdgeLine& line, const Point& a, const Point& b) {
    if (line.vertical) return (a.x < line.x && b.x < line.x) || (a.x > line.x && b.x > line.x);
    const double side_a = a.y - (line.slope * a.x + line.intercept);
    const double side_b = b.y - (line.slope * b.x + line.intercept);
    return (side_a > 0.0 && side_b > 0.0) || (side_a <= 0.0 && side_b <= 0.0);
}

// ---- Points, vectors, distances and bearings ----------------------------

// |Δx| <= 1e-9 and |Δy| <= 1e-9.
inline bool same_plan_point(const Point& a, const Point& b) {
    return std::abs(a.x - b.x) <= plan_tolerance_m && std::abs(a.y - b.y) <= plan_tolerance_m;
}

// sqrt(Δx² + Δy²). Plain sqrt rather than hypot: coordinates of a site never
// come near overflow, and this runs for every edge of every path.
inline double plan_distance_m(const Point& a, const Point& b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    return std::sqrt(dx * dx + dy * dy);
}

// a.x·b.y - a.y·b.x, of two vectors held as points: positive when `b` turns
// counter-clockwise from `a`.
inline double cross(const Point& a, const Point& b) { return a.x * b.y - a.y * b.x; }

// Compass bearing of plan point `to` seen from plan point `from`, in degrees
// in [0, 360): 0 along +Y, 90 along +X, clockwise; atan(Δx/Δy) in degrees,
// turned by a full circle in the north and half a circle in the south.
// Points closer than 1e-9 m in Y count as due east when `to` lies to the
// east and otherwise (also when the points coincide) as due west. Both
// points are expected finite.
double azimuth_deg(const Point& from, const Point& to) noexcept;

// ---- Boxes --------------------------------------------------------------

// A box that holds nothing: its minimum lies above its maximum.
inline constexpr BoundingBox no_box{1.0, -1.0, 1.0, -1.0};

// The box of one point, with no width.
inline BoundingBox box_around(const Point& p) { return {p.x, p.x, p.y, p.y}; }

// The smallest box holding every point (an empty list gives the zero box).
BoundingBox bounding_box(const std::vector<Point>& points);

// The smallest box holding both: min of the minima, max of the maxima.
inline BoundingBox joined(const BoundingBox& a, const BoundingBox& b) {
    return {std::min(a.x_min, b.x_min), std::max(a.x_max, b.x_max), std::min(a.y_min, b.y_min),
            std::max(a.y_max, b.y_max)};
}

// The box grown by `margin_m` on every side.
inline BoundingBox widened(const BoundingBox& box, double margin_m) {
    return {box.x_min - margin_m, box.x_max + margin_m, box.y_min - margin_m, box.y_max + margin_m};
}

// Bounds included: a point on the box's edge or corner is held.
inline bool box_holds_point(const BoundingBox& box, const Point& point) {
    return point.x >= box.x_min && point.x <= box.x_max && point.y >= box.y_min &&
           point.y <= box.y_max;
}

// Not strictly apart: boxes that only touch, or have no width, still meet.
inline bool boxes_meet(const BoundingBox& a, const BoundingBox& b) {
    return !(a.x_max < b.x_min || a.x_min > b.x_max || a.y_max < b.y_min || a.y_min > b.y_max);
}

// Where a ring that holds `point` can lie at all: a ring can hold a point
// only inside its box, give or take the rounding of the winding test's cross
// products; the margin of 1e-6 + 1e-12·(|x| + |y|) is far wider than that.
inline BoundingBox ring_search_box(const Point& point) {
    const double margin_m = 1e-6 + 1e-12 * (std::abs(point.x) + std::abs(point.y));
    return {point.x - margin_m, point.x + margin_m, point.y - margin_m, point.y + margin_m};
}

// The straight path of a screening call, as far as finding what it may cross
// goes: its line and its box.
struct PathCorridor {
    EdgeLine line;
    BoundingBox box;

    // False only when the screening has nothing to do with what lies in
    // `area`: the area is strictly apart from the path's box (as screening
    // skips such obstacles outright), or no edge inside it can give
    // `intersect_segments` a crossing with this path. A crossing lies within
    // the tolerance of both boxes and is computed on the path's line as
    // slope·x + intercept; that rounded expression never decreases (or never
    // increases) with x, so its values at the ends of the x range bound every
    // crossing's y exactly. A larger area never answers false where a
    // smaller one inside it answers true, so tree nodes can be tested with it
    // too.
    bool may_cross(const BoundingBox& area) const;
};

// Inline: the searches ask it of every tree node a path passes.
inline bool PathCorridor::may_cross(const BoundingBox& area) const {
    const double tol = plan_tolerance_m;
    // Written so that a NaN anywhere answers true: the caller then decides.
    if (area.x_max < box.x_min || area.x_min > box.x_max || area.y_max < box.y_min ||
        area.y_min > box.y_max) {
        return false;
    }
    if (line.vertical) return !(line.x < area.x_min - tol || line.x > area.x_max + tol);
    const double x_low = std::max(area.x_min - tol, box.x_min - tol);
    const double x_high = std::min(area.x_max + tol, box.x_max + tol);
    const double y_at_low = line.slope * x_low + line.intercept;
    const double y_at_high = line.slope * x_high + line.intercept;
    const double y_low = std::min(y_at_low, y_at_high);
    const double y_high = std::max(y_at_low, y_at_high);
    // Room for a compiler that fuses the multiply and add in one place and
    // not in the other.
    const double slack = 1e-9 * (1.0 + std::abs(y_low) + std::abs(y_high));
    return !(y_high + slack < area.y_min - tol || y_low - slack > area.y_max + tol);
}

// ---- Rings --------------------------------------------------------------
// A ring is m corners followed by a copy of the first; edge i runs from
// point i - 1 to point i.

// Winding number over the edges, with cross = (Q - P) × (p - P) for edge
// P→Q: +1 for an upward edge (P.y <= p.y < Q.y) with p on its left, -1 for
// a downward one (Q.y <= p.y < P.y) with p on its right; inside when the sum
// is not 0. A point on an edge is decided by the half-open rule: a square
// holds the points of its bottom and left edges and not those of its top and
// right ones, whichever way its ring runs. A ring of zero area contains no
// point.
bool inside_ring(const Point& point, const std::vector<Point>& ring);

// A point inside the ring near its first corners, found without any search
// grid: the first of (P[i] + 2·P[i+1] + P[i+2])/4, i = 0, 1, ..., that the
// ring holds (the midpoint of the midpoints of the two edges meeting at
// corner i + 1); the last candidate when none is inside, (0, 0) for a ring
// of fewer than three points.
Point interior_point(const std::vector<Point>& ring);

// A convex polygon of a few corners, starting as a box and cut by
// half-planes a·x + b·y + c >= 0 (Sutherland-Hodgman against one plane at a
// time). At most 12 cuts.
class ConvexPolygon {
public:
    explicit ConvexPolygon(const BoundingBox& box)
        : corners_{{{box.x_min, box.y_min},
                    {box.x_max, box.y_min},
                    {box.x_max, box.y_max},
                    {box.x_min, box.y_max}}},
          count_(4) {}

    // Keeps the corners with f = a·x + b·y + c >= 0 and, on every edge P→Q
    // where f changes sign, the point P + t·(Q - P) with t = f(P)/(f(P) - f(Q)).
    void keep(double a, double b, double c) {
        std::array<Point, capacity> kept;
        std::size_t kept_count = 0;
        for (std::size_t i = 0; i < count_; ++i) {
            const Point& p = corners_[i];
            const Point& q = corners_[(i + 1) % count_];
            const double fp = a * p.x + b * p.y + c;
            const double fq = a * q.x + b * q.y + c;
            if (fp >= 0.0) kept[kept_count++] = p;
            if ((fp >= 0.0) != (fq >= 0.0)) {
                const double t = fp / (fp - fq);
                kept[kept_count++] = {p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)};
            }
        }
        corners_ = kept;
        count_ = kept_count;
    }

    // The box of the corners; `no_box` once nothing is left.
    BoundingBox box() const {
        if (count_ == 0) return no_box;
        BoundingBox box{corners_[0].x, corners_[0].x, corners_[0].y, corners_[0].y};
        for (std::size_t i = 1; i < count_; ++i) {
            box.x_min = std::min(box.x_min, corners_[i].x);
            box.x_max = std::max(box.x_max, corners_[i].x);
            box.y_min = std::min(box.y_min, corners_[i].y);
            box.y_max = std::max(box.y_max, corners_[i].y);
        }
        return box;
    }

    // Shoelace formula: |Σ (P.x·Q.y - Q.x·P.y)| / 2 over the edges P→Q.
    double area() const {
        double twice_m2 = 0.0;
        for (std::size_t i = 0; i < count_; ++i) {
            const Point& p = corners_[i];
            const Point& q = corners_[(i + 1) % count_];
            twice_m2 += p.x * q.y - q.x * p.y;
        }
        return std::abs(twice_m2) / 2.0;
    }

private:
    // Four corners and one more per cut.
    static constexpr std::size_t capacity = 16;
    std::array<Point, capacity> corners_;
    std::size_t count_;
};

}  // namespace velora

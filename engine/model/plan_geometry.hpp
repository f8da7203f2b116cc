// Plan geometry shared by preparation, screening, reflections and the runs.
// The 1e-9 tolerances and the tie-breaks are part of the engine's results.
// Nothing here throws; none of it allocates except `covering_obstacles`
// when it fills its output list.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "model/model.hpp"

namespace velora {

inline constexpr double plan_tolerance_m = 1e-9;

EdgeLine make_edge_line(const Point& from, const Point& to);

// The smallest box holding every point (an empty list gives the zero box).
BoundingBox bounding_box(const std::vector<Point>& points);

struct SegmentCrossing {
    bool crosses = false;
    Point point;
};

// Where segment A1-B1 (on `line1`) crosses segment A2-B2 (on `line2`). A
// crossing computed exactly at (0, 0) counts as none: that is also what
// parallel lines yield, and the two cannot be told apart.
SegmentCrossing intersect_segments(const EdgeLine& line1, const EdgeLine& line2, const Point& a1,
                                   const Point& b1, const Point& a2, const Point& b2);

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

// Winding-number test over the ring's edges; a ring of zero area contains
// no point.
bool inside_ring(const Point& point, const std::vector<Point>& ring);

// The greatest terrain level whose plateau holds the point strictly inside,
// 0 outside every plateau.
double terrain_height(const Model& model, const Point& point);

// Whether a point at absolute `height_m` lies inside an obstacle (buildings,
// terrain levels, wall systems; plain walls are passed over). With `covering`
// every covering obstacle's position is listed; without it the search stops
// at the first.
bool covering_obstacles(const Model& model, const Point& point, double height_m,
                        std::vector<std::size_t>* covering = nullptr);

// A point inside the ring near its first corners, found without any search
// grid; the last candidate when none is inside.
Point interior_point(const std::vector<Point>& ring);

// Compass bearing of plan point `to` seen from plan point `from`, in degrees
// in [0, 360): 0 along +Y, 90 along +X, clockwise. Points closer than 1e-9 m
// in Y count as due east when `to` lies to the east and otherwise (also when
// the points coincide) as due west. Both points are expected finite.
double azimuth_deg(const Point& from, const Point& to) noexcept;

}  // namespace velora

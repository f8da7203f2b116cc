// Small plan-point helpers of screening and reflections: the side of a line,
// points that coincide within the geometry tolerance, plan distances.
#pragma once

#include <cmath>

#include "model/model.hpp"
#include "model/plan_geometry.hpp"

namespace velora {

// Strict for a vertical line. For any other line a point on it counts with
// the points below it, so a corner exactly on the line pairs with those
// under the line.
inline bool same_side_of_line(const EdgeLine& line, const Point& a, const Point& b) {
    if (line.vertical) return (a.x < line.x && b.x < line.x) || (a.x > line.x && b.x > line.x);
    const double side_a = a.y - (line.slope * a.x + line.intercept);
    const double side_b = b.y - (line.slope * b.x + line.intercept);
    return (side_a > 0.0 && side_b > 0.0) || (side_a <= 0.0 && side_b <= 0.0);
}

inline bool same_plan_point(const Point& a, const Point& b) {
    return std::abs(a.x - b.x) <= plan_tolerance_m && std::abs(a.y - b.y) <= plan_tolerance_m;
}

// Plain sqrt rather than hypot: coordinates of a site never come near
// overflow, and this runs for every edge of every path.
inline double plan_distance_m(const Point& a, const Point& b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    return std::sqrt(dx * dx + dy * dy);
}

}  // namespace velora

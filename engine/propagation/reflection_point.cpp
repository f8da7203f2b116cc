/*
 * Finds where a first-order reflection meets one edge of an obstacle in plan. The feet of the
 * perpendiculars from source and receiver onto the edge's line are found, and the point between
 * them is placed by the ratio of the two distances. It is then checked against the edge's ends and
 * the face's height span. An out-of-range edge, a receiver across the line or a point off the edge
 * leaves the result invalid.
 */
#include "propagation/reflection_point.hpp"

#include <algorithm>
#include <cmath>

#include "model/plan_math.hpp"

namespace velora {

namespace {

struct Feet {
    Point source;
    Point receiver;
};

// The feet of the perpendiculars from source and receiver onto the line.
Feet perpendicular_feet(const EdgeLine& line, const Point& s, const Point& r) {
    if (line.vertical) return {{line.x, s.y}, {line.x, r.y}};
    if (line.slope == 0.0) return {{s.x, line.intercept}, {r.x, line.intercept}};
    const double normal_slope = -1.0 / line.slope;
    if (std::abs(line.slope - normal_slope) < 1e-9) return {};
    const auto foot = [&](const Point& p) {
        // Intersects the face line with the normal through p by equating slope·x + intercept with
        // p.y + normal_slope·(x − p.x).
        const double x = (p.y - normal_slope * p.x - line.intercept) / (line.slope - normal_slope);
        return Point{x, line.slope * x + line.intercept};
    };
    return {foot(s), foot(r)};
}

// Inclusive range test widened by the plan tolerance, so a point exactly at an end of the edge
// still counts.
bool within(double value, double a, double b) {
    return value >= std::min(a, b) - plan_tolerance_m && value <= std::max(a, b) + plan_tolerance_m;
}

}  // namespace

ReflectionPoint reflection_point(const Obstacle& obstacle, std::uint64_t edge,
                                 const PathPoint& source, const PathPoint& receiver) {
    ReflectionPoint result;
    if (edge < 1 || edge >= obstacle.corners.size() || edge >= obstacle.edge_data.size()) {
        return result;
    }
    const EdgeLine& line = obstacle.edge_data[edge];
    const Point& s = source.plan;
    const Point& r = receiver.plan;
    if (!same_side_of_line(line, s, r)) return result;

    // The point divides the feet in the ratio of the distances to the face,
    // as the ray from the mirrored source does.
    const Feet feet = perpendicular_feet(line, s, r);
    const double source_distance_m = plan_distance_m(s, feet.source);
    const double receiver_distance_m = plan_distance_m(r, feet.receiver);
    Point p = feet.source;
    // A source on the line keeps the point at its own foot. For a source 2 m and a receiver 6 m
    // from the line, share is 6/8 = 0.75. The point then lies a quarter of the way from the
    // source's foot to the receiver's.
    if (source_distance_m != 0.0) {
        const double share = receiver_distance_m / (source_distance_m + receiver_distance_m);
        p = {feet.receiver.x + (feet.source.x - feet.receiver.x) * share,
             feet.receiver.y + (feet.source.y - feet.receiver.y) * share};
    }

    const Point& a = obstacle.corners[edge - 1];
    const Point& b = obstacle.corners[edge];
    // The point already lies on the line, so checking each coordinate against the ends' range
    // places it on the edge.
    if (!within(p.x, a.x, b.x) || !within(p.y, a.y, b.y)) return result;

    result.plan = p;
    result.to_source_m = plan_distance_m(s, p);
    result.to_receiver_m = plan_distance_m(p, r);
    const double plan_length_m = result.to_source_m + result.to_receiver_m;
    // When the plan length is near zero the ray keeps the source height, which avoids dividing by
    // it.
    result.ray_z_m = plan_length_m > 1e-9 ? source.z_m + (receiver.z_m - source.z_m) *
                                                             result.to_source_m / plan_length_m
                                          : source.z_m;
    // Under a wall with a lower height, a ray passing at or below the bottom goes through the gap
    // and is not reflected.
    result.valid = result.ray_z_m < obstacle.top &&
                   (!obstacle.has_lower_height || result.ray_z_m > obstacle.bottom);
    return result;
}

}  // namespace velora

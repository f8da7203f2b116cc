// The candidates one obstacle offers to the path: where the straight line
// meets its edges (over and under it) and its corners on either side.
#include <algorithm>
#include <cmath>

#include "model/plan_math.hpp"
#include "propagation/screening_steps.hpp"

namespace velora {

namespace {

// What the line meets at one edge: a wall system takes the heights of the
// wall behind the edge.
struct EdgeHeights {
    double top_m;
    double bottom_m;
    bool has_gap;
};

EdgeHeights edge_heights(const Model& model, const Obstacle& obstacle, std::uint64_t edge) {
    const Obstacle* source = &obstacle;
    if (obstacle.is_wall_system && edge < obstacle.akadaly_index.size() &&
        obstacle.akadaly_index[edge] < model.obstacles.size()) {
        source = &model.obstacles[obstacle.akadaly_index[edge]];
    }
    return {source->top, source->bottom, source->has_lower_height};
}

bool boxes_apart(const BoundingBox& a, const BoundingBox& b) {
    return a.x_max < b.x_min || a.x_min > b.x_max || a.y_max < b.y_min || a.y_min > b.y_max;
}

}  // namespace

void process_obstacle(const Model& model, ScreeningContext& context, const Obstacle& obstacle,
                      bool contains, bool skipping, std::uint64_t skip_edge) {
    if (boxes_apart(obstacle.bbox, context.box)) return;
    context.crossed_edges.clear();

    const std::vector<Point>& ring = obstacle.corners;
    const std::uint64_t m = obstacle.corner_count;
    const Point s = context.source.plan;
    const Point r = context.receiver.plan;
    const double zs = context.source.z_m;
    const double dp = context.plan_distance_m;
    PathVariant& over = variant_of(context, VariantKind::over);
    PathVariant& under = variant_of(context, VariantKind::under);
    PathVariant& left = variant_of(context, VariantKind::left);
    PathVariant& right = variant_of(context, VariantKind::right);

    // The previous crossing: a line through a corner meets both edges there
    // and must count once.
    Point previous{0.0, 0.0};
    bool found = false;
    for (std::uint64_t i = 1; i <= m; ++i) {
        const Point& p = ring[i - 1];
        const Point& q = ring[i];
        if (skipping && (i == skip_edge || (obstacle.is_wall_system && i == (m + 1) - skip_edge))) {
            previous = {0.0, 0.0};
            continue;
        }
        const SegmentCrossing crossing =
            intersect_segments(context.line, obstacle.edge_data[i], s, r, p, q);
        if (!crossing.crosses) {
            previous = crossing.point;
            continue;
        }
        const Point x = crossing.point;

        // A line through a corner whose neighbours both lie on one side only
        // touches the ring there. The ring closes on itself: after the last
        // edge comes ring point 1, and before the first the corner m - 1, so
        // where the ring happens to start decides nothing.
        const bool at_q = same_plan_point(x, q);
        if (at_q) {
            const Point& next = i < m ? ring[i + 1] : ring[1];
            if (same_side_of_line(context.line, p, next)) continue;
        }
        const bool at_p = same_plan_point(x, p);
        if (at_p) {
            const Point& before = i >= 2 ? ring[i - 2] : ring[m - 1];
            if (same_side_of_line(context.line, before, q)) continue;
        }
        if (same_plan_point(x, previous) && (at_q || at_p)) {
            previous = {0.0, 0.0};
            continue;
        }
        previous = x;

        const double h = plan_distance_m(s, x);
        const double line_z = h / dp * context.height_difference_m + zs;
        const EdgeHeights heights = edge_heights(model, obstacle, i);
        if (heights.top_m > line_z && (!heights.has_gap || line_z > heights.bottom_m)) {
            // A crossing on the line lies between the ends, so a point at or
            // below the ground plane would only count beyond the receiver,
            // which no crossing reaches.
            if (heights.top_m >= -1e-9) hull_insert(over.h2, {h, heights.top_m, 0.0, x});
        }
        if (heights.has_gap) {
            const double mirrored_bottom_m = 2.0 * zs - heights.bottom_m;
            if (mirrored_bottom_m >= -1e-9) hull_insert(under.h2, {h, mirrored_bottom_m, 0.0, x});
        }
        if (contains) {
            // From inside an obstacle there is no way round it: the side
            // paths cross its wall at the top.
            hull_insert(right.h2, {h, 0.0, heights.top_m, x});
            hull_insert(left.h2, {h, 0.0, heights.top_m, x});
        } else {
            context.crossed_edges.push_back(i);
            found = true;
        }
    }
    if (found) collect_side_corners(context, obstacle);
}

void collect_side_corners(ScreeningContext& context, const Obstacle& obstacle) {
    std::vector<std::uint64_t>& crossed = context.crossed_edges;
    std::sort(crossed.begin(), crossed.end());

    enum class Side { undecided, left, right };
    const std::vector<Point>& ring = obstacle.corners;
    const std::uint64_t m = obstacle.corner_count;
    const double sin_phi = context.direction_sin;
    const double cos_phi = context.direction_cos;
    const Point s = context.source.plan;
    const double zs = context.source.z_m;
    const double dp = context.plan_distance_m;
    // Along the line and to its left, seen from the source.
    const auto along = [&](const Point& c) {
        return sin_phi * (c.y - s.y) + cos_phi * (c.x - s.x);
    };
    const auto leftward = [&](const Point& c) {
        return cos_phi * (c.y - s.y) - sin_phi * (c.x - s.x);
    };
    PathVariant& left = variant_of(context, VariantKind::left);
    PathVariant& right = variant_of(context, VariantKind::right);

    Side side = Side::undecided;
    std::size_t next_crossed = 1;
    std::uint64_t j = crossed.front();
    // Every ring point once from the end of the first crossed edge round to
    // it again; the closing point is visited as point m and as point 0.
    do {
        const Point& c = ring[j];
        const double g = along(c);
        const double l = leftward(c);
        const double line_z = std::clamp(g, 0.0, dp) / dp * context.height_difference_m + zs;
        // A corner the straight line passes above offers no way round.
        if (obstacle.top >= line_z) {
            if (side == Side::undecided) {
                if (std::abs(l) < 1e-9) {
                    // On the line itself: the ring leaves it towards the
                    // next distinct corner.
                    const Point& next = j < m ? ring[j + 1] : ring[1];
                    side = leftward(next) > 0.0 ? Side::left : Side::right;
                } else {
                    side = l > 0.0 ? Side::left : Side::right;
                }
            }
            if (side == Side::right) {
                if (l <= 1e-9) {
                    hull_insert(right.h2, {g, std::abs(l), line_z, c});
                } else if (g < 0.0) {
                    hull_insert(right.h1, {-g, l, line_z, c});
                } else if (g > dp) {
                    hull_insert(right.h3, {g, l, line_z, c});
                }
            } else {
                if (l >= -1e-9) {
                    hull_insert(left.h2, {g, std::abs(l), line_z, c});
                } else if (g < 0.0) {
                    hull_insert(left.h1, {-g, -l, line_z, c});
                } else if (g > dp) {
                    hull_insert(left.h3, {g, -l, line_z, c});
                }
            }
        }
        j = j < m ? j + 1 : 0;
        if (next_crossed < crossed.size() && j == crossed[next_crossed]) {
            // Past a crossed edge the ring is on the other side of the line.
            side = side == Side::right ? Side::left : Side::right;
            ++next_crossed;
        }
    } while (j != crossed.front());
}

}  // namespace velora

// The draft's clusters of point elements: the cells of an area source, the
// patches of a facade source and of a loaded barrier, taken together when
// seen from far away. For each such source the elements are split in two
// again and again along the widest of plan x, plan y and height (at the
// median), down to single elements; every cluster of two or more becomes a
// point source record of its own after the exact run's records, radiating
// its elements' summed power (band by band) from their power-weighted
// middle, so it gets its own reflection group and containing obstacles.
//
// Which clusters serve a receiver is chosen per receiver (choose_clusters).
// Nothing here throws except on allocation failure.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "draft/line_spans.hpp"
#include "model/model.hpp"

namespace velora {

struct ClusterNode {
    std::size_t record = 0;  // a single element's own record, or the cluster's
    std::size_t first_child = none;
    std::size_t second_child = none;
    std::size_t element_count = 0;
    BoundingBox plan_box;          // of the elements' positions
    double z_low_m = 0.0;          // lowest and highest element, absolute
    double z_high_m = 0.0;
    std::size_t hull_first = 0;    // the convex hull of the positions in plan,
    std::size_t hull_count = 0;    // counter-clockwise, in ClusterHierarchy::hull_points
    static constexpr std::size_t none = static_cast<std::size_t>(-1);
};

// The point elements of one source: records first_record .. last_record of
// the exact run's list (the ones that radiate are in the tree).
struct ElementGroup {
    std::size_t first_record = 0;
    std::size_t last_record = 0;
    std::size_t root = 0;
};

struct ClusterHierarchy {
    std::vector<ClusterNode> nodes;
    std::vector<Point> hull_points;
    std::vector<ElementGroup> groups;
    // For each of the exact run's records, the group it starts; no_group otherwise.
    std::vector<std::size_t> group_starting_at;
    static constexpr std::size_t no_group = static_cast<std::size_t>(-1);

    const ElementGroup* group_at(std::size_t record) const {
        if (record >= group_starting_at.size() || group_starting_at[record] == no_group) return nullptr;
        return &groups[group_starting_at[record]];
    }
};

// Appends the clusters of every area, facade and barrier source with at
// least two radiating elements to model.sources. The caller forms the
// reflection groups afterwards (build_span_hierarchy does, so build the
// clusters first). Records before `exact_record_count` are the exact run's.
ClusterHierarchy build_cluster_hierarchy(Model& model, std::size_t exact_record_count);

// The nearest plan distance from `from` to a convex polygon (0 inside it);
// a polygon of one or two points is a point or a segment.
double plan_distance_to_hull_m(Point from, const Point* hull, std::size_t count);

// Visits the records that stand for group `group` at the receiver: the tree
// is walked from its root, and a cluster is taken whole when (1) its size
// (the diagonal of its plan box combined with its height range) is at most
// limits.max_angle_rad times its nearest plan distance from the receiver,
// (2) every element lies within the calculation radius (the farthest hull
// point's plan distance combined with the largest height difference), and
// (3) `clear_view(a, b)` holds for every side a-b of its hull (for a hull of
// one or two points, its one stretch); otherwise its two halves are tried.
// A cluster wholly beyond the radius in plan is left out. A single element
// is taken as it is. `visit(record, merged)`. `enter(area)` is called first
// with a box holding the receiver and every element, so that a view test
// can gather what lies there.
template <class Enter, class ClearView, class Visit>
void choose_clusters(const ClusterHierarchy& clusters, const ElementGroup& group, Point receiver,
                     double receiver_abs_height_m, const SpanLimits& limits, const Enter& enter,
                     const ClearView& clear_view, const Visit& visit);

// ---------------------------------------------------------------------------

namespace cluster_detail {

template <class ClearView>
bool hull_clear(const Point* hull, std::size_t count, const ClearView& clear_view) {
    if (count <= 2) return clear_view(hull[0], hull[count - 1]);
    for (std::size_t i = 0; i < count; ++i) {
        if (!clear_view(hull[i], hull[(i + 1) % count])) return false;
    }
    return true;
}

template <class ClearView, class Visit>
void choose_below(const ClusterHierarchy& clusters, std::size_t index, Point receiver,
                  double receiver_abs_height_m, const SpanLimits& limits,
                  const ClearView& clear_view, const Visit& visit) {
    const ClusterNode& node = clusters.nodes[index];
    const Point* hull = clusters.hull_points.data() + node.hull_first;
    const double nearest_m = plan_distance_to_hull_m(receiver, hull, node.hull_count);
    if (nearest_m > limits.calc_radius_m) return;
    if (node.element_count == 1) {
        visit(node.record, false);
        return;
    }
    double far_plan_m = 0.0;
    for (std::size_t i = 0; i < node.hull_count; ++i) {
        far_plan_m = std::max(far_plan_m, std::hypot(hull[i].x - receiver.x, hull[i].y - receiver.y));
    }
    const double rise_m = std::max(std::abs(node.z_low_m - receiver_abs_height_m),
                                   std::abs(node.z_high_m - receiver_abs_height_m));
    const double size_m = std::hypot(std::hypot(node.plan_box.x_max - node.plan_box.x_min,
                                                node.plan_box.y_max - node.plan_box.y_min),
                                     node.z_high_m - node.z_low_m);
    if (std::hypot(far_plan_m, rise_m) <= limits.calc_radius_m &&
        size_m <= limits.max_angle_rad * nearest_m &&
        hull_clear(hull, node.hull_count, clear_view)) {
        visit(node.record, true);
        return;
    }
    choose_below(clusters, node.first_child, receiver, receiver_abs_height_m, limits, clear_view, visit);
    choose_below(clusters, node.second_child, receiver, receiver_abs_height_m, limits, clear_view, visit);
}

}  // namespace cluster_detail

template <class Enter, class ClearView, class Visit>
void choose_clusters(const ClusterHierarchy& clusters, const ElementGroup& group, Point receiver,
                     double receiver_abs_height_m, const SpanLimits& limits, const Enter& enter,
                     const ClearView& clear_view, const Visit& visit) {
    const BoundingBox& box = clusters.nodes[group.root].plan_box;
    enter(BoundingBox{std::min(box.x_min, receiver.x), std::max(box.x_max, receiver.x),
                      std::min(box.y_min, receiver.y), std::max(box.y_max, receiver.y)});
    cluster_detail::choose_below(clusters, group.root, receiver, receiver_abs_height_m, limits,
                                 clear_view, visit);
}

}  // namespace velora

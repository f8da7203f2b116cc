/*
 * Groups the point elements of one area, facade or loaded barrier into a binary tree of merged
 * point sources. build_cluster_hierarchy finds each run of consecutive point elements that share a
 * parent. TreeBuilder splits the run's evaluated members at the median of their widest extent,
 * down to single elements. Each inner node gets a new record appended to model.sources, whose
 * level is the energy sum of its members and whose position is their energy-weighted centroid,
 * plus a plan convex hull kept in the shared hull_points array. Nodes are stored children before
 * parents, with the root last.
 */
#include "draft/element_clusters.hpp"

#include <limits>
#include <string>

#include "runs/radiating_sources.hpp"

namespace velora {

namespace {

double energy_of(double level_db) { return std::pow(10.0, level_db / 10.0); }
double level_of_energy(double energy) { return 10.0 * std::log10(energy); }

double cross(Point o, Point a, Point b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Andrew's monotone chain; collinear points give the two ends, equal points one.
std::vector<Point> convex_hull(std::vector<Point> points) {
    // Points are sorted by x, then y, and duplicates are dropped; if fewer than three remain, they
    // are returned as they are.
    std::sort(points.begin(), points.end(),
              [](Point a, Point b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    points.erase(std::unique(points.begin(), points.end(),
                             [](Point a, Point b) { return a.x == b.x && a.y == b.y; }),
                 points.end());
    if (points.size() < 3) return points;
    // Scratch space of twice the points. The lower chain runs left to right and the upper chain
    // runs back, and any turn that is not to the left is popped, so the hull comes out
    // counterclockwise with no collinear points.
    std::vector<Point> hull(2 * points.size());
    std::size_t k = 0;
    for (const Point p : points) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], p) <= 0.0) --k;
        hull[k++] = p;
    }
    for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], points[i]) <= 0.0) --k;
        hull[k++] = points[i];
    }
    hull.resize(k - 1);
    return hull;
}

// Whether records[position] starts the point elements of an area, facade or
// loaded barrier.
bool starts_point_elements(const Source& record) {
    return record.kind == SourceKind::point && record.parent != Source::no_parent &&
           record.first_element && !record.has_directivity;
}

bool same_parent(const Source& a, const Source& b) {
    return a.parent == b.parent && a.parent_is_barrier == b.parent_is_barrier;
}

class TreeBuilder {
public:
    TreeBuilder(Model& model, ClusterHierarchy& clusters) : model_(model), clusters_(clusters) {}

    // The node of members [begin, end), built below it first.
    std::size_t build(std::vector<std::size_t>& members, std::size_t begin, std::size_t end) {
        ClusterNode node;
        node.element_count = end - begin;
        const Source& first = model_.sources[members[begin]];
        node.plan_box = {first.position.x, first.position.x, first.position.y, first.position.y};
        node.z_low_m = node.z_high_m = first.abs_z;
        for (std::size_t i = begin; i < end; ++i) {
            const Source& element = model_.sources[members[i]];
            node.plan_box.x_min = std::min(node.plan_box.x_min, element.position.x);
            node.plan_box.x_max = std::max(node.plan_box.x_max, element.position.x);
            node.plan_box.y_min = std::min(node.plan_box.y_min, element.position.y);
            node.plan_box.y_max = std::max(node.plan_box.y_max, element.position.y);
            node.z_low_m = std::min(node.z_low_m, element.abs_z);
            node.z_high_m = std::max(node.z_high_m, element.abs_z);
        }
        // A single member becomes a leaf that points at the input's own record, with its position
        // as a one-point hull; no merged record is made.
        if (node.element_count == 1) {
            node.record = members[begin];
            node.hull_first = clusters_.hull_points.size();
            node.hull_count = 1;
            clusters_.hull_points.push_back(first.position);
            clusters_.nodes.push_back(node);
            return clusters_.nodes.size() - 1;
        }

        split(members, begin, end, node);
        // middle matches the position that nth_element filled in split, so the first child holds
        // the lower half: 5 members give 2 and 3.
        const std::size_t middle = begin + node.element_count / 2;
        // Children are built and pushed first, so a parent's index is always above its children's
        // and the root of the whole tree comes last.
        node.first_child = build(members, begin, middle);
        node.second_child = build(members, middle, end);

        // The parent's hull is the hull of its children's hull points, which is the same as the
        // hull of all its members' positions.
        std::vector<Point> points;
        for (const std::size_t child : {node.first_child, node.second_child}) {
            const ClusterNode& part = clusters_.nodes[child];
            points.insert(points.end(), clusters_.hull_points.begin() + static_cast<std::ptrdiff_t>(part.hull_first),
                          clusters_.hull_points.begin() + static_cast<std::ptrdiff_t>(part.hull_first + part.hull_count));
        }
        const std::vector<Point> hull = convex_hull(std::move(points));
        node.hull_first = clusters_.hull_points.size();
        node.hull_count = hull.size();
        clusters_.hull_points.insert(clusters_.hull_points.end(), hull.begin(), hull.end());

        // The merged record's index is the list size before the push, so it lies past every record
        // already present, whether input or merged.
        node.record = model_.sources.size();
        model_.sources.push_back(make_cluster(members, begin, end));
        clusters_.nodes.push_back(node);
        return clusters_.nodes.size() - 1;
    }

private:
    // Orders the members so that the first half lies below the median of the
    // node's widest extent (plan x, plan y or height).
    void split(std::vector<std::size_t>& members, std::size_t begin, std::size_t end,
               const ClusterNode& node) const {
        const double width_x = node.plan_box.x_max - node.plan_box.x_min;
        const double width_y = node.plan_box.y_max - node.plan_box.y_min;
        const double width_z = node.z_high_m - node.z_low_m;
        // Ties between widths prefer x, then y, then height.
        const int axis = width_x >= width_y && width_x >= width_z ? 0 : (width_y >= width_z ? 1 : 2);
        const auto coordinate = [&](std::size_t record) {
            const Source& element = model_.sources[record];
            return axis == 0 ? element.position.x : axis == 1 ? element.position.y : element.abs_z;
        };
        const auto first = members.begin() + static_cast<std::ptrdiff_t>(begin);
        // Ties broken by list position, so the tree never depends on the sort's whims.
        std::nth_element(first, first + static_cast<std::ptrdiff_t>((end - begin) / 2),
                         members.begin() + static_cast<std::ptrdiff_t>(end),
                         [&](std::size_t a, std::size_t b) {
                             const double ca = coordinate(a);
                             const double cb = coordinate(b);
                             return ca < cb || (ca == cb && a < b);
                         });
    }

    // Copies parentage, building and reflection data from the first member, sums energies for the
    // level and for each band, and weights position, height and relative height by each member's
    // energy. The id counter never repeats within one builder.
    Source make_cluster(const std::vector<std::size_t>& members, std::size_t begin, std::size_t end) {
        const Source& first = model_.sources[members[begin]];
        Source cluster;
        cluster.id = first.id + "@k" + std::to_string(++made_);
        cluster.kind = SourceKind::point;
        cluster.origin = first.origin;
        cluster.parent = first.parent;
        cluster.parent_is_barrier = first.parent_is_barrier;
        cluster.building_id = first.building_id;
        cluster.building_side = first.building_side;
        cluster.multi_reflection = first.multi_reflection;
        cluster.has_bands = first.has_bands;
        cluster.band_lw.assign(first.band_lw.size(), 0.0);
        std::vector<double> band_energy(first.band_lw.size(), 0.0);
        double energy = 0.0;
        double x = 0.0, y = 0.0, z = 0.0, rel = 0.0;
        for (std::size_t i = begin; i < end; ++i) {
            const Source& element = model_.sources[members[i]];
            const double weight = energy_of(element.lw);
            energy += weight;
            x += weight * element.position.x;
            y += weight * element.position.y;
            z += weight * element.abs_z;
            rel += weight * element.rel_height;
            // The band count comes from the first member; a member with fewer bands adds only the
            // bands it has.
            for (std::size_t k = 0; k < band_energy.size() && k < element.band_lw.size(); ++k) {
                band_energy[k] += energy_of(element.band_lw[k]);
            }
        }
        // Members of 80 dB at x = 0 and 90 dB at x = 10 weigh 1e8 and 1e9, so the merged x is 1e10
        // / 1.1e9, about 9.09.
        cluster.position = {x / energy, y / energy};
        cluster.abs_z = z / energy;
        cluster.rel_height = rel / energy;
        cluster.lw = level_of_energy(energy);
        for (std::size_t k = 0; k < band_energy.size(); ++k) {
            cluster.band_lw[k] = level_of_energy(band_energy[k]);
        }
        return cluster;
    }

    Model& model_;
    ClusterHierarchy& clusters_;
    std::size_t made_ = 0;
};

}  // namespace

// One point gives the plain distance and two give the distance to their segment. Larger hulls are
// taken as counterclockwise, as convex_hull returns them: a point right of any edge gets its
// nearest edge distance, and a point left of or on every edge gets 0.
double plan_distance_to_hull_m(Point from, const Point* hull, std::size_t count) {
    if (count == 1) return std::hypot(hull[0].x - from.x, hull[0].y - from.y);
    if (count == 2) return plan_distance_to_segment_m(from, hull[0], hull[1]);
    bool inside = true;
    double nearest_m = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < count; ++i) {
        const Point a = hull[i];
        const Point b = hull[(i + 1) % count];
        if (cross(a, b, from) < 0.0) inside = false;
        nearest_m = std::min(nearest_m, plan_distance_to_segment_m(from, a, b));
    }
    return inside ? 0.0 : nearest_m;
}

ClusterHierarchy build_cluster_hierarchy(Model& model, std::size_t exact_record_count) {
    ClusterHierarchy clusters;
    // Only the input's records are indexed. The merged records the builder appends lie past
    // exact_record_count and are never scanned.
    clusters.group_starting_at.assign(exact_record_count, ClusterHierarchy::no_group);
    TreeBuilder builder(model, clusters);
    std::vector<std::size_t> members;
    for (std::size_t position = 0; position < exact_record_count; ++position) {
        if (!starts_point_elements(model.sources[position])) continue;
        const Source& first = model.sources[position];
        std::size_t last = position;
        // A run ends at a last-element mark, a record that is not a point, another parent or a
        // directive element, whichever comes first.
        while (last + 1 < exact_record_count && !model.sources[last].last_element &&
               model.sources[last + 1].kind == SourceKind::point &&
               same_parent(model.sources[last + 1], first) && !model.sources[last + 1].has_directivity) {
            ++last;
        }
        members.clear();
        for (std::size_t r = position; r <= last; ++r) {
            // Records that are not evaluated stay inside the run's range but join no cluster. With
            // fewer than two evaluated members no group is made, and group_starting_at keeps
            // no_group.
            if (is_evaluated(model.sources[r])) members.push_back(r);
        }
        if (members.size() >= 2) {
            ElementGroup group{position, last, builder.build(members, 0, members.size())};
            clusters.group_starting_at[position] = clusters.groups.size();
            clusters.groups.push_back(group);
        }
        // Jumps past the run, so its later elements are not taken for run starts.
        position = last;
    }
    return clusters;
}

}  // namespace velora

#include "propagation/reflection_candidates.hpp"

#include <array>
#include <cmath>
#include <limits>

#include "model/box_tree.hpp"
#include "model/receptor_layout.hpp"

namespace velora {

const Obstacle* wall_behind(const Model& model, const Obstacle& system, std::uint64_t edge) {
    if (edge >= system.akadaly_index.size()) return nullptr;
    const std::uint64_t wall = system.akadaly_index[edge];
    return wall < model.obstacles.size() ? &model.obstacles[wall] : nullptr;
}

bool may_reflect_source(const Model& model, const Source& source,
                        std::span<const std::size_t> source_inside, std::size_t obstacle,
                        std::uint64_t edge) {
    if (std::find(source_inside.begin(), source_inside.end(), obstacle) != source_inside.end()) {
        return false;
    }
    const Obstacle& face_of = model.obstacles[obstacle];
    if (face_of.is_wall_system) {
        const Obstacle* wall = wall_behind(model, face_of, edge);
        return !(wall != nullptr && source.building_id == wall->id);
    }
    return !(source.building_id == face_of.id && edge == source.building_side);
}

namespace {

constexpr BoundingBox no_box{1.0, -1.0, 1.0, -1.0};

// A convex polygon of a few corners, cut by half-planes a·x + b·y + c >= 0.
class ConvexPolygon {
public:
    explicit ConvexPolygon(const BoundingBox& box)
        : corners_{{{box.x_min, box.y_min},
                    {box.x_max, box.y_min},
                    {box.x_max, box.y_max},
                    {box.x_min, box.y_max}}},
          count_(4) {}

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

BoundingBox joined(const BoundingBox& a, const BoundingBox& b) {
    return {std::min(a.x_min, b.x_min), std::max(a.x_max, b.x_max), std::min(a.y_min, b.y_min),
            std::max(a.y_max, b.y_max)};
}

BoundingBox box_around(const Point& p) { return {p.x, p.x, p.y, p.y}; }

// Where the receivers of the runs stand: the observation points and the
// grid. Grouping comes after the barrier loads, whose receivers are served
// by the plain loop, as is any receiver outside this box.
BoundingBox receiver_reach(const Model& model) {
    bool any = false;
    BoundingBox reach;
    const auto add = [&](const BoundingBox& box) {
        reach = any ? joined(reach, box) : box;
        any = true;
    };
    for (const ObservationPoint& point : model.observation_points) add(box_around(point.position));
    const ReceptorGrid& grid = model.grid;
    if (grid.receptor_count > 0) {
        const ReceptorLayout layout = receptor_layout(grid);
        const Point first = layout.position(0, 0);
        const Point last = layout.position(grid.rows - 1, grid.columns - 1);
        add({std::min(first.x, last.x), std::max(first.x, last.x), std::min(first.y, last.y),
             std::max(first.y, last.y)});
    }
    return any ? widened(reach, 1.0) : no_box;
}

// A group spans no more than this across, so that its wedges stay nearly as
// narrow as those of one source.
constexpr double group_extent_m = 10.0;
constexpr std::size_t group_size_limit = 64;
// At most about 3 million boxes in all (some 130 MB).
constexpr double boxes_for_all_groups = 3e6;

double cross(const Point& a, const Point& b) { return a.x * b.y - a.y * b.x; }

}  // namespace

FaceReach face_reach(const Obstacle& obstacle, std::uint64_t edge, const BoundingBox& sources,
                     double radius_m, const BoundingBox& limit) {
    FaceReach reach;
    if (edge < 1 || edge >= obstacle.corners.size() || edge >= obstacle.edge_data.size()) {
        return reach;
    }
    const FaceReach everywhere{1, {limit}};
    const Point& a = obstacle.corners[edge - 1];
    const Point& b = obstacle.corners[edge];
    const EdgeLine& line = obstacle.edge_data[edge];
    const std::array<Point, 4> corners{{{sources.x_min, sources.y_min},
                                        {sources.x_max, sources.y_min},
                                        {sources.x_max, sources.y_max},
                                        {sources.x_min, sources.y_max}}};

    // The reflection point is found from the face's line held as slope and
    // intercept, which misses the true line by a rounding that grows with the
    // coordinates and the slope; the point then moves by that rounding times
    // up to 2 + (receiver's distance)/(source's distance from the line). The
    // wedge is widened by `margin_m`; where the movement could come near it,
    // or a source stands almost on the line, the face is tried for every
    // receiver instead.
    const double scale_m =
        std::max({1.0, std::abs(a.x), std::abs(a.y), std::abs(b.x), std::abs(b.y),
                  std::abs(sources.x_min), std::abs(sources.x_max), std::abs(sources.y_min),
                  std::abs(sources.y_max), std::abs(limit.x_min), std::abs(limit.x_max),
                  std::abs(limit.y_min), std::abs(limit.y_max)});
    const double margin_m = std::max(1e-2, 1e-8 * scale_m);
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length_m = std::sqrt(dx * dx + dy * dy);
    if (!(length_m > margin_m)) return everywhere;
    const double epsilon = std::numeric_limits<double>::epsilon();
    const double line_error_m =
        line.vertical
            ? std::abs(a.x - line.x) + std::abs(b.x - line.x) + 16.0 * epsilon * scale_m
            : std::abs(a.y - (line.slope * a.x + line.intercept)) +
                  std::abs(b.y - (line.slope * b.x + line.intercept)) +
                  16.0 * epsilon * (std::abs(line.intercept) + (std::abs(line.slope) + 1.0) * scale_m);
    const BoundingBox span = joined(limit, sources);
    const double span_m = std::hypot(span.x_max - span.x_min, span.y_max - span.y_min);

    // Work relative to the face's first end, where the numbers are small.
    const Point t{dx / length_m, dy / length_m};  // along the face
    const Point n{-t.y, t.x};                     // across it
    std::array<Point, 4> images;
    double side = 0.0;
    double nearest_m = std::numeric_limits<double>::infinity();
    for (std::size_t k = 0; k < corners.size(); ++k) {
        const Point c{corners[k].x - a.x, corners[k].y - a.y};
        const double offset_m = n.x * c.x + n.y * c.y;
        const double this_side = offset_m > 0.0 ? 1.0 : -1.0;
        // Every source of the group clear of the line, and on one side of it.
        if (!(std::abs(offset_m) > 10.0 * margin_m) || (k > 0 && this_side != side)) {
            return everywhere;
        }
        side = this_side;
        nearest_m = std::min(nearest_m, std::abs(offset_m));
        images[k] = {c.x - 2.0 * offset_m * n.x, c.y - 2.0 * offset_m * n.y};
    }
    if (!(line_error_m * (2.0 + span_m / nearest_m) < margin_m / 4.0)) return everywhere;

    // The ends, widened along the face.
    const Point first{-margin_m * t.x, -margin_m * t.y};
    const Point second{dx + margin_m * t.x, dy + margin_m * t.y};
    // Through each end, the ray from the image that lies farthest out: every
    // other image's ray through that end lies inside it.
    const auto outermost = [&](const Point& end, const Point& other_end) -> int {
        for (std::size_t k = 0; k < images.size(); ++k) {
            const Point ray{end.x - images[k].x, end.y - images[k].y};
            const double inward = cross(ray, {other_end.x - end.x, other_end.y - end.y}) > 0.0 ? 1.0 : -1.0;
            bool holds_all = true;
            for (std::size_t j = 0; j < images.size() && holds_all; ++j) {
                const Point other{end.x - images[j].x, end.y - images[j].y};
                holds_all = inward * cross(ray, other) >= 0.0;
            }
            if (holds_all) return static_cast<int>(k);
        }
        return -1;
    };
    const int first_ray = outermost(first, second);
    const int second_ray = outermost(second, first);
    if (first_ray < 0 || second_ray < 0) return everywhere;

    BoundingBox area{limit.x_min - a.x, limit.x_max - a.x, limit.y_min - a.y, limit.y_max - a.y};
    if (radius_m < std::numeric_limits<double>::max() / 4.0) {
        const double reach_m = radius_m + margin_m + 1e-9 * radius_m;
        BoundingBox around_images{images[0].x, images[0].x, images[0].y, images[0].y};
        for (const Point& image : images) around_images = joined(around_images, box_around(image));
        area = {std::max(area.x_min, around_images.x_min - reach_m),
                std::min(area.x_max, around_images.x_max + reach_m),
                std::max(area.y_min, around_images.y_min - reach_m),
                std::min(area.y_max, around_images.y_max + reach_m)};
    }
    if (!(area.x_min <= area.x_max && area.y_min <= area.y_max)) return reach;

    ConvexPolygon polygon(area);
    // On the sources' side of the face, or just across it.
    polygon.keep(side * n.x, side * n.y, margin_m);
    // Inside the outermost rays through the two (widened) ends.
    const auto keep_inside = [&](const Point& end, const Point& other_end, const Point& image) {
        const Point ray{end.x - image.x, end.y - image.y};
        const double inward =
            cross(ray, {other_end.x - end.x, other_end.y - end.y}) > 0.0 ? 1.0 : -1.0;
        // inward·cross(ray, X - end) >= 0
        polygon.keep(-inward * ray.y, inward * ray.x, inward * (ray.y * end.x - ray.x * end.y));
    };
    keep_inside(first, second, images[static_cast<std::size_t>(first_ray)]);
    keep_inside(second, first, images[static_cast<std::size_t>(second_ray)]);

    const BoundingBox box = polygon.box();
    if (box.x_min > box.x_max) return reach;
    // A slanting wedge fills little of its box: cut into strips across its
    // longer side, it is held by boxes that leave far fewer receivers in.
    const double width_m = box.x_max - box.x_min;
    const double height_m = box.y_max - box.y_min;
    const double polygon_m2 = polygon.area();
    const double share = polygon_m2 > 0.0 ? width_m * height_m / polygon_m2 : 1.0;
    const std::size_t strips =
        share < 2.0 ? 1 : std::min(max_reach_pieces, static_cast<std::size_t>(share));
    const bool across_x = width_m >= height_m;
    const double low = across_x ? box.x_min : box.y_min;
    const double extent = across_x ? width_m : height_m;
    for (std::size_t i = 0; i < strips; ++i) {
        ConvexPolygon strip = polygon;
        const double from = low + extent * static_cast<double>(i) / static_cast<double>(strips);
        const double to =
            i + 1 == strips ? low + extent : low + extent * static_cast<double>(i + 1) / static_cast<double>(strips);
        strip.keep(across_x ? 1.0 : 0.0, across_x ? 0.0 : 1.0, -from);
        strip.keep(across_x ? -1.0 : 0.0, across_x ? 0.0 : -1.0, to);
        const BoundingBox piece = strip.box();
        if (piece.x_min > piece.x_max) continue;
        reach.boxes[reach.count++] = widened(
            {piece.x_min + a.x, piece.x_max + a.x, piece.y_min + a.y, piece.y_max + a.y}, margin_m);
    }
    return reach;
}

namespace {

// Puts neighbouring sources of the list into groups no wider than
// `extent_m` across; returns the number of groups.
std::size_t form_groups(Model& model, double extent_m) {
    SpatialIndex& index = model.spatial;
    index.source_groups.clear();
    std::size_t members = 0;
    for (Source& source : model.sources) {
        source.reflection_group = Source::no_group;
        if (source.kind != SourceKind::point && source.kind != SourceKind::line_element) continue;
        const BoundingBox here = box_around(source.position);
        if (!index.source_groups.empty() && members < group_size_limit) {
            const BoundingBox grown = joined(index.source_groups.back().sources, here);
            if (grown.x_max - grown.x_min <= extent_m && grown.y_max - grown.y_min <= extent_m) {
                index.source_groups.back().sources = grown;
                source.reflection_group = index.source_groups.size() - 1;
                ++members;
                continue;
            }
        }
        index.source_groups.emplace_back();
        index.source_groups.back().sources = here;
        source.reflection_group = index.source_groups.size() - 1;
        members = 1;
    }
    return index.source_groups.size();
}

}  // namespace

void group_reflecting_sources(Model& model) {
    if (!model.spatial.built) {
        model.spatial.source_groups.clear();
        for (Source& source : model.sources) source.reflection_group = Source::no_group;
        return;
    }
    // Every group keeps a few boxes per face. On a site with many sources
    // and faces the groups grow wider (their wedges looser) rather than the
    // memory without bound.
    const double faces = static_cast<double>(std::max<std::size_t>(model.spatial.faces.size(), 1));
    const auto group_budget =
        static_cast<std::size_t>(std::max(1.0, boxes_for_all_groups / (faces * max_reach_pieces)));
    double extent_m = group_extent_m;
    while (form_groups(model, extent_m) > group_budget && extent_m < 1e7) extent_m *= 2.0;
}

namespace {

const ReflectionFaces& group_reflections(const Model& model, const SourceGroup& group) {
    return group.reflections.get([&](ReflectionFaces& made) {
        made.reach = receiver_reach(model);
        made.faces.clear();
        std::vector<BoundingBox> boxes;
        const std::vector<FaceRef>& faces = model.spatial.faces;
        for (std::size_t f = 0; f < faces.size(); ++f) {
            const FaceReach reach = face_reach(model.obstacles[faces[f].obstacle], faces[f].edge,
                                               group.sources, model.settings.calc_radius,
                                               made.reach);
            for (std::size_t i = 0; i < reach.count; ++i) {
                made.faces.push_back(static_cast<std::uint32_t>(f));
                boxes.push_back(reach.boxes[i]);
            }
        }
        made.tree.build(boxes);
    });
}

}  // namespace

bool faces_towards(const Model& model, const Source& source, const Point& receiver,
                   std::vector<std::uint32_t>& faces) {
    faces.clear();
    if (!model.spatial.built || source.reflection_group >= model.spatial.source_groups.size()) {
        return false;
    }
    const ReflectionFaces& reflections =
        group_reflections(model, model.spatial.source_groups[source.reflection_group]);
    // Room for every piece at once, taken on a thread's first call.
    if (faces.capacity() < reflections.faces.size()) faces.reserve(reflections.faces.size());
    if (!box_holds_point(reflections.reach, receiver)) return false;
    reflections.tree.query(
        [&](const BoundingBox& box) { return box_holds_point(box, receiver); },
        [&](std::uint32_t item, const BoundingBox& box) {
            if (box_holds_point(box, receiver)) faces.push_back(reflections.faces[item]);
        });
    // Reflected paths are summed in the plain loop's order; a face cut into
    // pieces may be found more than once.
    std::sort(faces.begin(), faces.end());
    faces.erase(std::unique(faces.begin(), faces.end()), faces.end());
    return true;
}

}  // namespace velora

#include "propagation/reflection_candidates.hpp"

#include <array>
#include <cmath>
#include <limits>

#include "model/plan_math.hpp"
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
        add(joined(box_around(first), box_around(last)));
    }
    return any ? widened(reach, 1.0) : no_box;
}

// A group spans no more than this across, so that its wedges stay nearly as
// narrow as those of one source.
constexpr double group_extent_m = 10.0;
constexpr std::size_t group_size_limit = 64;
// At most about 3 million boxes in all (some 130 MB).
constexpr double boxes_for_all_groups = 3e6;

// The steps of `face_reach`. The reflection point is found from the face's
// line held as slope and intercept, which misses the true line by a rounding
// that grows with the coordinates and the slope; the point then moves by
// that rounding times up to 2 + (receiver's distance)/(source's distance
// from the line). The wedge is widened by a margin; where the movement could
// come near it, or a source stands almost on the line, the face is tried for
// every receiver instead.

// The largest coordinate in play, and at least 1 m: what the rounding of
// the face's line grows with.
double coordinate_scale_m(const Point& a, const Point& b, const BoundingBox& sources,
                          const BoundingBox& limit) {
    return std::max({1.0, std::abs(a.x), std::abs(a.y), std::abs(b.x), std::abs(b.y),
                     std::abs(sources.x_min), std::abs(sources.x_max), std::abs(sources.y_min),
                     std::abs(sources.y_max), std::abs(limit.x_min), std::abs(limit.x_max),
                     std::abs(limit.y_min), std::abs(limit.y_max)});
}

// How far the face's line as held misses the face's ends, plus the rounding
// of evaluating it at coordinates of `scale_m`.
double line_error_m(const EdgeLine& line, const Point& a, const Point& b, double scale_m) {
    const double epsilon = std::numeric_limits<double>::epsilon();
    return line.vertical
               ? std::abs(a.x - line.x) + std::abs(b.x - line.x) + 16.0 * epsilon * scale_m
               : std::abs(a.y - (line.slope * a.x + line.intercept)) +
                     std::abs(b.y - (line.slope * b.x + line.intercept)) +
                     16.0 * epsilon *
                         (std::abs(line.intercept) + (std::abs(line.slope) + 1.0) * scale_m);
}

// The corners of the sources' box mirrored in the face, relative to its
// first end `a`; `n` is the unit normal of the face.
struct MirroredSources {
    std::array<Point, 4> images;
    // +1 when the sources stand on the side `n` points to, -1 otherwise.
    double side = 0.0;
    // The distance of the corner nearest to the face's line.
    double nearest_m = std::numeric_limits<double>::infinity();
};

// False when some corner is not clear of the line by ten margins or the
// corners do not all stand on one side of it: the face is then tried for
// every receiver.
bool mirror_sources(const BoundingBox& sources, const Point& a, const Point& n, double margin_m,
                    MirroredSources& mirrored) {
    const std::array<Point, 4> corners{{{sources.x_min, sources.y_min},
                                        {sources.x_max, sources.y_min},
                                        {sources.x_max, sources.y_max},
                                        {sources.x_min, sources.y_max}}};
    for (std::size_t k = 0; k < corners.size(); ++k) {
        const Point c{corners[k].x - a.x, corners[k].y - a.y};
        const double offset_m = n.x * c.x + n.y * c.y;
        const double this_side = offset_m > 0.0 ? 1.0 : -1.0;
        if (!(std::abs(offset_m) > 10.0 * margin_m) || (k > 0 && this_side != mirrored.side)) {
            return false;
        }
        mirrored.side = this_side;
        mirrored.nearest_m = std::min(mirrored.nearest_m, std::abs(offset_m));
        mirrored.images[k] = {c.x - 2.0 * offset_m * n.x, c.y - 2.0 * offset_m * n.y};
    }
    return true;
}

// +1 when the face, from `end` to `other_end`, turns counter-clockwise from
// `ray`, -1 otherwise: the side of the ray the wedge lies on.
double inward_of(const Point& ray, const Point& end, const Point& other_end) {
    return cross(ray, {other_end.x - end.x, other_end.y - end.y}) > 0.0 ? 1.0 : -1.0;
}

// Through `end`, the ray from the image that lies farthest out: every other
// image's ray through that end lies inside it. -1 when no ray holds all.
int outermost_ray(const std::array<Point, 4>& images, const Point& end, const Point& other_end) {
    for (std::size_t k = 0; k < images.size(); ++k) {
        const Point ray{end.x - images[k].x, end.y - images[k].y};
        const double inward = inward_of(ray, end, other_end);
        bool holds_all = true;
        for (std::size_t j = 0; j < images.size() && holds_all; ++j) {
            const Point other{end.x - images[j].x, end.y - images[j].y};
            holds_all = inward * cross(ray, other) >= 0.0;
        }
        if (holds_all) return static_cast<int>(k);
    }
    return -1;
}

// Where receivers are looked for, relative to the face's first end `a`:
// `limit`, cut to `radius_m` (and a margin) around the images when the
// calculation has a radius. Empty (minimum above maximum) when nothing is
// left.
BoundingBox receiver_area(const BoundingBox& limit, const Point& a, double radius_m,
                          double margin_m, const std::array<Point, 4>& images) {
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
    return area;
}

// Keeps the side of the ray from `image` through `end` that the face lies
// on: inward·cross(ray, X - end) >= 0.
void keep_inside_ray(ConvexPolygon& polygon, const Point& end, const Point& other_end,
                     const Point& image) {
    const Point ray{end.x - image.x, end.y - image.y};
    const double inward = inward_of(ray, end, other_end);
    polygon.keep(-inward * ray.y, inward * ray.x, inward * (ray.y * end.x - ray.x * end.y));
}

// The wedge inside `area`: on the sources' side of the face or just across
// it, and inside the outermost rays through the two (widened) ends.
ConvexPolygon wedge_polygon(const BoundingBox& area, const Point& n, double side, double margin_m,
                            const Point& first, const Point& second, const Point& first_image,
                            const Point& second_image) {
    ConvexPolygon polygon(area);
    polygon.keep(side * n.x, side * n.y, margin_m);
    keep_inside_ray(polygon, first, second, first_image);
    keep_inside_ray(polygon, second, first, second_image);
    return polygon;
}

// Adds the wedge to `reach` as boxes, moved back from the face's first end
// `a` and widened by the margin. A slanting wedge fills little of its box:
// cut into strips across its longer side, it is held by boxes that leave far
// fewer receivers in.
void add_wedge_boxes(const ConvexPolygon& polygon, const Point& a, double margin_m,
                     FaceReach& reach) {
    const BoundingBox box = polygon.box();
    if (box.x_min > box.x_max) return;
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
        const double to = i + 1 == strips ? low + extent
                                          : low + extent * static_cast<double>(i + 1) /
                                                      static_cast<double>(strips);
        strip.keep(across_x ? 1.0 : 0.0, across_x ? 0.0 : 1.0, -from);
        strip.keep(across_x ? -1.0 : 0.0, across_x ? 0.0 : -1.0, to);
        const BoundingBox piece = strip.box();
        if (piece.x_min > piece.x_max) continue;
        reach.boxes[reach.count++] = widened(
            {piece.x_min + a.x, piece.x_max + a.x, piece.y_min + a.y, piece.y_max + a.y}, margin_m);
    }
}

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
    const double scale_m = coordinate_scale_m(a, b, sources, limit);
    const double margin_m = std::max(1e-2, 1e-8 * scale_m);
    const double length_m = plan_distance_m(a, b);
    if (!(length_m > margin_m)) return everywhere;

    // Work relative to the face's first end, where the numbers are small.
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const Point t{dx / length_m, dy / length_m};  // along the face
    const Point n{-t.y, t.x};                     // across it
    MirroredSources mirrored;
    if (!mirror_sources(sources, a, n, margin_m, mirrored)) return everywhere;
    const BoundingBox span = joined(limit, sources);
    const double span_m = std::hypot(span.x_max - span.x_min, span.y_max - span.y_min);
    const double line_error = line_error_m(obstacle.edge_data[edge], a, b, scale_m);
    if (!(line_error * (2.0 + span_m / mirrored.nearest_m) < margin_m / 4.0)) return everywhere;

    // The ends, widened along the face.
    const Point first{-margin_m * t.x, -margin_m * t.y};
    const Point second{dx + margin_m * t.x, dy + margin_m * t.y};
    const int first_ray = outermost_ray(mirrored.images, first, second);
    const int second_ray = outermost_ray(mirrored.images, second, first);
    if (first_ray < 0 || second_ray < 0) return everywhere;

    const BoundingBox area = receiver_area(limit, a, radius_m, margin_m, mirrored.images);
    if (!(area.x_min <= area.x_max && area.y_min <= area.y_max)) return reach;
    const ConvexPolygon wedge =
        wedge_polygon(area, n, mirrored.side, margin_m, first, second,
                      mirrored.images[static_cast<std::size_t>(first_ray)],
                      mirrored.images[static_cast<std::size_t>(second_ray)]);
    add_wedge_boxes(wedge, a, margin_m, reach);
    return reach;
}

namespace {

// Puts neighbouring sources of the list from `first_source` on into groups
// no wider than `extent_m` across, after the groups of the sources before
// it (`first_group` of them); returns the number of groups it made.
std::size_t form_groups(Model& model, double extent_m, std::size_t first_source,
                        std::size_t first_group) {
    SpatialIndex& index = model.spatial;
    index.source_groups.resize(first_group);
    std::size_t members = 0;
    for (std::size_t position = first_source; position < model.sources.size(); ++position) {
        Source& source = model.sources[position];
        source.reflection_group = Source::no_group;
        if (source.kind != SourceKind::point && source.kind != SourceKind::line_element) continue;
        const BoundingBox here = box_around(source.position);
        if (index.source_groups.size() > first_group && members < group_size_limit) {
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
    return index.source_groups.size() - first_group;
}

// Groups the sources from `first_source` on, widening the groups until
// they fit the budget.
void group_from(Model& model, std::size_t first_source) {
    std::size_t first_group = 0;
    for (std::size_t position = 0; position < first_source && position < model.sources.size(); ++position) {
        const std::size_t group = model.sources[position].reflection_group;
        if (group != Source::no_group) first_group = std::max(first_group, group + 1);
    }
    // Every group keeps a few boxes per face. On a site with many sources
    // and faces the groups grow wider (their wedges looser) rather than the
    // memory without bound.
    const double faces = static_cast<double>(std::max<std::size_t>(model.spatial.faces.size(), 1));
    const auto group_budget =
        static_cast<std::size_t>(std::max(1.0, boxes_for_all_groups / (faces * max_reach_pieces)));
    double extent_m = group_extent_m;
    while (form_groups(model, extent_m, first_source, first_group) > group_budget && extent_m < 1e7) {
        extent_m *= 2.0;
    }
}

}  // namespace

void group_reflecting_sources(Model& model) {
    if (!model.spatial.built) {
        model.spatial.source_groups.clear();
        for (Source& source : model.sources) source.reflection_group = Source::no_group;
        return;
    }
    group_from(model, 0);
}

void group_added_sources(Model& model, std::size_t first_source) {
    if (!model.spatial.built) {
        for (std::size_t position = first_source; position < model.sources.size(); ++position) {
            model.sources[position].reflection_group = Source::no_group;
        }
        return;
    }
    group_from(model, first_source);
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
    // Room for every piece at once, taken on a work area's first call.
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

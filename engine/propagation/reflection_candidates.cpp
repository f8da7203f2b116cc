#include "propagation/reflection_candidates.hpp"

#include <array>
#include <cmath>
#include <limits>

#include "model/box_tree.hpp"

namespace velora {

const Obstacle* wall_behind(const Model& model, const Obstacle& system, std::uint64_t edge) {
    if (edge >= system.akadaly_index.size()) return nullptr;
    const std::uint64_t wall = system.akadaly_index[edge];
    return wall < model.obstacles.size() ? &model.obstacles[wall] : nullptr;
}

namespace detail {

// A facade element does not reflect from the face it radiates from.
bool is_own_face(const Model& model, const Source& source, const Obstacle& obstacle,
                 std::uint64_t edge) {
    if (obstacle.is_wall_system) {
        const Obstacle* wall = wall_behind(model, obstacle, edge);
        return wall != nullptr && source.building_id == wall->id;
    }
    return source.building_id == obstacle.id && edge == source.building_side;
}

}  // namespace detail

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

// Where the receivers of any run can stand: observation points, the grid,
// and in front of the obstacles (barrier loads). A receiver elsewhere is
// still served, by trying every face.
BoundingBox receiver_reach(const Model& model) {
    bool any = false;
    BoundingBox reach;
    const auto add = [&](const BoundingBox& box) {
        reach = any ? joined(reach, box) : box;
        any = true;
    };
    for (const Obstacle& obstacle : model.obstacles) add(obstacle.bbox);
    for (const ObservationPoint& point : model.observation_points) add(box_around(point.position));
    const ReceptorGrid& grid = model.grid;
    if (grid.receptor_count > 0) {
        const double half_x_m = static_cast<double>(grid.x_extent) / 2.0 + grid.dx;
        const double half_y_m = static_cast<double>(grid.y_extent) / 2.0 + grid.dy;
        add({grid.centre.x - half_x_m, grid.centre.x + half_x_m, grid.centre.y - half_y_m,
             grid.centre.y + half_y_m});
    }
    return any ? widened(reach, 1.0) : no_box;
}

}  // namespace

BoundingBox face_reach(const Obstacle& obstacle, std::uint64_t edge, const Point& source,
                       double radius_m, const BoundingBox& limit) {
    if (edge < 1 || edge >= obstacle.corners.size() || edge >= obstacle.edge_data.size()) {
        return no_box;
    }
    const Point& a = obstacle.corners[edge - 1];
    const Point& b = obstacle.corners[edge];
    const EdgeLine& line = obstacle.edge_data[edge];

    // The reflection point is found from the face's line held as slope and
    // intercept, which misses the true line by a rounding that grows with the
    // coordinates and the slope; the point then moves by that rounding times
    // up to 2 + (receiver's distance)/(source's distance from the line). The
    // wedge is widened by `margin_m`; where the movement could come near it,
    // or the source stands almost on the line, the face is tried for every
    // receiver instead.
    const double scale_m =
        std::max({1.0, std::abs(source.x), std::abs(source.y), std::abs(a.x), std::abs(a.y),
                  std::abs(b.x), std::abs(b.y), std::abs(limit.x_min), std::abs(limit.x_max),
                  std::abs(limit.y_min), std::abs(limit.y_max)});
    const double margin_m = std::max(1e-2, 1e-8 * scale_m);
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length_m = std::sqrt(dx * dx + dy * dy);
    if (!(length_m > margin_m)) return limit;
    const double epsilon = std::numeric_limits<double>::epsilon();
    const double line_error_m =
        line.vertical
            ? std::abs(a.x - line.x) + std::abs(b.x - line.x) + 16.0 * epsilon * scale_m
            : std::abs(a.y - (line.slope * a.x + line.intercept)) +
                  std::abs(b.y - (line.slope * b.x + line.intercept)) +
                  16.0 * epsilon * (std::abs(line.intercept) + (std::abs(line.slope) + 1.0) * scale_m);
    const BoundingBox span = joined(limit, box_around(source));
    const double span_m = std::hypot(span.x_max - span.x_min, span.y_max - span.y_min);

    // Work relative to the face's first end, where the numbers are small.
    const Point s{source.x - a.x, source.y - a.y};
    const Point t{dx / length_m, dy / length_m};  // along the face
    const Point n{-t.y, t.x};                     // across it
    const double source_offset_m = n.x * s.x + n.y * s.y;
    if (!(std::abs(source_offset_m) > 10.0 * margin_m) ||
        !(line_error_m * (2.0 + span_m / std::abs(source_offset_m)) < margin_m / 4.0)) {
        return limit;
    }
    const double side = source_offset_m > 0.0 ? 1.0 : -1.0;
    const Point image{s.x - 2.0 * source_offset_m * n.x, s.y - 2.0 * source_offset_m * n.y};
    const Point u{-margin_m * t.x - image.x, -margin_m * t.y - image.y};  // image -> first end
    const Point w{dx + margin_m * t.x - image.x, dy + margin_m * t.y - image.y};  // -> second end
    const double turn = u.x * w.y - u.y * w.x;
    const double sense = turn > 0.0 ? 1.0 : -1.0;

    BoundingBox area{limit.x_min - a.x, limit.x_max - a.x, limit.y_min - a.y, limit.y_max - a.y};
    if (radius_m < std::numeric_limits<double>::max() / 4.0) {
        const double reach_m = radius_m + margin_m + 1e-9 * radius_m;
        area = {std::max(area.x_min, image.x - reach_m), std::min(area.x_max, image.x + reach_m),
                std::max(area.y_min, image.y - reach_m), std::min(area.y_max, image.y + reach_m)};
    }
    if (!(area.x_min <= area.x_max && area.y_min <= area.y_max)) return no_box;

    ConvexPolygon polygon(area);
    // On the source's side of the face, or just across it.
    polygon.keep(side * n.x, side * n.y, margin_m);
    // Between the rays from the image through the two (widened) ends.
    polygon.keep(-sense * u.y, sense * u.x, sense * (u.y * image.x - u.x * image.y));
    polygon.keep(sense * w.y, -sense * w.x, sense * (image.y * w.x - image.x * w.y));
    const BoundingBox box = polygon.box();
    if (box.x_min > box.x_max) return no_box;
    return widened({box.x_min + a.x, box.x_max + a.x, box.y_min + a.y, box.y_max + a.y}, margin_m);
}

const ReflectionFaces& reflection_faces(const Model& model, const Source& source,
                                        std::span<const std::size_t> source_inside) {
    return source.reflection_faces.get([&](ReflectionFaces& made) {
        made.faces.clear();
        // Faces are numbered in 32 bits; a site beyond that is served by
        // trying every face.
        if (model.obstacles.size() > UINT32_MAX) {
            made.reach = no_box;
            return;
        }
        made.reach = receiver_reach(model);
        std::vector<BoundingBox> boxes;
        bool numbered = true;
        for_each_reflecting_face(model, source, source_inside, [&](std::size_t k, std::uint64_t u) {
            numbered = numbered && u <= UINT32_MAX;
            const BoundingBox box = face_reach(model.obstacles[k], u, source.position,
                                               model.settings.calc_radius, made.reach);
            if (box.x_min > box.x_max) return;
            made.faces.push_back({static_cast<std::uint32_t>(k), static_cast<std::uint32_t>(u)});
            boxes.push_back(box);
        });
        if (!numbered) made.reach = no_box;
        made.tree.build(boxes);
    });
}

bool faces_towards(const ReflectionFaces& source_faces, const Point& receiver,
                   std::vector<std::uint32_t>& faces) {
    faces.clear();
    if (!box_holds_point(source_faces.reach, receiver)) return false;
    source_faces.tree.query([&](const BoundingBox& box) { return box_holds_point(box, receiver); },
                            [&](std::uint32_t item) { faces.push_back(item); });
    std::sort(faces.begin(), faces.end());
    return true;
}

}  // namespace velora

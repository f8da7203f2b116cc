// The reflection wedges may only ever leave in more receivers than the plain
// loop reflects to, never fewer: whatever the face, however slanted and far
// from the origin, a receiver the face reflects a source to within the
// radius lies in one of the face's boxes, and the faces a receiver is given
// hold every face that reflects to it, in summing order.
#include "propagation/reflection_candidates.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "model/obstacle_preparation.hpp"
#include "model/obstacle_search.hpp"
#include "model/plan_geometry.hpp"
#include "model/source_preparation.hpp"
#include "propagation/reflection_point.hpp"
#include "support/draw.hpp"
#include "support/read_input.hpp"

namespace velora {
namespace {

using testing::Draw;

constexpr double unlimited_m = std::numeric_limits<double>::max();

// A face from a to b as a wall's ring, tall enough that every ray meets it:
// only the plan decides.
Obstacle face(const Point& a, const Point& b) {
    Obstacle wall;
    wall.id = "F";
    wall.is_wall = true;
    wall.corner_count = 2;
    wall.corners = {a, b, a};
    wall.edge_data = {EdgeLine{}, make_edge_line(a, b), make_edge_line(b, a)};
    wall.top = 1e9;
    return wall;
}

bool same_box(const BoundingBox& a, const BoundingBox& b) {
    return a.x_min == b.x_min && a.x_max == b.x_max && a.y_min == b.y_min && a.y_max == b.y_max;
}

bool held(const FaceReach& reach, const Point& receiver) {
    for (std::size_t i = 0; i < reach.count; ++i) {
        if (box_holds_point(reach.boxes[i], receiver)) return true;
    }
    return false;
}

std::string describe(const Point& point) {
    char text[80];
    std::snprintf(text, sizeof text, "(%.17g, %.17g)", point.x, point.y);
    return text;
}

std::string describe(const BoundingBox& box) {
    char text[160];
    std::snprintf(text, sizeof text, "[%.17g, %.17g] x [%.17g, %.17g]", box.x_min, box.x_max,
                  box.y_min, box.y_max);
    return text;
}

Point mirrored(const Point& p, const Point& a, const Point& b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy);
    const Point foot{a.x + t * dx, a.y + t * dy};
    return {2.0 * foot.x - p.x, 2.0 * foot.y - p.y};
}

// Faces short and long, at any angle, exactly along an axis or all but
// vertical, near the origin and in national-grid coordinates; sources in
// boxes up to 10 m across (or single points) from a millimetre to 200 m off
// the face's line, now and then across it; receivers anywhere in the limit,
// and on the rays through the face's ends (exactly, within the tolerance,
// just inside and just beyond) out to where the limit or the radius cuts
// them off.
TEST(ReflectionCandidates, ReachHoldsEveryReceiverTheFaceReflectsTo) {
    Draw draw(5150);
    int wedge_checks = 0;
    for (int n = 0; n < 3000; ++n) {
        const std::vector<Point> origins{{0.0, 0.0}, {1000.0, 1000.0}, {650000.0, 250000.0}};
        const Point origin = origins[static_cast<std::size_t>(n % 3)];
        const Point a{origin.x + draw.whole(-50, 50) + (draw.one_in(2) ? 0.0 : draw.between(0, 1)),
                      origin.y + draw.whole(-50, 50) + (draw.one_in(2) ? 0.0 : draw.between(0, 1))};
        const double length_m =
            (draw.one_in(20) ? 0.005 : draw.pick({0.5, 3.0, 20.0, 150.0})) * draw.between(0.5, 1.5);
        Point b;
        switch (draw.whole(0, 3)) {
            case 0:
                b = {a.x + (draw.one_in(2) ? length_m : -length_m), a.y};
                break;
            case 1:
                b = {a.x, a.y + (draw.one_in(2) ? length_m : -length_m)};
                break;
            case 2:
                b = {a.x + draw.pick({1.5e-9, 1e-7, -1e-5}) * length_m,
                     a.y + (draw.one_in(2) ? length_m : -length_m)};
                break;
            default: {
                const double angle = draw.between(0, 6.283185307179586);
                b = {a.x + length_m * std::cos(angle), a.y + length_m * std::sin(angle)};
            }
        }
        const Obstacle wall = face(a, b);
        const Point t{(b.x - a.x) / std::hypot(b.x - a.x, b.y - a.y),
                      (b.y - a.y) / std::hypot(b.x - a.x, b.y - a.y)};
        const Point normal{-t.y, t.x};

        // The sources' box, beside the face or beyond its ends, with its
        // corner nearest the face's line at a drawn distance from it; now
        // and then the box is left where it lies, often across the line.
        const double along_m = draw.between(-0.5, 1.5) * length_m + draw.between(-5, 5);
        const double side = draw.one_in(2) ? 1.0 : -1.0;
        const double off_m =
            draw.pick({1e-3, 0.08, 0.12, 0.5, 3.0, 20.0, 200.0}) * draw.between(0.8, 1.2);
        const double width_m = draw.one_in(3) ? 0.0 : draw.between(0, 10);
        const double height_m = draw.one_in(3) ? 0.0 : draw.between(0, 10);
        Point centre{a.x + along_m * t.x + side * off_m * normal.x,
                     a.y + along_m * t.y + side * off_m * normal.y};
        if (!draw.one_in(8)) {
            double nearest_m = std::numeric_limits<double>::infinity();
            for (const double x : {-width_m / 2, width_m / 2}) {
                for (const double y : {-height_m / 2, height_m / 2}) {
                    nearest_m = std::min(nearest_m, side * (normal.x * (centre.x + x - a.x) +
                                                            normal.y * (centre.y + y - a.y)));
                }
            }
            centre = {centre.x + side * (off_m - nearest_m) * normal.x,
                      centre.y + side * (off_m - nearest_m) * normal.y};
        }
        const BoundingBox sources{centre.x - width_m / 2, centre.x + width_m / 2,
                                  centre.y - height_m / 2, centre.y + height_m / 2};
        const double half_m = draw.pick({30.0, 200.0, 800.0});
        const Point limit_centre{a.x + draw.between(-half_m, half_m) / 2,
                                 a.y + draw.between(-half_m, half_m) / 2};
        const BoundingBox limit{limit_centre.x - half_m, limit_centre.x + half_m,
                                limit_centre.y - half_m, limit_centre.y + half_m};
        const double radius_m = draw.pick({40.0, 150.0, 1000.0, 100000.0, unlimited_m});

        const FaceReach reach = face_reach(wall, 1, sources, radius_m, limit);
        ASSERT_LE(reach.count, max_reach_pieces);
        const bool whole_limit = reach.count == 1 && same_box(reach.boxes[0], limit);

        for (int s = 0; s < 6; ++s) {
            const Point source = s < 4 ? Point{s % 2 == 0 ? sources.x_min : sources.x_max,
                                               s < 2 ? sources.y_min : sources.y_max}
                                       : Point{draw.between(sources.x_min, sources.x_max),
                                               draw.between(sources.y_min, sources.y_max)};
            const Point image = mirrored(source, a, b);
            for (int r = 0; r < 24; ++r) {
                Point receiver;
                if (r < 8) {
                    receiver = {draw.between(limit.x_min, limit.x_max),
                                draw.between(limit.y_min, limit.y_max)};
                } else {
                    // On the ray from the image through a point of the face:
                    // anywhere along it, or as far out as the limit and the
                    // radius let it go, where the wedge's boxes end. The
                    // point lies at an end, within the tolerance of one, a
                    // little inside or beyond one, anywhere, or at the foot
                    // of the source, whose ray leaves the face square.
                    const double foot =
                        ((source.x - a.x) * (b.x - a.x) + (source.y - a.y) * (b.y - a.y)) /
                        ((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));
                    const double share = r % 4 == 0 ? draw.between(0, 1)
                                         : r % 4 == 1
                                             ? foot
                                             : (r % 2 == 0 ? 0.0 : 1.0) +
                                                   draw.pick({0.0, 1e-10, -1e-10, 1e-3, -1e-3});
                    const Point on_face{a.x + share * (b.x - a.x), a.y + share * (b.y - a.y)};
                    const double dx = on_face.x - image.x;
                    const double dy = on_face.y - image.y;
                    const double to_face_m = std::hypot(dx, dy);
                    if (!(to_face_m > 0.0)) continue;
                    const Point along{dx / to_face_m, dy / to_face_m};
                    double onward_m = draw.between(0, 2 * half_m);
                    if (r >= 16) {
                        const auto to_side = [](double from, double step, double low, double high) {
                            return step > 0.0   ? (high - from) / step
                                   : step < 0.0 ? (low - from) / step
                                                : std::numeric_limits<double>::infinity();
                        };
                        onward_m = std::min({to_side(on_face.x, along.x, limit.x_min, limit.x_max),
                                             to_side(on_face.y, along.y, limit.y_min, limit.y_max),
                                             radius_m - to_face_m}) -
                                   draw.pick({0.0, 1e-9, 1e-6, 1e-3});
                    }
                    receiver = {on_face.x + along.x * onward_m, on_face.y + along.y * onward_m};
                }
                if (!box_holds_point(limit, receiver)) continue;
                const ReflectionPoint point =
                    reflection_point(wall, 1, {source, 0.0}, {receiver, 0.0});
                if (!point.valid || point.to_source_m + point.to_receiver_m > radius_m) continue;
                wedge_checks += whole_limit ? 0 : 1;
                ASSERT_TRUE(held(reach, receiver))
                    << "face " << describe(a) << " - " << describe(b) << ", sources "
                    << describe(sources) << ", source " << describe(source) << ", receiver "
                    << describe(receiver) << ", limit " << describe(limit) << ", radius "
                    << radius_m << ", case " << n;
            }
        }
    }
    // The draw must keep finding reflections that a wedge has to hold, or
    // the test proves nothing.
    EXPECT_GT(wedge_checks, 40000);
}

// A 10 m face along y = 1000 and a source 10 m in front of its middle: the
// reflections spread from the image at (1005, 990) through the face's ends,
// and reach 100 m from it.
TEST(ReflectionCandidates, ReachIsTheWedgeOnTheSourcesSideWithinTheRadius) {
    const Obstacle wall = face({1000, 1000}, {1010, 1000});
    const BoundingBox limit{0, 2000, 0, 2000};
    const BoundingBox square_on{1005, 1005, 1010, 1010};
    const double radius_m = 100.0;

    const FaceReach wedge = face_reach(wall, 1, square_on, radius_m, limit);
    ASSERT_GT(wedge.count, 0u);
    struct Case {
        const char* title;
        Point receiver;
        bool held;
    };
    const Case cases[] = {
        {"straight back", {1005, 1080}, true},
        {"on the ray through the east end", {1014.99, 1009.98}, true},
        {"to the side, within the radius", {1100, 1010}, false},
        {"far to the side", {1500, 1010}, false},
        {"behind the face", {1005, 995}, false},
        {"straight back beyond the radius", {1005, 1095}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(held(wedge, c.receiver), c.held) << c.title;
    }
    for (std::size_t i = 0; i < wedge.count; ++i) {
        const BoundingBox& box = wedge.boxes[i];
        EXPECT_GE(box.y_min, 1000 - 0.05) << describe(box);
        EXPECT_LE(box.y_max, 990 + radius_m + 0.05) << describe(box);
        EXPECT_GE(box.x_min, 1005 - radius_m - 0.05) << describe(box);
        EXPECT_LE(box.x_max, 1005 + radius_m + 0.05) << describe(box);
    }
    // Where receivers can only be reached beyond the radius: none.
    EXPECT_EQ(face_reach(wall, 1, square_on, radius_m, {1200, 1400, 1000, 1400}).count, 0u);

    // Sources on both sides of the face's line can be reflected anywhere.
    const FaceReach straddling = face_reach(wall, 1, {1003, 1007, 995, 1005}, radius_m, limit);
    ASSERT_EQ(straddling.count, 1u);
    EXPECT_TRUE(same_box(straddling.boxes[0], limit)) << describe(straddling.boxes[0]);
}

using testing::input_number;

// On whole sites, with sources grouped as a run groups them: every face
// that reflects a source to a receiver within the radius is among the faces
// the receiver is given, which come in the order of the face list.
TEST(ReflectionCandidates, FacesTowardsAReceiverHoldEveryFaceThatReflectsToIt) {
    Draw draw(8088);
    int reflected = 0;
    int answered = 0;
    for (const Point& origin : {Point{1000.0, 1000.0}, Point{650000.0, 250000.0}}) {
        const auto at = [&](double x, double y) {
            return input_number(origin.x + x) + " " + input_number(origin.y + y);
        };
        std::ostringstream text;
        for (int i = 0; i < 25; ++i) {
            const double x = draw.whole(0, 110);
            const double y = draw.whole(0, 110);
            const double w = draw.whole(2, 15);
            const double h = draw.whole(2, 15);
            text << "ZEPT E" << i << " " << draw.whole(3, 20) << " 4 " << at(x, y) << " "
                 << at(x + w, y) << " " << at(x + w, y + h) << " " << at(x, y + h) << "\n";
        }
        text << "ZEPT SLANT 8 3 " << at(20, 60) << " " << at(47.5, 71.25) << " " << at(31, 95)
             << "\n";
        text << "ZFAL W1 " << at(60, 20) << " " << at(60, 45) << " 6 0\n"
             << "ZFAL W2 " << at(60, 45) << " " << at(81.7, 52.3) << " 6 0 W1\n";
        for (int i = 0; i < 8; ++i) {
            text << "ZPOF S" << i << " " << at(draw.between(0, 120), draw.between(0, 120)) << " "
                 << draw.whole(1, 6) << " 90\n";
        }
        text << "ZVOF L1 " << at(-5, 50) << " " << at(125, 58) << " 1 80 0\n"
             << "ZVIP V1 " << at(-20, -20) << " 1\n"
             << "ZREC 130 130 5 5 1,5 " << at(60, 60) << "\n";
        const auto read = testing::read_input_text(text.str());
        ASSERT_EQ(read.error, "");
        Model model = read.model;
        prepare_obstacles(model);
        build_spatial_index(model);
        std::ostringstream ignored;
        prepare_sources(model, ignored);

        for (const double radius_m : {100000.0, 45.0}) {
            model.settings.calc_radius = radius_m;
            group_reflecting_sources(model);
            for (const Source& source : model.sources) {
                if (source.kind != SourceKind::point && source.kind != SourceKind::line_element) {
                    continue;
                }
                ASSERT_LT(source.reflection_group, model.spatial.source_groups.size()) << source.id;
                EXPECT_TRUE(box_holds_point(
                    model.spatial.source_groups[source.reflection_group].sources, source.position))
                    << source.id;
            }
            std::vector<std::uint32_t> found;
            for (int n = 0; n < 100; ++n) {
                const Point receiver{origin.x + draw.between(-30, 140),
                                     origin.y + draw.between(-30, 140)};
                const double receiver_z_m = draw.between(0, 10);
                for (const Source& source : model.sources) {
                    if (!faces_towards(model, source, receiver, found)) continue;
                    ++answered;
                    ASSERT_TRUE(std::adjacent_find(found.begin(), found.end(),
                                                   [](std::uint32_t a, std::uint32_t b) {
                                                       return a >= b;
                                                   }) == found.end());
                    for (std::uint32_t f = 0; f < model.spatial.faces.size(); ++f) {
                        const FaceRef& ref = model.spatial.faces[f];
                        const ReflectionPoint point = reflection_point(
                            model.obstacles[ref.obstacle], ref.edge,
                            {source.position, source.abs_z}, {receiver, receiver_z_m});
                        if (!point.valid || point.to_source_m + point.to_receiver_m > radius_m)
                            continue;
                        ++reflected;
                        ASSERT_TRUE(std::binary_search(found.begin(), found.end(), f))
                            << model.obstacles[ref.obstacle].id << " edge " << ref.edge
                            << ", source " << source.id << " " << describe(source.position)
                            << ", receiver " << describe(receiver) << ", radius " << radius_m;
                    }
                }
            }
        }
    }
    EXPECT_GT(answered, 20000);
    EXPECT_GT(reflected, 20000);
}

}  // namespace
}  // namespace velora

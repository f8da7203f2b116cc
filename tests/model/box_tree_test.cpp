// The obstacle index may only ever find more than the plain loops act on,
// never less, and the searches built on it hand their finds out in list
// order. These tests hold the tree, the path corridor's test of its nodes and
// the site searches to that, on boxes and paths drawn to sit where an index
// goes wrong: boxes that only touch or have no width, duplicates, partly
// filled nodes, paths along the axes or all but vertical, and coordinates as
// large as those of a national grid.
#include "model/box_tree.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "model/obstacle_preparation.hpp"
#include "model/obstacle_search.hpp"
#include "model/plan_geometry.hpp"
#include "support/draw.hpp"
#include "support/read_input.hpp"

namespace velora {
namespace {

using testing::Draw;

constexpr Point eov_origin{650000.0, 250000.0};

BoundingBox box_of(const Point& a, const Point& b) {
    return {std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y), std::max(a.y, b.y)};
}

bool same_box(const BoundingBox& a, const BoundingBox& b) {
    return a.x_min == b.x_min && a.x_max == b.x_max && a.y_min == b.y_min && a.y_max == b.y_max;
}

std::string describe(const BoundingBox& box) {
    char text[160];
    std::snprintf(text, sizeof text, "[%.17g, %.17g] x [%.17g, %.17g]", box.x_min, box.x_max,
                  box.y_min, box.y_max);
    return text;
}

std::string describe(const Point& point) {
    char text[80];
    std::snprintf(text, sizeof text, "(%.17g, %.17g)", point.x, point.y);
    return text;
}

// Mostly whole metres on a small patch, so that boxes touch, overlap,
// coincide and lose their width often; now and then a box with fractional
// sides, or one in a far district that stretches the curve's lattice until
// most centres share a cell.
BoundingBox random_box(Draw& draw, const Point& origin) {
    if (draw.one_in(50)) {
        const double x = origin.x + 1e5 + draw.between(0, 10);
        return {x, x + draw.between(0, 5), origin.y - 3e4, origin.y - 3e4 + draw.between(0, 5)};
    }
    if (draw.one_in(5)) {
        const double x = origin.x + draw.between(0, 40);
        const double y = origin.y + draw.between(0, 40);
        return {x, x + draw.between(0, 6), y, y + draw.between(0, 6)};
    }
    const double x = origin.x + draw.whole(0, 40);
    const double y = origin.y + draw.whole(0, 40);
    return {x, x + (draw.one_in(4) ? 0 : draw.whole(1, 8)), y,
            y + (draw.one_in(4) ? 0 : draw.whole(1, 8))};
}

// What the tree hands out for a test applied alike to its nodes and, by the
// visitor, to the items; each item at most once and with its own box.
template <class Meets>
std::vector<std::uint32_t> tree_answer(const BoxTree& tree, const std::vector<BoundingBox>& boxes,
                                       const Meets& meets) {
    std::vector<std::uint32_t> visited;
    std::vector<std::uint32_t> answer;
    tree.query(meets, [&](std::uint32_t id, const BoundingBox& box) {
        visited.push_back(id);
        EXPECT_LT(id, boxes.size());
        if (id < boxes.size()) {
            EXPECT_TRUE(same_box(box, boxes[id])) << id;
        }
        if (meets(box)) answer.push_back(id);
    });
    std::sort(visited.begin(), visited.end());
    EXPECT_EQ(std::adjacent_find(visited.begin(), visited.end()), visited.end());
    std::sort(answer.begin(), answer.end());
    return answer;
}

template <class Meets>
std::vector<std::uint32_t> plain_answer(const std::vector<BoundingBox>& boxes, const Meets& meets) {
    std::vector<std::uint32_t> answer;
    for (std::uint32_t i = 0; i < boxes.size(); ++i) {
        if (meets(boxes[i])) answer.push_back(i);
    }
    return answer;
}

// The sizes around a node's eight: an empty tree, a lone item, one full node,
// one item over, a full second level and one over, and a tree of four levels.
TEST(BoxTree, BoxAndPointQueriesFindExactlyThePlainLoopsBoxes) {
    Draw draw(20240611);
    for (const std::size_t count : {0u, 1u, 2u, 8u, 9u, 64u, 65u, 1000u}) {
        const int trees = count >= 1000 ? 4 : 40;
        for (int t = 0; t < trees; ++t) {
            const Point origin = t % 2 == 0 ? Point{0.0, 0.0} : eov_origin;
            std::vector<BoundingBox> boxes;
            for (std::size_t i = 0; i < count; ++i) {
                const bool duplicate = !boxes.empty() && draw.one_in(8);
                boxes.push_back(duplicate ? boxes[static_cast<std::size_t>(
                                                draw.whole(0, static_cast<int>(boxes.size()) - 1))]
                                          : random_box(draw, origin));
            }
            BoxTree tree;
            tree.build(boxes);
            ASSERT_EQ(tree.item_count(), count);
            ASSERT_EQ(tree.empty(), count == 0);
            // A test that passes everything reaches every item once.
            std::vector<std::uint32_t> all(count);
            for (std::uint32_t i = 0; i < count; ++i) all[i] = i;
            EXPECT_EQ(tree_answer(tree, boxes, [](const BoundingBox&) { return true; }), all);

            for (int q = 0; q < 30; ++q) {
                // Query boxes and points often share a side or a corner with
                // an item.
                BoundingBox query = random_box(draw, origin);
                if (!boxes.empty() && draw.one_in(3)) {
                    const BoundingBox& item = draw.pick(boxes);
                    query = draw.one_in(2) ? item
                                           : BoundingBox{item.x_max, item.x_max + draw.whole(0, 3),
                                                         item.y_min - draw.whole(0, 3), item.y_min};
                }
                const auto meets = [&](const BoundingBox& box) { return boxes_meet(box, query); };
                ASSERT_EQ(tree_answer(tree, boxes, meets), plain_answer(boxes, meets))
                    << count << " boxes, query " << describe(query);

                const Point point{draw.one_in(2) ? query.x_min : query.x_max,
                                  draw.one_in(2) ? query.y_min : query.y_max};
                const auto holds = [&](const BoundingBox& box) {
                    return box_holds_point(box, point);
                };
                ASSERT_EQ(tree_answer(tree, boxes, holds), plain_answer(boxes, holds))
                    << count << " boxes, point " << describe(point);
            }
        }
    }
}

struct Segment {
    Point a;
    Point b;
};

// A closed ring around `centre`: a whole-metre rectangle, a wall's
// out-and-back ring, a star-shaped polygon, or a sliver whose long sides are
// all but vertical.
std::vector<Point> random_ring(Draw& draw, const Point& centre) {
    switch (draw.whole(0, 3)) {
        case 0: {
            const double x = centre.x + draw.whole(-10, 0);
            const double y = centre.y + draw.whole(-10, 0);
            const double w = draw.whole(1, 12);
            const double h = draw.whole(1, 12);
            return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}, {x, y}};
        }
        case 1: {
            const Point a{centre.x + draw.between(-15, 15), centre.y + draw.between(-15, 15)};
            const Point b = draw.one_in(3) ? Point{a.x, a.y + draw.whole(1, 20)}
                                           : Point{centre.x + draw.between(-15, 15),
                                                   centre.y + draw.between(-15, 15)};
            return {a, b, a};
        }
        case 2: {
            std::vector<double> angles;
            const int corners = draw.whole(3, 7);
            for (int i = 0; i < corners; ++i) angles.push_back(draw.between(0, 6.283185307179586));
            std::sort(angles.begin(), angles.end());
            std::vector<Point> ring;
            for (const double angle : angles) {
                const double radius = draw.between(1, 15);
                ring.push_back(
                    {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)});
            }
            ring.push_back(ring.front());
            return ring;
        }
        default: {
            const double x = centre.x + draw.between(-5, 5);
            const double y = centre.y + draw.between(-10, 0);
            const double lean =
                draw.pick(std::vector<double>{0.0, 0.5e-9, 1.0e-9, 1.2e-9, 3e-9, 1e-6});
            const double width = draw.pick(std::vector<double>{1e-9, 2e-9, 1e-3, 2.0});
            return {{x, y}, {x + lean, y + 10}, {x + lean + width, y + 10}, {x + width, y}, {x, y}};
        }
    }
}

// A path near the ring: anywhere, along an axis, all but vertical (just
// either side of where a line counts as vertical), or starting a few
// tolerances off one of the ring's corners.
Segment random_path(Draw& draw, const Point& centre, const std::vector<Point>& ring) {
    const auto near = [&] {
        return Point{centre.x + draw.between(-25, 25), centre.y + draw.between(-25, 25)};
    };
    const auto off_corner = [&] {
        const Point& corner = draw.pick(ring);
        const std::vector<double> offsets{0.0, 0.5e-9, -0.5e-9, 1e-9, -1e-9, 2e-9, -2e-9};
        return Point{corner.x + draw.pick(offsets), corner.y + draw.pick(offsets)};
    };
    Point a = draw.one_in(3) ? off_corner() : near();
    Point b = draw.one_in(3) ? off_corner() : near();
    switch (draw.whole(0, 4)) {
        case 0:
            b.y = a.y;
            break;
        case 1:
            b.x = a.x;
            break;
        case 2: {
            const double dx =
                draw.pick(std::vector<double>{0.5e-9, 0.99e-9, 1.0e-9, 1.01e-9, 1.5e-9, 3e-9});
            b.x = a.x + (draw.one_in(2) ? dx : -dx);
            break;
        }
        default:
            break;
    }
    return {a, b};
}

// A tree node holds an obstacle's box and more. The plain loop acts on an
// obstacle whose box meets the path's and one of whose edges the path
// crosses; the corridor must then pass the obstacle's box and every box
// around it.
TEST(PathCorridor, PassesEveryBoxAroundAnObstacleThePathCrosses) {
    Draw draw(7041);
    int crossings = 0;
    for (int n = 0; n < 6000; ++n) {
        const Point centre = n % 2 == 0 ? Point{40.0, 30.0} : eov_origin;
        const std::vector<Point> ring = random_ring(draw, centre);
        const Segment path = random_path(draw, centre, ring);
        const PathCorridor corridor{make_edge_line(path.a, path.b), box_of(path.a, path.b)};
        const BoundingBox ring_box = bounding_box(ring);
        if (!boxes_meet(ring_box, corridor.box)) continue;
        bool crossed = false;
        for (std::size_t i = 1; i < ring.size(); ++i) {
            crossed =
                crossed || intersect_segments(corridor.line, make_edge_line(ring[i - 1], ring[i]),
                                              path.a, path.b, ring[i - 1], ring[i])
                               .crosses;
        }
        if (!crossed) continue;
        ++crossings;
        const BoundingBox around =
            draw.one_in(2) ? widened(ring_box, draw.between(0, 30))
                           : BoundingBox{ring_box.x_min - draw.between(0, 30), ring_box.x_max,
                                         ring_box.y_min, ring_box.y_max + draw.between(0, 30)};
        for (const BoundingBox& area : {ring_box, around}) {
            ASSERT_TRUE(corridor.may_cross(area))
                << "path " << describe(path.a) << " - " << describe(path.b) << ", area "
                << describe(area) << ", case " << n;
        }
    }
    // The draw must keep meeting the rings, or the test proves nothing.
    EXPECT_GT(crossings, 1500);
}

using testing::input_number;

std::string corners_text(const std::vector<Point>& ring) {
    std::string text = std::to_string(ring.size() - 1);
    for (std::size_t i = 0; i + 1 < ring.size(); ++i) {
        text += " " + input_number(ring[i].x) + " " + input_number(ring[i].y);
    }
    return text;
}

// A site of 120 m x 120 m at `origin`: buildings on whole metres that touch
// and nest, star-shaped ones, plateaus nested in each other, chained walls
// and vegetation blocks.
Model random_site(Draw& draw, const Point& origin) {
    std::ostringstream text;
    const auto spot = [&](double x, double y) { return Point{origin.x + x, origin.y + y}; };
    const auto rectangle = [&](double x, double y, double w, double h) {
        return std::vector<Point>{spot(x, y), spot(x + w, y), spot(x + w, y + h), spot(x, y + h),
                                  spot(x, y)};
    };
    for (int i = 0; i < 60; ++i) {
        const std::vector<Point> ring =
            draw.one_in(3) ? random_ring(draw, spot(draw.whole(0, 120), draw.whole(0, 120)))
                           : rectangle(draw.whole(0, 110), draw.whole(0, 110), draw.whole(1, 15),
                                       draw.whole(1, 15));
        if (ring.size() < 4) continue;  // a wall's ring is no building
        text << "ZEPT E" << i << " " << input_number(draw.whole(3, 25)) << " " << corners_text(ring)
             << "\n";
    }
    for (int i = 0; i < 12; ++i) {
        const double x = draw.whole(0, 60);
        const double y = draw.whole(0, 60);
        const double size = draw.whole(10, 60);
        const std::vector<Point> ring = draw.one_in(3)
                                            ? random_ring(draw, spot(x + size / 2, y + size / 2))
                                            : rectangle(x, y, size, size);
        if (ring.size() < 4) continue;
        text << "ZMBF T" << i << " " << input_number(100 + draw.whole(0, 8) * 2.5) << " "
             << corners_text(ring) << "\n";
    }
    for (int chain = 0; chain < 8; ++chain) {
        Point end = spot(draw.whole(0, 120), draw.whole(0, 120));
        const int walls = draw.whole(1, 3);
        for (int w = 0; w < walls; ++w) {
            const Point next =
                draw.one_in(2) ? Point{end.x, end.y + draw.whole(-20, 20)}
                               : Point{end.x + draw.between(-20, 20), end.y + draw.whole(-20, 20)};
            if (next.x == end.x && next.y == end.y) break;
            text << "ZFAL W" << chain << "_" << w << " " << input_number(end.x) << " " << input_number(end.y)
                 << " " << input_number(next.x) << " " << input_number(next.y) << " "
                 << (draw.one_in(2) ? "2-6" : "4") << " 0";
            if (w > 0) text << " W" << chain << "_" << (w - 1);
            text << "\n";
            end = next;
        }
    }
    for (int i = 0; i < 15; ++i) {
        const std::vector<Point> ring =
            draw.one_in(2) ? random_ring(draw, spot(draw.whole(0, 120), draw.whole(0, 120)))
                           : rectangle(draw.whole(0, 110), draw.whole(0, 110), draw.whole(1, 20),
                                       draw.whole(1, 20));
        if (ring.size() < 4) continue;
        text << "ZNOV N" << i << " " << input_number(draw.whole(2, 15)) << " " << corners_text(ring)
             << "\n";
    }
    text << "ZPOF P1 " << input_number(origin.x) << " " << input_number(origin.y) << " 1 90\n"
         << "ZVIP V1 " << input_number(origin.x + 1) << " " << input_number(origin.y + 1) << " 1\n";
    const auto read = testing::read_input_text(text.str());
    EXPECT_EQ(read.error, "");
    Model model = read.model;
    prepare_obstacles(model);
    return model;
}

// Where the sites' answers change: corners, points on edges and whole
// metres, besides any point at all.
Point random_site_point(Draw& draw, const Model& model, const Point& origin) {
    switch (draw.whole(0, 3)) {
        case 0: {
            const Obstacle& obstacle = draw.pick(model.obstacles);
            return draw.pick(obstacle.corners);
        }
        case 1: {
            const Obstacle& obstacle = draw.pick(model.obstacles);
            const std::size_t i = static_cast<std::size_t>(
                draw.whole(1, static_cast<int>(obstacle.corners.size()) - 1));
            const Point& p = obstacle.corners[i - 1];
            const Point& q = obstacle.corners[i];
            const double t = draw.pick(std::vector<double>{0.0, 0.25, 0.5, 1.0});
            return {p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)};
        }
        case 2:
            return {origin.x + draw.whole(-5, 125), origin.y + draw.whole(-5, 125)};
        default:
            return {origin.x + draw.between(-5, 125), origin.y + draw.between(-5, 125)};
    }
}

bool ascending(const std::vector<std::size_t>& positions) {
    return std::adjacent_find(positions.begin(), positions.end(), [](std::size_t a, std::size_t b) {
               return a >= b;
           }) == positions.end();
}

bool listed(const std::vector<std::size_t>& positions, std::size_t i) {
    return std::binary_search(positions.begin(), positions.end(), i);
}

// On whole prepared sites the indexed searches give what the plain loops
// give: the same covering obstacles and terrain heights, and among the
// obstacles and vegetation blocks near a path every one the plain loops act
// on, in list order.
TEST(BoxTreeSearches, SiteAnswersMatchThePlainLoops) {
    Draw draw(99017);
    int crossed_obstacles = 0;
    int crossed_blocks = 0;
    int covered = 0;
    for (const Point& origin : {Point{1000.0, 1000.0}, eov_origin}) {
        Model model = random_site(draw, origin);
        ASSERT_FALSE(model.obstacles.empty());
        build_spatial_index(model);
        ASSERT_TRUE(model.spatial.built);
        const auto plain = [&](const auto& ask) {
            model.spatial.built = false;
            const auto answer = ask();
            model.spatial.built = true;
            return answer;
        };

        std::vector<std::size_t> indexed_list;
        for (int n = 0; n < 1500; ++n) {
            const Point point = random_site_point(draw, model, origin);
            const double height_m = draw.pick(
                std::vector<double>{0.0, 1.0, 4.0, 100.0, 102.5, 104.0, 105.0, 110.0, 200.0});
            const bool indexed = covering_obstacles(model, point, height_m, &indexed_list);
            const auto [plain_any, plain_list] = plain([&] {
                std::vector<std::size_t> list;
                const bool any = covering_obstacles(model, point, height_m, &list);
                return std::pair{any, list};
            });
            ASSERT_EQ(indexed, plain_any) << describe(point) << " at " << height_m;
            ASSERT_EQ(indexed_list, plain_list) << describe(point) << " at " << height_m;
            ASSERT_EQ(covering_obstacles(model, point, height_m),
                      plain([&] { return covering_obstacles(model, point, height_m); }))
                << describe(point) << " at " << height_m;
            ASSERT_EQ(terrain_height(model, point),
                      plain([&] { return terrain_height(model, point); }))
                << describe(point);
            covered += indexed ? 1 : 0;
        }

        std::vector<std::size_t> near;
        for (int n = 0; n < 1500; ++n) {
            const Point a = random_site_point(draw, model, origin);
            Point b = random_site_point(draw, model, origin);
            if (draw.one_in(4)) b.x = a.x;
            if (draw.one_in(4)) b.y = a.y;
            if (std::hypot(b.x - a.x, b.y - a.y) < plan_tolerance_m) continue;
            const PathCorridor corridor{make_edge_line(a, b), box_of(a, b)};
            const auto crosses = [&](const Obstacle& obstacle) {
                for (std::size_t i = 1; i <= obstacle.corner_count; ++i) {
                    if (intersect_segments(corridor.line, obstacle.edge_data[i], a, b,
                                           obstacle.corners[i - 1], obstacle.corners[i])
                            .crosses) {
                        return true;
                    }
                }
                return false;
            };

            obstacles_near_path(model, corridor, near);
            ASSERT_TRUE(ascending(near)) << describe(a) << " - " << describe(b);
            for (std::size_t i = 0; i < model.obstacles.size(); ++i) {
                const Obstacle& obstacle = model.obstacles[i];
                if (obstacle.is_wall) {
                    EXPECT_FALSE(listed(near, i)) << obstacle.id;
                    continue;
                }
                if (!boxes_meet(obstacle.bbox, corridor.box) || !crosses(obstacle)) continue;
                ++crossed_obstacles;
                ASSERT_TRUE(listed(near, i))
                    << obstacle.id << " crossed by " << describe(a) << " - " << describe(b);
            }

            vegetation_near_segment(model, a, b, near);
            ASSERT_TRUE(ascending(near)) << describe(a) << " - " << describe(b);
            for (std::size_t i = 0; i < model.vegetation_blocks.size(); ++i) {
                const Obstacle& block = model.vegetation_blocks[i];
                if (!crosses(block) && !inside_ring(a, block.corners) &&
                    !inside_ring(b, block.corners)) {
                    continue;
                }
                ++crossed_blocks;
                ASSERT_TRUE(listed(near, i))
                    << block.id << " met by " << describe(a) << " - " << describe(b);
            }
        }
    }
    EXPECT_GT(covered, 300);
    EXPECT_GT(crossed_obstacles, 3000);
    EXPECT_GT(crossed_blocks, 300);
}

}  // namespace
}  // namespace velora

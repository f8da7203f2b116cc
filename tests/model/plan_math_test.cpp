// The plain plan geometry, one case table per formula, each row with the
// tolerance it is held to (0 where the engine's results depend on the exact
// value). The rows sit where such code goes wrong: touching and collinear
// segments, segments of no length, points on the edges and corners of rings,
// boxes that only touch, bearings along the axes.
#include "model/plan_math.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace velora {
namespace {

// Rows with NaN check that a value or point holding it is rejected rather than slipping through a
// comparison.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// Prints a point with 17 significant digits, enough to tell apart coordinates that differ by 1e-9
// or less in these rows.
std::string text(const Point& p) {
    std::ostringstream out;
    out.precision(17);
    out << "(" << p.x << ", " << p.y << ")";
    return out.str();
}

// Builds a closed counter-clockwise square ring that starts and ends at its south-west corner (x0,
// y0), five points for four edges; e.g. square(-2, 5, 3) spans x -2..1 and y 5..8.
std::vector<Point> square(double x0, double y0, double size) {
    return {{x0, y0}, {x0 + size, y0}, {x0 + size, y0 + size}, {x0, y0 + size}, {x0, y0}};
}

// Compares all four sides within tol and labels each failure with the row's title; a BoundingBox
// is laid out as x_min, x_max, y_min, y_max.
void expect_box(const BoundingBox& got, const BoundingBox& want, double tol, const char* title) {
    EXPECT_NEAR(got.x_min, want.x_min, tol) << title;
    EXPECT_NEAR(got.x_max, want.x_max, tol) << title;
    EXPECT_NEAR(got.y_min, want.y_min, tol) << title;
    EXPECT_NEAR(got.y_max, want.y_max, tol) << title;
}

// The line through two points as y = slope·x + intercept; e.g. (1, 1) to (3, 5) gives slope 4/2 =
// 2 and intercept 1 - 2·1 = -1. A vertical line leaves slope and intercept at 0 and carries its x
// instead.
TEST(PlanMath, EdgeLine) {
    struct Case {
        const char* title;
        Point from, to;
        bool vertical;
        double slope, intercept, x, tol;
    };
    // A tolerance of 0 demands the exact double; only the far row loosens it, its intercept being
    // 250000 - 2·650000 = -1050000.
    const Case cases[] = {
        {"rising", {1, 1}, {3, 5}, false, 2.0, -1.0, 0.0, 0.0},
        {"falling, taken at its second end", {0, 4}, {4, 0}, false, -1.0, 4.0, 0.0, 0.0},
        {"horizontal", {-2, 7}, {9, 7}, false, 0.0, 7.0, 0.0, 0.0},
        {"vertical", {5, 0}, {5, 10}, true, 0.0, 0.0, 5.0, 0.0},
        {"no length: vertical at the point", {2, 3}, {2, 3}, true, 0.0, 0.0, 2.0, 0.0},
        // Closer than 1e-9 in x counts as vertical, at the second end's x.
        {"0.5e-9 across", {5, 0}, {5 + 0.5e-9, 10}, true, 0.0, 0.0, 5 + 0.5e-9, 0.0},
        {"2e-9 across: not vertical", {0, 0}, {2e-9, 4e-9}, false, 2.0, 0.0, 0.0, 0.0},
        {"far from the origin", {650000, 250000}, {650010, 250020}, false, 2.0, -1050000.0, 0.0,
         1e-6},
    };
    for (const Case& c : cases) {
        const EdgeLine line = make_edge_line(c.from, c.to);
        EXPECT_EQ(line.vertical, c.vertical) << c.title;
        EXPECT_NEAR(line.slope, c.slope, c.tol) << c.title;
        EXPECT_NEAR(line.intercept, c.intercept, c.tol) << c.title;
        EXPECT_NEAR(line.x, c.x, c.tol) << c.title;
    }
}

// within_extent treats a and b as the ends of a range in either order, widened by 1e-9 on both
// sides, so 2 + 0.5e-9 lies in [1, 2] while 2 + 2e-9 does not.
TEST(PlanMath, WithinExtent) {
    struct Case {
        double value, a, b;
        bool within;
    };
    const Case cases[] = {
        {1.5, 1, 2, true},           {1.5, 2, 1, true},           // either order of the ends
        {1, 1, 2, true},             {2, 1, 2, true},             // the ends themselves
        {2 + 0.5e-9, 1, 2, true},    {1 - 0.5e-9, 2, 1, true},    // within the tolerance
        {2 + 2e-9, 1, 2, false},     {1 - 2e-9, 1, 2, false},     // beyond it
        {3, 3, 3, true},             {3 + 2e-9, 3, 3, false},     // an extent of no length
        {nan, 1, 2, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(within_extent(c.value, c.a, c.b), c.within)
            << c.value << " in [" << c.a << ", " << c.b << "]";
    }
}

// intersect_segments takes each segment's EdgeLine together with its end points; the rows show the
// lines' meeting point counts only where it lies within both segments' extents, with the same 1e-9
// slack as within_extent.
TEST(PlanMath, SegmentIntersections) {
    struct Case {
        const char* title;
        Point a1, b1, a2, b2;
        bool crosses;
        Point point;  // checked only where the segments cross
        double tol;
    };
    // Parallel lines, collinear overlaps and two vertical lines all report no crossing. In the
    // near-parallel row the second slope is 1.5 / 2e9 = 7.5e-10, less than 1e-9 from the first
    // slope of 0, so the lines count as parallel.
    const Case cases[] = {
        {"plain crossing", {1, 1}, {3, 3}, {1, 3}, {3, 1}, true, {2, 2}, 1e-12},
        {"one vertical", {2, 0}, {2, 5}, {1, 1}, {3, 3}, true, {2, 2}, 0.0},
        {"the other vertical", {1, 1}, {3, 3}, {2, 0}, {2, 5}, true, {2, 2}, 0.0},
        {"vertical and horizontal", {4, 0}, {4, 8}, {0, 6}, {9, 6}, true, {4, 6}, 0.0},
        {"parallel", {1, 1}, {3, 3}, {1, 2}, {3, 4}, false, {}, 0.0},
        {"collinear and overlapping: parallel too", {1, 1}, {3, 3}, {2, 2}, {4, 4}, false, {}, 0.0},
        {"both vertical", {1, 1}, {1, 3}, {1, 2}, {1, 4}, false, {}, 0.0},
        // These would meet near x = 1.33e9, inside both segments.
        {"slopes closer than 1e-9", {0, 1}, {2e9, 1}, {0, 0}, {2e9, 1.5}, false, {}, 0.0},
        {"touching end to end", {1, 1}, {3, 3}, {3, 3}, {5, 1}, true, {3, 3}, 1e-12},
        {"one end on the other segment", {0, 2}, {4, 2}, {2, 2}, {2, 6}, true, {2, 2}, 0.0},
        {"beyond the first segment", {1, 1}, {2, 2}, {2.5, 1}, {2.5, 4}, false, {}, 0.0},
        {"beyond the second segment", {0, 0}, {10, 10}, {6, 4}, {8, 2}, false, {}, 0.0},
        {"0.5e-9 outside the extent", {1, 1}, {2, 1}, {2 + 0.5e-9, 0}, {2 + 0.5e-9, 2}, true,
         {2 + 0.5e-9, 1}, 0.0},
        {"2e-9 outside the extent", {1, 1}, {2, 1}, {2 + 2e-9, 0}, {2 + 2e-9, 2}, false, {}, 0.0},
        // A segment of no length is a vertical line at its point: it crosses
        // what passes through that point, and nothing else.
        {"no length, on the other segment", {2, 2}, {2, 2}, {1, 1}, {3, 3}, true, {2, 2}, 0.0},
        {"no length, beside the other segment", {2, 2.5}, {2, 2.5}, {1, 1}, {3, 3}, false, {},
         0.0},
        {"both of no length", {2, 2}, {2, 2}, {2, 2}, {2, 2}, false, {}, 0.0},
        {"far from the origin", {650000, 250000}, {650010, 250010}, {650000, 250010},
         {650010, 250000}, true, {650005, 250005}, 1e-6},
        // Deliberate: a crossing computed exactly at (0, 0) is reported as
        // none, as the engine has always reported it (it is also what
        // parallel lines yield); results depend on it.
        {"crossing exactly at the origin", {-1, -1}, {1, 1}, {-1, 1}, {1, -1}, false, {}, 0.0},
        {"vertical through the origin", {0, -1}, {0, 1}, {-1, 0}, {1, 0}, false, {}, 0.0},
        {"crossing just off the origin", {-1, -1 + 1e-6}, {1, 1 + 1e-6}, {-1, 1}, {1, -1}, true,
         {-0.5e-6, 0.5e-6}, 1e-15},
    };
    // Each line is built from the very end points passed beside it, so the line and the extent
    // checks describe the same segment.
    for (const Case& c : cases) {
        const SegmentCrossing result =
            intersect_segments(make_edge_line(c.a1, c.b1), make_edge_line(c.a2, c.b2), c.a1, c.b1,
                               c.a2, c.b2);
        EXPECT_EQ(result.crosses, c.crosses) << c.title;
        // A row with no crossing leaves its point default-built, so the point is compared only
        // where a crossing is expected.
        if (c.crosses) {
            EXPECT_NEAR(result.point.x, c.point.x, c.tol) << c.title;
            EXPECT_NEAR(result.point.y, c.point.y, c.tol) << c.title;
        }
    }
}

// same_side_of_line asks about the whole line, not the segment. For a vertical line the rows show
// a point with x equal to the line's x matches neither side, so even two such points are not on
// the same side.
TEST(PlanMath, SameSideOfLine) {
    struct Case {
        const char* title;
        Point from, to, a, b;
        bool same;
    };
    const Case cases[] = {
        {"both above", {0, 0}, {10, 0}, {1, 1}, {5, 3}, true},
        {"both below", {0, 0}, {10, 10}, {5, 1}, {8, -4}, true},
        {"across", {0, 0}, {10, 10}, {1, 5}, {5, 1}, false},
        // Beyond the segment's ends counts too: it is the line's side.
        {"beyond the ends", {0, 0}, {10, 0}, {-50, 1}, {60, 2}, true},
        // On a sloping line a point counts with those below it.
        {"one on the line, one below", {0, 0}, {10, 0}, {3, 0}, {5, -1}, true},
        {"one on the line, one above", {0, 0}, {10, 0}, {3, 0}, {5, 1}, false},
        {"both on the line", {0, 0}, {10, 10}, {3, 3}, {7, 7}, true},
        // A vertical line is strict on both sides.
        {"vertical, both left", {5, 0}, {5, 10}, {1, 3}, {4, 30}, true},
        {"vertical, both right", {5, 0}, {5, 10}, {6, 3}, {9, -3}, true},
        {"vertical, across", {5, 0}, {5, 10}, {4, 3}, {6, 3}, false},
        {"vertical, one on the line", {5, 0}, {5, 10}, {5, 3}, {4, 3}, false},
        {"vertical, both on the line", {5, 0}, {5, 10}, {5, 3}, {5, 8}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(same_side_of_line(make_edge_line(c.from, c.to), c.a, c.b), c.same) << c.title;
    }
}

// Both functions must give the same answer in either argument order; offsets of 0.5e-9 on each
// axis still count as one point, while 2e-9 on one axis does not, though the distance is still
// reported.
TEST(PlanMath, PointsAndDistances) {
    struct Case {
        Point a, b;
        bool same;
        double distance_m, tol;
    };
    const Case cases[] = {
        {{0, 0}, {3, 4}, false, 5.0, 0.0},
        {{-1, -1}, {2, 3}, false, 5.0, 0.0},
        {{2, 2}, {2, 2}, true, 0.0, 0.0},
        {{2, 2}, {2 + 0.5e-9, 2 - 0.5e-9}, true, std::sqrt(2.0) * 0.5e-9, 1e-15},
        {{2, 2}, {2 + 2e-9, 2}, false, 2e-9, 1e-15},
        {{650000, 250000}, {650006, 250008}, false, 10.0, 1e-9},
        {{0, 0}, {0, -7}, false, 7.0, 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(same_plan_point(c.a, c.b), c.same) << text(c.a) << " " << text(c.b);
        EXPECT_EQ(same_plan_point(c.b, c.a), c.same) << text(c.b) << " " << text(c.a);
        EXPECT_NEAR(plan_distance_m(c.a, c.b), c.distance_m, c.tol) << text(c.a) << text(c.b);
        EXPECT_EQ(plan_distance_m(c.a, c.b), plan_distance_m(c.b, c.a)) << text(c.a) << text(c.b);
    }
}

// cross gives a.x·b.y - a.y·b.x, positive for a counter-clockwise turn and zero for parallel or
// zero vectors; e.g. (2, 3) × (4, -1) = 2·(-1) - 3·4 = -14.
TEST(PlanMath, CrossProduct) {
    struct Case {
        Point a, b;
        double cross_m2;
    };
    const Case cases[] = {
        {{1, 0}, {0, 1}, 1.0},    // counter-clockwise turn: positive
        {{0, 1}, {1, 0}, -1.0},   // clockwise: negative
        {{2, 2}, {-3, -3}, 0.0},  // opposite, collinear
        {{3, 1}, {6, 2}, 0.0},    // same direction
        {{2, 3}, {4, -1}, -14.0},
        {{0, 0}, {5, 7}, 0.0},    // no length
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cross(c.a, c.b), c.cross_m2) << text(c.a) << " x " << text(c.b);
    }
}

// azimuth_deg gives the compass bearing from the first point to the second, clockwise from north
// (+y), within [0, 360). A zero offset gives 270, and (0, 5e-10), whose northward part is under
// 1e-9 m, behaves like a zero offset and gives 270 too.
TEST(PlanMath, CompassBearingsFromTheOrigin) {
    struct Case {
        Point to;
        double bearing_deg;
    };
    const Case cases[] = {
        {{0, 10}, 0.0},     {{10, 0}, 90.0},    {{0, -10}, 180.0},  {{-10, 0}, 270.0},
        {{0, 0}, 270.0},    {{10, 10}, 45.0},   {{10, -10}, 135.0}, {{-10, -10}, 225.0},
        {{-10, 10}, 315.0}, {{1, std::sqrt(3.0)}, 30.0},            {{-1, -std::sqrt(3.0)}, 210.0},
        // Less than 1e-9 m north or south counts as due east or west.
        {{5, 1e-10}, 90.0}, {{-5, -1e-10}, 270.0}, {{0, 5e-10}, 270.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(azimuth_deg({0, 0}, c.to), c.bearing_deg, 1e-9)
            << "to (" << c.to.x << ", " << c.to.y << ")";
    }
}

// EXPECT_EQ, not a tolerance: bearings along the axes must come out exactly 0, 90, 180 or 270,
// even where the offset is formed from site-sized coordinates.
TEST(PlanMath, BearingsAlongTheAxesAreExact) {
    struct Case {
        Point from, to;
        double bearing_deg;
    };
    // Both coordinates are exact in binary, so site.y + 40 and the offsets taken back from it are
    // exact as well.
    const Point site{650123.25, 238456.5};
    const Case cases[] = {
        {site, {site.x, site.y + 40}, 0.0},     {site, {site.x + 40, site.y}, 90.0},
        {site, {site.x, site.y - 40}, 180.0},   {site, {site.x - 40, site.y}, 270.0},
        {site, site, 270.0},                    {{-3, -3}, {-3, 5}, 0.0},
        {{-3, -3}, {-3, -5}, 180.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(azimuth_deg(c.from, c.to), c.bearing_deg) << text(c.from) << " to " << text(c.to);
    }
}

TEST(PlanMath, BearingDependsOnlyOnTheOffsetAndStaysBelowAFullCircle) {
    const Point from{650123.25, 238456.5};
    for (int step = 0; step < 720; ++step) {
        // Half-degree steps of π/360 rad, so 720 steps cover the circle; the extra 1e-3 rad keeps
        // every offset at least 25·sin(1e-3) ≈ 0.025 m off each axis, far from the 1e-9 m rule for
        // near-axis offsets.
        const double angle_rad = step * std::numbers::pi / 360.0 + 1e-3;
        // Sine for x and cosine for y measure the angle clockwise from north as bearings do; e.g.
        // π/2 rad gives (25, 0), due east, 90°.
        const Point offset{25.0 * std::sin(angle_rad), 25.0 * std::cos(angle_rad)};
        const double bearing = azimuth_deg(from, {from.x + offset.x, from.y + offset.y});
        ASSERT_GE(bearing, 0.0);
        ASSERT_LT(bearing, 360.0);
        // The same offset from the origin must give the same bearing, showing the far starting
        // point does not shift the result.
        EXPECT_NEAR(bearing, azimuth_deg({0, 0}, offset), 1e-6);
        EXPECT_NEAR(bearing, std::fmod(angle_rad * 180.0 / std::numbers::pi, 360.0), 1e-6);
    }
    // Just west of north must not come out as 360.
    const double bearing = azimuth_deg({0, 0}, {-1e-15, 1.0});
    // An offset of -1e-15 against 1 m north lies within rounding of 360°, and the result must
    // still fall in [0, 360).
    EXPECT_GE(bearing, 0.0);
    EXPECT_LT(bearing, 360.0);
}

// bounding_box takes the least and greatest x and y over all points; the extremes may come from
// different points.
TEST(PlanMath, BoundingBoxOfPoints) {
    struct Case {
        const char* title;
        std::vector<Point> points;
        BoundingBox box;
    };
    // An empty list gives the zero box at the origin, unlike no_box, whose minima exceed its
    // maxima.
    const std::vector<Case> cases = {
        {"no point: the zero box", {}, {0, 0, 0, 0}},
        {"one point: no width", {{3, -4}}, {3, 3, -4, -4}},
        {"a ring", square(-2, 5, 3), {-2, 1, 5, 8}},
        {"extremes at different points", {{5, 0}, {-1, 9}, {2, -3}, {7, 4}}, {-1, 7, -3, 9}},
        {"on a line", {{1, 2}, {1, 8}, {1, 5}}, {1, 1, 2, 8}},
    };
    for (const Case& c : cases) expect_box(bounding_box(c.points), c.box, 0.0, c.title);
}

// joined is the smallest box holding both, checked in both argument orders; box_around(p) is the
// box of no width at p, and widened moves every side out by the margin.
TEST(PlanMath, BoxesJoinedAndWidened) {
    struct Case {
        const char* title;
        BoundingBox a, b, joined_box;
    };
    const Case cases[] = {
        {"apart", {0, 1, 0, 1}, {5, 6, -3, -2}, {0, 6, -3, 1}},
        {"one inside the other", {0, 10, 0, 10}, {2, 3, 4, 5}, {0, 10, 0, 10}},
        {"touching", {0, 1, 0, 1}, {1, 2, 0, 1}, {0, 2, 0, 1}},
        {"two points", box_around({4, -1}), box_around({-2, 3}), {-2, 4, -1, 3}},
    };
    for (const Case& c : cases) {
        expect_box(joined(c.a, c.b), c.joined_box, 0.0, c.title);
        expect_box(joined(c.b, c.a), c.joined_box, 0.0, c.title);
    }
    expect_box(widened({0, 1, 2, 3}, 0.5), {-0.5, 1.5, 1.5, 3.5}, 0.0, "widened");
    expect_box(widened(box_around({7, 8}), 1.0), {6, 8, 7, 9}, 0.0, "a point widened");
    // The empty box has its minima above its maxima.
    EXPECT_GT(no_box.x_min, no_box.x_max);
    EXPECT_GT(no_box.y_min, no_box.y_max);
}

// A point is held when each coordinate lies between its bounds, edges and corners included; a NaN
// coordinate fails those comparisons, and no_box, with its minima above its maxima, holds nothing.
TEST(PlanMath, BoxHoldsPoint) {
    const BoundingBox box{0, 10, 0, 5};
    struct Case {
        const char* title;
        Point point;
        bool held;
    };
    const Case cases[] = {
        {"inside", {3, 3}, true},
        {"on the west edge", {0, 2}, true},
        {"on the north edge", {4, 5}, true},
        {"on a corner", {10, 0}, true},
        {"just outside", {10 + 1e-12, 2}, false},
        {"outside in y only", {5, -1}, false},
        {"NaN", {nan, 1}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(box_holds_point(box, c.point), c.held) << c.title;
    // box_around gives bounds equal to the point on both axes, and the inclusive test still holds
    // it.
    EXPECT_TRUE(box_holds_point(box_around({2, 2}), {2, 2})) << "a box of no width";
    EXPECT_FALSE(box_holds_point(no_box, {0, 0})) << "the empty box";
}

// boxes_meet counts contact: a shared edge or a single shared corner meets, a gap of 1e-12 does
// not, and boxes must meet in both x and y, in either argument order.
TEST(PlanMath, BoxesMeet) {
    struct Case {
        const char* title;
        BoundingBox a, b;
        bool meet;
    };
    const Case cases[] = {
        {"overlapping", {0, 2, 0, 2}, {1, 3, 1, 3}, true},
        {"one inside the other", {0, 10, 0, 10}, {2, 3, 4, 5}, true},
        {"touching along an edge", {0, 1, 0, 1}, {1, 2, 0, 1}, true},
        {"touching at a corner", {0, 1, 0, 1}, {1, 2, 1, 2}, true},
        {"a box of no width on an edge", {0, 1, 0, 1}, {1, 1, 0.5, 0.5}, true},
        {"apart by a hair in x", {0, 1, 0, 1}, {1 + 1e-12, 2, 0, 1}, false},
        {"apart in y only", {0, 1, 0, 1}, {0, 1, 2, 3}, false},
        {"side by side but apart in y", {0, 1, 0, 1}, {1, 2, 1.5, 2}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(boxes_meet(c.a, c.b), c.meet) << c.title;
        EXPECT_EQ(boxes_meet(c.b, c.a), c.meet) << c.title;
    }
}

// ring_search_box is a small box centred on the point, 1e-6 m each way at the origin and wider as
// the coordinates grow, per these rows; each row also checks that the point itself is held.
TEST(PlanMath, RingSearchBox) {
    struct Case {
        Point point;
        double margin_m, tol;
    };
    const Case cases[] = {
        {{0, 0}, 1e-6, 0.0},
        {{3, -4}, 1e-6 + 7e-12, 1e-15},
        {{650000, 250000}, 1e-6 + 9e-7, 2e-10},  // an ulp of the coordinates
    };
    for (const Case& c : cases) {
        expect_box(ring_search_box(c.point),
                   {c.point.x - c.margin_m, c.point.x + c.margin_m, c.point.y - c.margin_m,
                    c.point.y + c.margin_m},
                   c.tol, text(c.point).c_str());
        EXPECT_TRUE(box_holds_point(ring_search_box(c.point), c.point)) << text(c.point);
    }
}

// PathCorridor pairs a path's line with its box; the rows show may_cross ruling an area out only
// when it misses that box or lies wholly to one side of the line, while a NaN area is never ruled
// out.
TEST(PlanMath, PathCorridorMayCross) {
    struct Case {
        const char* title;
        Point from, to;
        BoundingBox area;
        bool may_cross;
    };
    // Touching counts as a possible crossing: the area sharing the corner (10, 10), the vertical
    // path along the area's west edge at x = 5 and the horizontal path along its south edge at y =
    // 3 all return true.
    const Case cases[] = {
        {"area on the path", {0, 0}, {10, 10}, {4, 6, 4, 6}, true},
        {"area apart from the path's box", {0, 0}, {10, 10}, {11, 12, 0, 10}, false},
        {"area touching the path's box", {0, 0}, {10, 10}, {10, 12, 10, 12}, true},
        // Inside the path's box but away from its line on either side.
        {"area above the line", {0, 0}, {10, 10}, {0, 2, 6, 8}, false},
        {"area below the line", {0, 0}, {10, 10}, {6, 8, 0, 2}, false},
        {"falling line through the area", {0, 10}, {10, 0}, {4, 6, 4, 6}, true},
        {"vertical path through the area", {5, 0}, {5, 10}, {4, 6, 2, 3}, true},
        {"vertical path beside the area", {5, 0}, {5, 10}, {6, 8, 2, 3}, false},
        {"vertical path on the area's edge", {5, 0}, {5, 10}, {5, 8, 2, 3}, true},
        {"horizontal path along the area's edge", {0, 3}, {10, 3}, {2, 4, 3, 5}, true},
        {"area NaN: the caller decides", {0, 0}, {10, 10}, {nan, nan, nan, nan}, true},
    };
    for (const Case& c : cases) {
        // The corridor box joins the two boxes of no width at the ends, so it spans exactly the
        // path's extent; e.g. (0, 0) to (10, 10) gives {0, 10, 0, 10}.
        const PathCorridor corridor{make_edge_line(c.from, c.to),
                                    joined(box_around(c.from), box_around(c.to))};
        EXPECT_EQ(corridor.may_cross(c.area), c.may_cross) << c.title;
    }
}

// inside_ring takes a closed ring whose last point repeats the first; the boundary rows pin which
// edges and corners count, the same for either running direction, and of the square's corners only
// the south-west one is inside.
TEST(PlanMath, InsideRing) {
    const std::vector<Point> ring = square(0, 0, 10);  // counter-clockwise
    // Reversing keeps the ring closed, since its first and last points are equal.
    const std::vector<Point> clockwise(ring.rbegin(), ring.rend());
    // The two-way ring of a wall system: out along its walls and back.
    const std::vector<Point> wall_system = {{0, 0}, {10, 0}, {10, 10}, {10, 0}, {0, 0}};
    // An L: the square without its north-east quarter.
    const std::vector<Point> ell = {{0, 0}, {10, 0}, {10, 5}, {5, 5}, {5, 10}, {0, 10}, {0, 0}};
    struct Case {
        const char* title;
        const std::vector<Point>* ring;
        Point point;
        bool inside;
    };
    // The wall system encloses no area, so nothing on or beside it is inside, and the L's inner
    // corner (5, 5) counts as outside.
    const Case cases[] = {
        {"inside", &ring, {5, 5}, true},
        {"outside", &ring, {15, 5}, false},
        {"outside, level with an edge", &ring, {15, 10}, false},
        {"clockwise, inside", &clockwise, {5, 5}, true},
        {"clockwise, outside", &clockwise, {-5, 5}, false},
        // Points on the boundary follow the half-open rule of the winding
        // test, and so the direction of the edge.
        {"on the bottom edge", &ring, {5, 0}, true},
        {"on the left edge", &ring, {0, 5}, true},
        {"on the right edge", &ring, {10, 5}, false},
        {"on the top edge", &ring, {5, 10}, false},
        {"on the south-west corner", &ring, {0, 0}, true},
        {"on the south-east corner", &ring, {10, 0}, false},
        {"on the north-east corner", &ring, {10, 10}, false},
        {"on the north-west corner", &ring, {0, 10}, false},
        // Which way the ring runs does not change that.
        {"clockwise, on the bottom edge", &clockwise, {5, 0}, true},
        {"clockwise, on the left edge", &clockwise, {0, 5}, true},
        {"clockwise, on the right edge", &clockwise, {10, 5}, false},
        {"clockwise, on the top edge", &clockwise, {5, 10}, false},
        {"just inside the right edge", &ring, {10 - 1e-9, 5}, true},
        {"L: inside its arm", &ell, {2, 8}, true},
        {"L: in its notch", &ell, {8, 8}, false},
        {"L: on the inner corner", &ell, {5, 5}, false},
        {"wall system: on its line", &wall_system, {5, 0}, false},
        {"wall system: on its corner", &wall_system, {10, 5}, false},
        {"wall system: beside it", &wall_system, {5, 3}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(inside_ring(c.point, *c.ring), c.inside) << c.title;
    // An empty ring and a ring of one point have no edge, so no point is inside.
    EXPECT_FALSE(inside_ring({0, 0}, {})) << "no ring";
    EXPECT_FALSE(inside_ring({0, 0}, {{0, 0}})) << "a ring of one point";
}

// interior_point tries candidates built from three consecutive ring points and returns the first
// that lies inside; when none does it returns the last one tried, and a ring too short for any
// candidate gives (0, 0).
TEST(PlanMath, InteriorPoint) {
    struct Case {
        const char* title;
        std::vector<Point> ring;
        Point point;
        bool inside;
    };
    // Traced: the square's corners (0, 0), (10, 0), (10, 10) give ((0 + 20 + 10)/4, (0 + 0 +
    // 10)/4) = (7.5, 2.5). The L's first candidate, from (5, 10), (5, 5), (10, 5), is (6.25, 6.25)
    // in the notch; the next, from (5, 5), (10, 5), (10, 0), is (8.75, 3.75).
    const std::vector<Case> cases = {
        // (P0 + 2·P1 + P2)/4 of the first corners.
        {"square: the first candidate", square(0, 0, 10), {7.5, 2.5}, true},
        // The candidate at the inner corner lies in the notch; the next one
        // is taken.
        {"L entered at its inner corner",
         {{5, 10}, {5, 5}, {10, 5}, {10, 0}, {0, 0}, {0, 10}, {5, 10}},
         {8.75, 3.75},
         true},
        {"no area: the last candidate", {{0, 0}, {10, 0}, {0, 0}}, {5, 0}, false},
        {"a ring of two points: (0, 0)", {{1, 1}, {1, 1}}, {0, 0}, false},
        {"no ring: (0, 0)", {}, {0, 0}, false},
    };
    // The point is compared exactly, and the inside_ring check shows that the degenerate rows
    // return points that are not inside.
    for (const Case& c : cases) {
        const Point inner = interior_point(c.ring);
        EXPECT_EQ(inner.x, c.point.x) << c.title;
        EXPECT_EQ(inner.y, c.point.y) << c.title;
        EXPECT_EQ(inside_ring(inner, c.ring), c.inside) << c.title;
    }
}

// ConvexPolygon starts as the box's rectangle; each keep(a, b, c) clips it to the half-plane a·x +
// b·y + c ≥ 0 in the order given, and box() and area() describe what is left.
TEST(PlanMath, ConvexPolygonCuts) {
    struct Cut {
        double a, b, c;
    };
    struct Case {
        const char* title;
        BoundingBox start;
        std::vector<Cut> cuts;
        BoundingBox box;
        double area_m2, tol;
    };
    // E.g. {1, 0, -1} keeps x - 1 ≥ 0, a 3 × 2 rectangle of area 6. The last row keeps y ≤ x, a
    // triangle of area 8, then y ≤ 2, which removes the triangle (2, 2), (4, 2), (4, 4) of area 2
    // and leaves 6. Cutting all of it away leaves no_box and area 0.
    const std::vector<Case> cases = {
        {"no cut", {0, 4, 0, 2}, {}, {0, 4, 0, 2}, 8.0, 0.0},
        {"x >= 1", {0, 4, 0, 2}, {{1, 0, -1}}, {1, 4, 0, 2}, 6.0, 0.0},
        {"below the diagonal y <= x", {0, 4, 0, 4}, {{1, -1, 0}}, {0, 4, 0, 4}, 8.0, 0.0},
        {"a corner cut off: x + y <= 1", {0, 4, 0, 4}, {{-1, -1, 1}}, {0, 1, 0, 1}, 0.5, 1e-15},
        {"a strip 1 <= x <= 3", {0, 4, 0, 4}, {{1, 0, -1}, {-1, 0, 3}}, {1, 3, 0, 4}, 8.0, 0.0},
        // A cut along an edge keeps it; the plane's own points count as kept.
        {"along an edge", {0, 4, 0, 4}, {{1, 0, 0}}, {0, 4, 0, 4}, 16.0, 0.0},
        {"cut to a line of no width", {0, 4, 0, 4}, {{1, 0, -4}}, {4, 4, 0, 4}, 0.0, 0.0},
        {"all of it cut away", {0, 4, 0, 4}, {{1, 0, -5}}, no_box, 0.0, 0.0},
        {"a triangle, then its tip", {0, 4, 0, 4}, {{1, -1, 0}, {0, -1, 2}}, {0, 4, 0, 2}, 6.0,
         1e-15},
    };
    for (const Case& c : cases) {
        ConvexPolygon polygon(c.start);
        for (const Cut& cut : c.cuts) polygon.keep(cut.a, cut.b, cut.c);
        expect_box(polygon.box(), c.box, c.tol, c.title);
        EXPECT_NEAR(polygon.area(), c.area_m2, c.tol) << c.title;
    }
}

}  // namespace
}  // namespace velora

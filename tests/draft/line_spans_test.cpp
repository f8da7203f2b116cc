// The draft's line spans: the hierarchy prepared once per run (the last,
// shorter span of each level, the summed power, the exact records left as
// they were), the choice of spans per receiver (the angle, the parent, the
// calculation radius, the screening test) and the screening test itself.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "draft/line_spans.hpp"
#include "draft/span_view.hpp"
#include "support/prepared_site.hpp"
#include "support/read_input.hpp"

namespace velora {
namespace {


// A 13 m road (13 elements of 1 m) along y = 0 from x = 0, a second one of a
// single element, and a point source: 13 is no power of two, so every level
// ends in a shorter span.
const std::string two_roads =
    "ZVOF UT 0 0 13 0 0,5 80 0 100\n"
    "ZVOF ROVID 0 50 1 50 0,5 70 0 100\n"
    "ZPOF P 0 100 1 90\n"
    "ZREC 100 100 10 10 4 0 0\n";

struct Stretch {
    std::size_t first = 0;
    std::size_t end = 0;
    bool merged = false;
};

// The elements each visited record stands for, in visiting order.
std::vector<Stretch> chosen(const Model& model, const LineSpans& line, Point receiver,
                            const SpanLimits& limits,
                            const std::function<bool(Point, Point)>& clear_view) {
    std::vector<Stretch> stretches;
    choose_spans(
        model.sources, line, receiver, 0.5, limits, [](Point, Point) {}, clear_view,
        [&](std::size_t record, bool merged) {
            for (std::size_t level = 0; level <= line.top_level(); ++level) {
                for (std::size_t j = 0; j < line.span_count(level); ++j) {
                    if (line.record(level, j) == record) {
                        stretches.push_back({line.first_of(level, j), line.end_of(level, j), merged});
                    }
                }
            }
        });
    return stretches;
}

TEST(DraftLineSpans, HierarchyEndsEachLevelWithTheShorterSpanAndLeavesTheExactRecords) {
    Model model = testing::prepared_grid_site(two_roads);
    const std::vector<std::string> ids_before = [&] {
        std::vector<std::string> ids;
        for (const Source& source : model.sources) ids.push_back(source.id);
        return ids;
    }();
    const SpanHierarchy spans = build_span_hierarchy(model, model.sources.size());

    ASSERT_EQ(spans.exact_record_count, ids_before.size());
    for (std::size_t i = 0; i < ids_before.size(); ++i) EXPECT_EQ(model.sources[i].id, ids_before[i]);
    // The single-element road gets no spans; the point source none either.
    ASSERT_EQ(spans.lines.size(), 1u);
    EXPECT_EQ(spans.spans_of(1), nullptr);
    EXPECT_EQ(spans.spans_of(2), nullptr);
    const LineSpans* line = spans.spans_of(0);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->element_count, 13u);
    ASSERT_EQ(line->top_level(), 4u);  // 2, 4, 8, 16 elements
    const std::vector<std::size_t> counts = {13, 7, 4, 2, 1};
    for (std::size_t level = 0; level <= 4; ++level) EXPECT_EQ(line->span_count(level), counts[level]);

    const double element_lw = model.sources[line->first_element].lw;
    struct Case {
        std::size_t level, j, first, end;
    };
    for (const Case c : {Case{1, 6, 12, 13}, Case{2, 3, 12, 13}, Case{3, 1, 8, 13}, Case{4, 0, 0, 13},
                         Case{1, 0, 0, 2}}) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " span " + std::to_string(c.j));
        EXPECT_EQ(line->first_of(c.level, c.j), c.first);
        EXPECT_EQ(line->end_of(c.level, c.j), c.end);
        const Source& span = model.sources[line->record(c.level, c.j)];
        EXPECT_EQ(span.kind, SourceKind::line_element);
        EXPECT_EQ(span.parent, 0u);
        EXPECT_NEAR(span.end1.x, static_cast<double>(c.first), 1e-9);
        EXPECT_NEAR(span.end2.x, static_cast<double>(c.end), 1e-9);
        EXPECT_NEAR(span.position.x, (c.first + c.end) / 2.0, 1e-9);
        EXPECT_NEAR(span.lw, element_lw + 10.0 * std::log10(static_cast<double>(c.end - c.first)), 1e-12);
        // Its own reflection group, found around its own middle.
        ASSERT_LT(span.reflection_group, model.spatial.source_groups.size());
        const BoundingBox& group = model.spatial.source_groups[span.reflection_group].sources;
        EXPECT_TRUE(group.x_min <= span.position.x && span.position.x <= group.x_max);
    }
}

TEST(DraftLineSpans, BandModeSpansSumThePowerOfEveryBand) {
    Model model = testing::prepared_grid_site("ZVOF UT 0 0 4 0 0,5 TA" + testing::repeat("60", 31) +
                           " 0 100\nZREC 100 100 10 10 4 0 0\n");
    ASSERT_TRUE(model.settings.band_mode);
    const SpanHierarchy spans = build_span_hierarchy(model, model.sources.size());
    const LineSpans* line = spans.spans_of(0);
    ASSERT_NE(line, nullptr);
    const Source& element = model.sources[line->first_element];
    const Source& top = model.sources[line->record(2, 0)];
    ASSERT_EQ(top.band_lw.size(), element.band_lw.size());
    for (std::size_t k = 0; k < top.band_lw.size(); ++k) {
        EXPECT_NEAR(top.band_lw[k], element.band_lw[k] + 10.0 * std::log10(4.0), 1e-12);
    }
}

TEST(DraftLineSpans, ChoiceFollowsAngleRadiusAndScreeningTest) {
    Model model = testing::prepared_grid_site(two_roads);
    const SpanHierarchy spans = build_span_hierarchy(model, model.sources.size());
    const LineSpans& line = *spans.spans_of(0);
    const auto always = [](Point, Point) { return true; };
    const double degree = std::numbers::pi / 180.0;

    struct Case {
        const char* name;
        Point receiver;
        SpanLimits limits;
        std::function<bool(Point, Point)> clear_view;
        std::vector<Stretch> expected;
    };
    const auto not_past_x5 = [](Point a, Point b) { return !(a.x < 5.0 && b.x > 5.0); };
    const std::vector<Case> cases = {
        {"far across the road: one span for all 13 elements", {6.5, 1000}, {5 * degree, 2000}, always,
         {{0, 13, true}}},
        {"angle 0: element by element", {6.5, 1000}, {0.0, 2000}, always,
         {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 8}, {8, 9}, {9, 10}, {10, 11},
          {11, 12}, {12, 13}}},
        // 13 m at 100 m is 7.4 degrees: the halves (8 and 5 m) pass 5 degrees.
        {"nearer: the two halves, the second one shorter", {6.5, 100}, {5 * degree, 2000}, always,
         {{0, 8, true}, {8, 13, true}}},
        {"the screening test splits where it fails", {6.5, 100}, {5 * degree, 2000}, not_past_x5,
         {{0, 4, true}, {4, 5}, {5, 6}, {6, 8, true}, {8, 13, true}}},
        // The far end lies beyond the radius: spans reaching past it split,
        // elements wholly beyond it are left out (the one starting at the
        // radius is the pair evaluation's to drop).
        {"the radius cuts the road", {-95, 0}, {45 * degree, 100}, always,
         {{0, 4, true}, {4, 5}, {5, 6}}},
        {"wholly beyond the radius: nothing", {6.5, 1000}, {5 * degree, 500}, always, {}},
        // In line with the road the span subtends no angle, yet its near and
        // far ends lie at very different distances.
        {"in line with the road, close", {-3, 0}, {5 * degree, 2000}, always,
         {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 8}, {8, 9}, {9, 10}, {10, 11},
          {11, 12}, {12, 13}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Stretch> got = chosen(model, line, c.receiver, c.limits, c.clear_view);
        ASSERT_EQ(got.size(), c.expected.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].first, c.expected[i].first) << i;
            EXPECT_EQ(got[i].end, c.expected[i].end) << i;
            EXPECT_EQ(got[i].merged, c.expected[i].merged) << i;
        }
    }
}

// A building of 4 m × 4 m at x 4..8, y 10..14, between the road (y = 0) and
// a receiver at (6, 50); and a long wall across the whole view at y = 30
// from x -100 to 100.
TEST(DraftSpanView, ShadowEdgesInsideTheViewFailTheTestRingsAcrossItPass) {
    const std::string building = "ZEPT HAZ 8 4 4 10 8 10 8 14 4 14\n";
    const std::string across = "ZFAL FAL -100 30 100 30 3 0\n";
    const Point receiver{6, 50};
    struct Case {
        const char* name;
        std::string obstacles;
        Point a, b;
        bool clear;
    };
    const std::vector<Case> cases = {
        {"nothing in between", "", {0, 0}, {13, 0}, true},
        {"the building's corners in the view", building, {0, 0}, {13, 0}, false},
        {"the building beside the view", building, {9, 0}, {13, 0}, true},
        {"a wall across the whole view", across, {0, 0}, {13, 0}, true},
        {"a wall ending inside the view", "ZFAL FAL 5 30 100 30 3 0\n", {0, 0}, {13, 0}, false},
        {"an edge crossing the stretch itself", "ZEPT HAZ 8 4 2 -2 3 -2 3 2 2 2\n", {0, 0}, {13, 0}, false},
        {"a building behind the stretch", "ZEPT HAZ 8 4 4 -10 8 -10 8 -14 4 -14\n", {0, 0}, {13, 0}, true},
        // Its corner (6, 20) is in the view, but the ring passes straight
        // across the line of sight there: every line of sight crosses the
        // building once, on one side of the corner or the other.
        {"a building across the whole view, a corner pointing in",
         "ZEPT HAZ 8 5 -30 5 40 5 40 10 6 20 -30 10\n", {0, 0}, {13, 0}, true},
        {"a plateau across the whole view, a corner pointing in",
         "ZMBF mBf1 2 5 -30 5 40 5 40 10 6 20 -30 10\n", {0, 0}, {13, 0}, true},
        // A vegetation block's top follows the ground where it is crossed.
        {"a vegetation block across the whole view, a corner pointing in",
         "ZNOV N1 8 5 -30 5 40 5 40 10 6 20 -30 10\n", {0, 0}, {13, 0}, false},
        // Running on from that corner along the line of sight, the ring
        // counts as turning there.
        {"a building across the view, running along a line of sight",
         "ZEPT HAZ 8 6 -30 5 40 5 40 10 6 20 6 30 -30 10\n", {0, 0}, {13, 0}, false},
        // Linked walls of one height screen like one ring; of two heights,
        // the height changes at the joint, and every corner counts.
        {"two walls of one height bending inside the view",
         "ZFAL FAL1 -100 10 6 20 3 0\nZFAL FAL2 6 20 100 10 3 0 FAL1\n", {0, 0}, {13, 0}, true},
        {"two walls of two heights bending inside the view",
         "ZFAL FAL1 -100 10 6 20 3 0\nZFAL FAL2 6 20 100 10 5 0 FAL1\n", {0, 0}, {13, 0}, false},
    };
    for (const Case& c : cases) {
        for (const ObstacleSearch search : {ObstacleSearch::indexed, ObstacleSearch::plain}) {
            SCOPED_TRACE(std::string(c.name) + (search == ObstacleSearch::plain ? ", plain" : ", indexed"));
            const Model model = testing::prepared_grid_site(c.obstacles + "ZPOF P 0 -50 1 90\nZREC 100 100 10 10 4 0 0\n", search);
            SpanViewTest view(model);
            view.gather(receiver, c.a, c.b);
            EXPECT_EQ(view.clear(receiver, c.a, c.b), c.clear);
        }
    }
}

}  // namespace
}  // namespace velora

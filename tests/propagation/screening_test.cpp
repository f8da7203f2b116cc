// Screening: which obstacles a path meets, the ways over, round and under
// them, and the attenuation of the best one. Sites lie far from the origin,
// where a crossing would count as none.
#include "propagation/screening.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "model/obstacle_preparation.hpp"
#include "model/source_containment.hpp"
#include "model/source_preparation.hpp"
#include "propagation/screening_steps.hpp"
#include "support/read_input.hpp"

namespace velora {
namespace {

const double ten_lg_3 = 10.0 * std::log10(3.0);

Model site(const std::string& obstacles) {
    const auto read =
        testing::read_input_text(obstacles + "ZPOF P0 900 900 1 90\nZVIP V1 901 901 1\n");
    EXPECT_EQ(read.error, "");
    Model model = read.model;
    prepare_obstacles(model);
    std::ostringstream ignored;
    prepare_sources(model, ignored);
    return model;
}

ScreeningResult screen(const Model& model, const PathPoint& s, const PathPoint& r,
                       ScreeningContext& context, bool want_kn = false) {
    ScreeningRequest request;
    request.want_kn = want_kn;
    request.speed_of_sound_m_s = 340.0;
    return screening(model, context, s, r, request);
}

const Obstacle& obstacle_named(const Model& model, const std::string& id) {
    for (const Obstacle& obstacle : model.obstacles) {
        if (obstacle.id == id) return obstacle;
    }
    ADD_FAILURE() << id;
    return model.obstacles.front();
}

// A 10 m building far away to the north.
TEST(Screening, NothingBetweenTheEndsGivesNoScreening) {
    const Model model = site("ZEPT E1 10 4 1000 1100 1010 1100 1010 1110 1000 1110\n");
    ScreeningContext context;
    const ScreeningResult result =
        screen(model, {{1000, 1000}, 1}, {{1100, 1000}, 1}, context, true);
    EXPECT_EQ(result.ke_500_db, 0.0);
    EXPECT_EQ(result.kn_500_db, 0.0);
    EXPECT_FALSE(has_candidates(variant_of(context, VariantKind::over)));
}

// A 5 m wall 20 m long, half-way between ends 100 m apart at 1 m: over the
// top the path is 2·sqrt(50² + 4²) m, round either end 2·sqrt(50² + 10²) m.
TEST(Screening, WallHalfWayIsCrossedOverItsTop) {
    const Model model = site("ZFAL W1 1050 990 1050 1010 5 0\n");
    ScreeningContext context;
    const ScreeningResult result = screen(model, {{1000, 1000}, 1}, {{1100, 1000}, 1}, context);

    const std::vector<Candidate>& over = variant_of(context, VariantKind::over).polyline;
    ASSERT_EQ(over.size(), 3u);
    EXPECT_NEAR(over[1].s_m, 50.0, 1e-9);
    EXPECT_NEAR(over[1].y_m, 5.0, 1e-9);
    const double over_length_m = std::hypot(50.0, 4.0) * 2.0;
    EXPECT_NEAR(over_length_m - 100.0, 0.3195, 1e-4);
    // 10·lg(3 + 20·δ·Kmet/λ) with λ = 0.68 m and Kmet = 0.7307.
    EXPECT_NEAR(result.ke_500_db, 9.9415, 1e-3);

    for (VariantKind side : {VariantKind::left, VariantKind::right}) {
        const PathVariant& variant = variant_of(context, side);
        ASSERT_EQ(variant.h2.size(), 1u);
        EXPECT_NEAR(std::abs(variant.h2[0].plan.y - 1000.0), 10.0, 1e-9);
        EXPECT_NEAR(variant.h2[0].z_m, 1.0, 1e-9);  // round the end at the line's height
        EXPECT_GT(variant_dz(variant_of(context, side), side, 340.0), result.ke_500_db + 7.0);
    }
    // The wavelength follows the pair's speed of sound.
    ScreeningRequest faster;
    faster.speed_of_sound_m_s = 350.0;
    EXPECT_LT(screening(model, context, {{1000, 1000}, 1}, {{1100, 1000}, 1}, faster).ke_500_db,
              result.ke_500_db);
}

// The line x + y = 2000 touches the square only at its corner (1000, 1000);
// the ring is entered starting at each of its four corners in turn.
TEST(Screening, LineTouchingACornerDoesNotCross) {
    const std::string rings[] = {
        "1000 1000 1010 1000 1010 1010 1000 1010",  // the touched corner is ring point 0
        "1010 1000 1010 1010 1000 1010 1000 1000",
        "1010 1010 1000 1010 1000 1000 1010 1000",
        "1000 1010 1000 1000 1010 1000 1010 1010",
    };
    for (const std::string& ring : rings) {
        const Model model = site("ZEPT E1 20 4 " + ring + "\n");
        ScreeningContext context;
        const PathPoint s{{990, 1010}, 1};
        const PathPoint r{{1010, 990}, 1};
        begin_screening(context, s, r);
        process_obstacle(model, context, model.obstacles[0], false, false, 0);
        EXPECT_TRUE(context.crossed_edges.empty()) << ring;
        EXPECT_EQ(screen(model, s, r, context).ke_500_db, 0.0) << ring;

        // Half a metre further in, the same line cuts the corner off.
        const PathPoint s_in{{990.5, 1010}, 1};
        const PathPoint r_in{{1010.5, 990}, 1};
        begin_screening(context, s_in, r_in);
        process_obstacle(model, context, model.obstacles[0], false, false, 0);
        EXPECT_EQ(context.crossed_edges.size(), 2u) << ring;
    }
}

// The line y = 0.5·x + 500 enters the square through its corner (1000,
// 1000) and leaves through the east side.
TEST(Screening, PathThroughASharedCornerCrossesOnce) {
    const std::string rings[] = {
        "1010 1000 1010 1010 1000 1010 1000 1000",
        "1010 1010 1000 1010 1000 1000 1010 1000",
        "1000 1010 1000 1000 1010 1000 1010 1010",
    };
    for (const std::string& ring : rings) {
        const Model model = site("ZEPT E1 20 4 " + ring + "\n");
        ScreeningContext context;
        begin_screening(context, {{980, 990}, 1}, {{1040, 1020}, 1});
        process_obstacle(model, context, model.obstacles[0], false, false, 0);
        EXPECT_EQ(context.crossed_edges.size(), 2u) << ring;
        EXPECT_EQ(variant_of(context, VariantKind::over).h2.size(), 2u) << ring;
    }
}

// A slanting block between a high source and a low receiver: its corners to
// the left stand near the source, where the line passes above the roof, so
// that side offers nothing to bend round.
TEST(Screening, SideWithoutCandidatesGivesTenLgThree) {
    const Model model = site("ZEPT E1 20 4 1075 990 1085 990 1025 1010 1015 1010\n");
    ScreeningContext context;
    const ScreeningResult result = screen(model, {{1000, 1000}, 30}, {{1100, 1000}, 1}, context);
    EXPECT_FALSE(has_candidates(variant_of(context, VariantKind::left)));
    EXPECT_TRUE(has_candidates(variant_of(context, VariantKind::right)));
    EXPECT_EQ(variant_of(context, VariantKind::over).h2.size(), 2u);
    EXPECT_NEAR(result.ke_500_db, ten_lg_3, 1e-12);
}

// A 20 m wall half-way whose lower edge is open.
TEST(Screening, OpenGapUnderAWall) {
    struct Case {
        const char* title;
        const char* heights;
        double z_m;
        bool over;
        double under_y_m;  // the bottom mirrored about the plane through the source
        double ke_db;
    };
    const Case cases[] = {
        // Through the gap: only the way under is listed, and the line is free.
        {"line through the gap", "1-5", 0.5, false, 0.0, 0.0},
        // Against the wall: 1 m down to the gap beats 5 m up to the top.
        {"line against the wall", "2-8", 3.0, true, 4.0, 5.0085},
    };
    for (const Case& c : cases) {
        const Model model = site(std::string("ZFAL W1 1050 990 1050 1010 ") + c.heights + " 0\n");
        ScreeningContext context;
        const ScreeningResult result =
            screen(model, {{1000, 1000}, c.z_m}, {{1100, 1000}, c.z_m}, context);
        EXPECT_EQ(has_candidates(variant_of(context, VariantKind::over)), c.over) << c.title;
        const CandidateHull& under = variant_of(context, VariantKind::under).h2;
        ASSERT_EQ(under.size(), 1u) << c.title;
        EXPECT_NEAR(under[0].y_m, c.under_y_m, 1e-9) << c.title;
        EXPECT_NEAR(result.ke_500_db, c.ke_db, 1e-3) << c.title;
    }
}

// A source inside a 10 m building cannot be led round it: its side paths
// cross the wall at the roof.
TEST(Screening, SourceInsideABuildingCrossesItsSideAtTheTop) {
    Model model = site(
        "ZEPT E1 10 4 1000 990 1020 990 1020 1010 1000 1010\n"
        "ZPOF IN 1010 1000 1 90\n");
    const Source* inside = nullptr;
    for (const Source& source : model.sources) {
        if (source.id == "IN") inside = &source;
    }
    ASSERT_NE(inside, nullptr);
    EXPECT_FALSE(inside->containing_obstacles.built());
    const std::vector<std::size_t>& holding = containing_obstacles(model, *inside);
    EXPECT_EQ(holding, std::vector<std::size_t>{0});
    EXPECT_TRUE(inside->containing_obstacles.built());

    ScreeningContext context;
    ScreeningRequest request;
    request.start_inside = holding;
    const ScreeningResult result =
        screening(model, context, {inside->position, inside->abs_z}, {{1110, 1000}, 1}, request);
    for (VariantKind side : {VariantKind::left, VariantKind::right}) {
        const PathVariant& variant = variant_of(context, side);
        ASSERT_EQ(variant.h2.size(), 1u);
        EXPECT_NEAR(variant.h2[0].plan.x, 1020.0, 1e-9);
        EXPECT_EQ(variant.h2[0].y_m, 0.0);
        EXPECT_EQ(variant.h2[0].z_m, 10.0);
        EXPECT_TRUE(variant.h1.empty() && variant.h3.empty());
    }
    EXPECT_TRUE(context.crossed_edges.empty());
    // Over the roof, up 9 m within 10 m and down 9 m over 90 m; the side
    // paths cross the wall at the same point and are no shorter.
    EXPECT_NEAR(result.ke_500_db, 20.4467, 1e-3);

    // Seen from outside the same building offers its corners.
    begin_screening(context, {{990, 1000}, 1}, {{1110, 1000}, 1});
    process_obstacle(model, context, obstacle_named(model, "E1"), false, false, 0);
    EXPECT_EQ(context.crossed_edges.size(), 2u);
    EXPECT_EQ(variant_of(context, VariantKind::left).h2.size(), 2u);
    EXPECT_EQ(variant_of(context, VariantKind::right).h2.size(), 2u);
}

// A 4 m high vegetation strip 10..30 m along the path, 1 m above ground, and
// a 10 m wall 200 m long half-way: the sound goes over the wall and leaves
// the trees on its way up, a third of the way through the strip.
TEST(Screening, VegetationIsMeasuredAlongThePathTheSoundTakes) {
    const std::string strip = "ZNOV N1 4 4 1010 950 1030 950 1030 1050 1010 1050\n";
    const Model free_line = site(strip);
    const Model walled = site(strip + "ZFAL W1 1050 900 1050 1100 10 0\n");
    const PathPoint s{{1000, 1000}, 1};
    const PathPoint r{{1100, 1000}, 1};
    const double rate_db_per_m = 0.006 * std::cbrt(500.0);
    ScreeningContext context;
    EXPECT_NEAR(screen(free_line, s, r, context, true).kn_500_db, rate_db_per_m * 20.0, 1e-9);
    // Up from 1 m to 10 m over 50 m: 2.8 m high entering, 6.4 m leaving.
    const double chord_m = std::hypot(20.0, 3.6);
    EXPECT_NEAR(screen(walled, s, r, context, true).kn_500_db, rate_db_per_m * chord_m / 3.0, 1e-9);
}

TEST(Screening, BandValuesFromFiveHundredHertz) {
    for (const double f_hz : {20.0, 250.0, 500.0, 1000.0, 20000.0}) {
        EXPECT_EQ(ke_at(3.0, f_hz), 3.0) << f_hz;
    }
    // 10·lg(3 + (10^1.5 - 3)·f/500)
    EXPECT_NEAR(ke_at(15.0, 1000.0), 17.7992, 1e-4);
    EXPECT_NEAR(ke_at(15.0, 250.0), 12.3833, 1e-4);
    EXPECT_EQ(ke_at(15.0, 500.0), 15.0);
    EXPECT_LT(ke_at(15.0, 20.0), ke_at(15.0, 250.0));
}

// A hull keeps the points a string stretched over them would rest on.
TEST(ScreeningHull, KeepsTheUpperHullSortedAlongThePath) {
    CandidateHull hull;
    const auto add = [&](double s_m, double y_m) { hull_insert(hull, {s_m, y_m, 0.0, {}}); };
    add(50, 5);
    add(20, 3);
    add(80, 2);
    add(35, 1);   // below the line between its neighbours
    add(50, 4);   // lower than the point already at s = 50
    add(65, 10);  // high enough to leave (50, 5) sagging
    std::vector<std::pair<double, double>> kept;
    for (const Candidate& c : hull) kept.emplace_back(c.s_m, c.y_m);
    EXPECT_EQ(kept, (std::vector<std::pair<double, double>>{{20, 3}, {65, 10}, {80, 2}}));
}

}  // namespace
}  // namespace velora

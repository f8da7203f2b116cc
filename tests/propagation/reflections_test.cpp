// First-order reflections from building sides, wall systems and horizontal
// surfaces. Sites lie far from the origin, where a crossing would count as
// none.
#include "propagation/reflections.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "common/windows1250.hpp"
#include "model/obstacle_preparation.hpp"
#include "model/receiver_preparation.hpp"
#include "model/source_containment.hpp"
#include "model/source_preparation.hpp"
#include "propagation/reflection_point.hpp"
#include "support/read_input.hpp"

namespace velora {
namespace {

using namespace literals;

Model site(const std::string& input) {
    const auto read = testing::read_input_text(input + "ZVIP V1 901 901 1\n");
    EXPECT_EQ(read.error, "");
    Model model = read.model;
    prepare_attenuation_tables(model);
    prepare_obstacles(model);
    std::ostringstream ignored;
    prepare_sources(model, ignored);
    prepare_reflectors(model);
    return model;
}

const Source& source_named(const Model& model, const std::string& id) {
    for (const Source& source : model.sources) {
        if (source.id == id) return source;
    }
    ADD_FAILURE() << id;
    return model.sources.front();
}

const Obstacle& obstacle_named(const Model& model, const std::string& id) {
    for (const Obstacle& obstacle : model.obstacles) {
        if (obstacle.id == id) return obstacle;
    }
    ADD_FAILURE() << id;
    return model.obstacles.front();
}

struct Reflected {
    EnergyVector energy;
    std::vector<std::string> faces;  // as the console lines name them, in order
};

enum class Kind { faces, surfaces };

// The reflected paths of one pair at a named receiver, with the console
// lines that trace them.
Reflected reflect(const Model& model, const Source& source, const PathPoint& receiver,
                  Kind kind = Kind::faces) {
    ScreeningContext scratch;
    EvaluationContext context(model, scratch);
    std::ostringstream console;
    context.console = &console;
    const Receiver at{receiver.plan, receiver.z_m, 1.0, "R1"};
    const PairEvaluation pair{context, source, at, 340.0, {}, containing_obstacles(model, source)};
    Reflected result;
    result.energy = kind == Kind::faces ? face_reflections(pair) : surface_reflections(pair);
    std::istringstream lines(console.str());
    const std::string face_label = std::string("akadály: "_w);
    const std::string surface_label = std::string("felület: "_w);
    for (std::string line; std::getline(lines, line);) {
        for (const std::string& label : {face_label, surface_label}) {
            const std::size_t at_label = line.find(label);
            if (at_label == std::string::npos) continue;
            const std::size_t start = at_label + label.size();
            result.faces.push_back(line.substr(start, line.find(' ', start) - start));
        }
    }
    return result;
}

double level_db(const EnergyVector& energy) { return 10.0 * std::log10(energy.slots[0]); }

// A 100 m wall along y = 1000, 6 m high over an open gap below 2 m.
TEST(ReflectionPoint, RayMustMeetTheFace) {
    const Model model = site("ZFAL W1 900 1000 1100 1000 2-6 0\nZPOF S1 990 1010 1 90\n");
    const Obstacle& wall = obstacle_named(model, "W1");
    struct Case {
        const char* title;
        PathPoint s, r;
        bool valid;
    };
    const Case cases[] = {
        {"on the face", {{990, 1010}, 4}, {{1030, 1010}, 4}, true},
        {"through the gap", {{990, 1010}, 1}, {{1030, 1010}, 1}, false},
        {"above the top", {{990, 1010}, 7}, {{1030, 1010}, 7}, false},
        {"opposite sides", {{990, 1010}, 4}, {{1030, 990}, 4}, false},
        {"beyond the end", {{1150, 1010}, 4}, {{1200, 1010}, 4}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(reflection_point(wall, 1, c.s, c.r).valid, c.valid) << c.title;
    }
}

// S 10 m in front of the face at 10 m, R 30 m in front at 2 m: the point
// lies a quarter of the way along the unfolded plan length, where the ray
// is 10 - 8/4 = 8 m high. A top at 8,005 m still catches it.
TEST(ReflectionPoint, HeightOfTheRayByItsShareOfThePlanLength) {
    const Model model = site("ZFAL W1 900 1000 1100 1000 8,005 0\nZPOF S1 990 1010 1 90\n");
    const ReflectionPoint point =
        reflection_point(obstacle_named(model, "W1"), 1, {{1000, 1010}, 10}, {{1060, 1030}, 2});
    ASSERT_TRUE(point.valid);
    EXPECT_NEAR(point.plan.x, 1015.0, 1e-9);
    EXPECT_NEAR(point.plan.y, 1000.0, 1e-9);
    EXPECT_NEAR(point.ray_z_m, 8.0, 1e-9);
    EXPECT_NEAR(point.to_source_m / (point.to_source_m + point.to_receiver_m), 0.25, 1e-12);
}

// Source and receiver 10 m south of a face whose mirror point falls exactly
// on its west corner, and 10 m further west, where it falls beyond it.
TEST(Reflections, PointAtACornerStandsOnAWallButNotOnABuilding) {
    const std::string square = "ZEPT E1 10 4 1000 1000 1010 1000 1010 1010 1000 1010\n";
    const std::string wall = "ZFAL W1 1000 1000 1010 1000 10 0\n";
    const std::string sources = "ZPOF AT 990 990 1 90\nZPOF BEYOND 980 990 1 90\n";
    const Model building = site(square + sources);
    const Model walled = site(wall + sources);
    const PathPoint at_r{{1010, 990}, 1};
    const PathPoint beyond_r{{1000, 990}, 1};

    const Source& at = source_named(building, "AT");
    const ReflectionPoint corner =
        reflection_point(obstacle_named(building, "E1"), 1, {at.position, at.abs_z}, at_r);
    ASSERT_TRUE(corner.valid);
    EXPECT_EQ(corner.plan.x, 1000.0);
    EXPECT_TRUE(reflect(building, at, at_r).faces.empty());
    EXPECT_EQ(reflect(walled, source_named(walled, "AT"), at_r).faces,
              std::vector<std::string>{"W1"});

    EXPECT_TRUE(reflect(building, source_named(building, "BEYOND"), beyond_r).faces.empty());
    EXPECT_TRUE(reflect(walled, source_named(walled, "BEYOND"), beyond_r).faces.empty());
}

// A U open to the north; the source stands in the notch. The mirror point
// on the notch's floor exists, but the way on to the receiver passes
// through the notch's east side.
TEST(Reflections, PathThroughAnotherSideOfTheBuildingIsRejected) {
    const Model model = site(
        "ZEPT U1 10 8 1000 1000 1030 1000 1030 1030 1020 1030 1020 1010 1010 1010 1010 1030 "
        "1000 1030\n"
        "ZPOF S1 1011 1011 1 90\n");
    const Source& source = source_named(model, "S1");
    const PathPoint r{{1200, 1050}, 1};
    const Obstacle& u = obstacle_named(model, "U1");
    ASSERT_EQ(u.corners[4].y, 1010.0);  // edge 5 is the notch's floor
    EXPECT_TRUE(reflection_point(u, 5, {source.position, source.abs_z}, r).valid);
    const Reflected reflected = reflect(model, source, r);
    EXPECT_TRUE(reflected.faces.empty());
    EXPECT_EQ(reflected.energy.slots[0], 0.0);
}

// Three walls in a U round the source: each reflects once, though the
// system's ring passes every wall twice.
TEST(Reflections, WallSystemReflectsFromItsOutwardSegmentsOnly) {
    const Model model = site(
        "ZFAL W1 1000 1020 1000 1000 5 2\n"
        "ZFAL W2 1000 1000 1020 1000 5 2 W1\n"
        "ZFAL W3 1020 1000 1020 1020 5 2 W2\n"
        "ZPOF S1 1005 1010 1 90\n");
    const Reflected reflected = reflect(model, source_named(model, "S1"), {{1015, 1012}, 1});
    EXPECT_EQ(reflected.faces, (std::vector<std::string>{"W1", "W2", "W3"}));
}

// A patch of facade on the south side of a building, and a receiver to the
// south-east: the side it radiates from would mirror it, but does not.
TEST(Reflections, FacadeDoesNotReflectFromItsOwnSide) {
    const Model model = site(
        "ZEPT E1 10 4 1000 1000 1010 1000 1010 1010 1000 1010\n"
        "ZFFF F1 E1 1 4 2 1 1 80 20\n");
    const Source& element = source_named(model, "F1@e1");
    const PathPoint r{{1020, 980}, 2};
    EXPECT_TRUE(
        reflection_point(obstacle_named(model, "E1"), 1, {element.position, element.abs_z}, r)
            .valid);
    EXPECT_TRUE(reflect(model, element, r).faces.empty());
}

// A canopy 6 m up over x 1010..1030, a 100 dB source and a receiver 40 m
// apart at 2 m: the image source is 8 m below the receiver's height, the
// canopy absorbs 1 dB: 100 - 20·lg(sqrt(40² + 8²)) - 11 - 1 dB.
TEST(Reflections, HorizontalSurface) {
    const std::string canopy = "ZVIF H1 6 1 4 1010 990 1030 990 1030 1010 1010 1010\n";
    const std::string point = "ZPOF S1 1000 1000 2 100\n";
    const PathPoint r{{1040, 1000}, 2};
    struct Case {
        const char* title;
        std::string input;
        const char* source;
        bool reflects;
    };
    const Case cases[] = {
        {"point source", canopy + point, "S1", true},
        {"ground correction on", canopy + point + "ZTAM igen 0\n", "S1", false},
        {"line element", canopy + "ZVOF L1 999 1000 1001 1000 2 100 0\n", "L1@e1", false},
        {"first leg screened", canopy + point + "ZFAL W1 1005 980 1005 1020 5 0\n", "S1", false},
    };
    for (const Case& c : cases) {
        const Model model = site(c.input);
        const Reflected reflected =
            reflect(model, source_named(model, c.source), r, Kind::surfaces);
        if (!c.reflects) {
            EXPECT_TRUE(reflected.faces.empty()) << c.title;
            EXPECT_EQ(reflected.energy.slots[0], 0.0) << c.title;
            continue;
        }
        EXPECT_EQ(reflected.faces, std::vector<std::string>{"H1"}) << c.title;
        EXPECT_NEAR(level_db(reflected.energy), 55.7885, 1e-3) << c.title;
    }
}

}  // namespace
}  // namespace velora

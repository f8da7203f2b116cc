/*
 * Tests the preparation stage that follows input reading. Obstacle preparation reorients
 * buildings, fits terrain levels and joins linked walls into systems. Source preparation splits
 * line, facade and area sources into elements appended to model.sources. Each test passes input
 * records through prepare, which reads them and prepares obstacles before sources, then keeps the
 * prepared model, any printed warnings and the text of a thrown VLError. The helpers then look up
 * entered sources by id and elements by the "@e" suffix their ids carry.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "common/windows1250.hpp"
#include "diagnostics/vl_error.hpp"
#include "model/obstacle_preparation.hpp"
#include "model/source_preparation.hpp"
#include "support/read_input.hpp"

namespace velora {
namespace {

using namespace literals;
using testing::read_input_text;

// Appended to every input, so each model holds point source P0 and receiver V1 as well as the
// test's own records.
const std::string point_and_receiver = "ZPOF P0 0 0 1 90\nZVIP V1 1 1 1\n";

// Outcome of one run: error stays empty unless preparation threw, and printed keeps whatever was
// written before any throw.
struct Prepared {
    Model model;
    std::string printed;
    std::string error;
};

// Obstacles are prepared first because facade sources are placed on building sides as obstacle
// preparation leaves them. A read error fails the current test, but preparation still runs on the
// model that was read. The stream is read after the catch, so warnings printed before a throw are
// kept.
Prepared prepare(const std::string& input) {
    const auto read = read_input_text(input + point_and_receiver);
    EXPECT_EQ(read.error, "");
    Prepared result{read.model, {}, {}};
    std::ostringstream out;
    try {
        prepare_obstacles(result.model);
        prepare_sources(result.model, out);
    } catch (const VLError& error) {
        result.error = error.what();
    }
    result.printed = out.str();
    return result;
}

// Linear scan that returns the first source with this id, or nullptr; the tests dereference the
// result without a check.
const Source* find_source(const Model& model, const std::string& id) {
    for (const Source& source : model.sources) {
        if (source.id == id) return &source;
    }
    return nullptr;
}

// rfind at position 0 is a prefix test. It collects, in model order, every source whose id starts
// with parent followed by "@e", including a user id that happens to start that way.
std::vector<const Source*> elements_of(const Model& model, const std::string& parent) {
    std::vector<const Source*> elements;
    for (const Source& source : model.sources) {
        if (source.id.rfind(parent + "@e", 0) == 0) elements.push_back(&source);
    }
    return elements;
}

TEST(ObstaclePreparation, ClockwiseBuildingTurnsAndItsFacadeSidesFollow) {
    // Entered clockwise, west side first. Stored counter-clockwise, side 1
    // runs along the south, eastwards; its outside is to the south.
    const auto prepared = prepare(
        "ZEPT E1 10 4 0 0 0 10 20 10 20 0\n"
        "ZFFF F1 E1 1 0 0 1 1 80 20\n");
    ASSERT_EQ(prepared.error, "");
    const Obstacle& building = prepared.model.obstacles[0];
    // A positive signed area is the counter-clockwise order the stored ring is expected to have.
    EXPECT_GT(ring_signed_area(building.corners, building.corner_count), 0.0);
    EXPECT_EQ(building.corners[0].x, 0.0);
    EXPECT_EQ(building.corners[1].x, 20.0);
    EXPECT_EQ(building.corners[1].y, 0.0);
    const auto elements = elements_of(prepared.model, "F1");
    ASSERT_EQ(elements.size(), 1u);
    // Side 1 runs from (0,0) to (20,0). The 1 × 1 patch at offset 0 has its centre 0.5 m along the
    // side and 0.1 m outside it, at y = -0.1.
    EXPECT_NEAR(elements[0]->position.x, 0.5, 1e-9);
    EXPECT_NEAR(elements[0]->position.y, -0.1, 1e-9);
    EXPECT_EQ(building.bbox.x_max, 20.0);
    EXPECT_EQ(building.edge_data.size(), 5u);
}

TEST(ObstaclePreparation, TerrainUnderObstacles) {
    const auto prepared = prepare(
        "ZMBF T1 100 4 0 0 50 0 50 50 0 50\n"
        "ZMBF T2 105 4 10 10 20 10 20 20 10 20\n"
        "ZEPT HALF 8 4 40 10 60 10 60 20 40 20\n"
        "ZEPT ON 8 4 30 30 35 30 35 35 30 35\n"
        "ZFAL W1 45 40 70 40 2-5 3\n"
        "ZNOV N1 12 4 1 1 9 1 9 9 1 9\n");
    ASSERT_EQ(prepared.error, "");
    const Model& model = prepared.model;
    // HALF spans x 40..60, so its western corners lie on T1 at level 100 and its eastern ones on
    // no plateau, at level 0.
    const Obstacle& half = model.obstacles[2];
    EXPECT_EQ(half.terrain_level, 0.0);  // the lowest plateau under its corners
    EXPECT_EQ(half.terrain_max, 100.0);
    // The top is the entered 8 m above the lowest level, 0 + 8. ON lies wholly on T1 and gets 100
    // + 8.
    EXPECT_EQ(half.top, 8.0);
    EXPECT_EQ(model.obstacles[3].top, 108.0);
    EXPECT_EQ(model.obstacles[1].terrain_level, 105.0);  // a plateau keeps its own level
    // W1 runs 25 m from (45,40) to (70,40). Its "2-5" field gives bottom 2 and top 5, and both
    // stay as entered.
    const Obstacle& wall = model.obstacles[4];
    EXPECT_EQ(wall.bottom, 2.0);
    EXPECT_EQ(wall.top, 5.0);
    EXPECT_EQ(wall.length, 25.0);
    // N1 lies on T1, so its 12 m height is added to level 100.
    EXPECT_TRUE(model.settings.vegetation_present);
    EXPECT_EQ(model.vegetation_blocks[0].terrain_level, 100.0);
    EXPECT_EQ(model.vegetation_blocks[0].top, 112.0);
}

TEST(ObstaclePreparation, WallChainsBecomeSystems) {
    const auto prepared = prepare(
        "ZFAL W1 0 0 10 0 4 2\n"
        "ZFAL W2 10 0 10 10 6 4 W1\n"
        "ZFAL W3 10 10 0 10 8 6 W2\n"
        "ZFAL SOLO 50 0 60 0 3 0\n");
    ASSERT_EQ(prepared.error, "");
    const Model& model = prepared.model;
    // The four walls keep indices 0..3. The chained system W1-W3 is appended at 4, and the single
    // wall SOLO gets a system of its own at 5.
    ASSERT_EQ(model.obstacles.size(), 6u);
    const Obstacle& system = model.obstacles[4];
    EXPECT_EQ(system.id, "W1-szerelt");
    EXPECT_TRUE(system.is_wall_system);
    EXPECT_FALSE(system.is_wall);
    // The system ring goes out along the chain and comes back along the same walls to its start.
    // It holds seven points, and corner_count counts six of them, leaving out the closing point.
    const std::vector<std::pair<double, double>> ring = {{0, 0}, {10, 0}, {10, 10}, {0, 10},
                                                         {10, 10}, {10, 0}, {0, 0}};
    ASSERT_EQ(system.corners.size(), ring.size());
    for (std::size_t i = 0; i < ring.size(); ++i) {
        EXPECT_EQ(system.corners[i].x, ring[i].first) << i;
        EXPECT_EQ(system.corners[i].y, ring[i].second) << i;
    }
    EXPECT_EQ(system.corner_count, 6u);
    // Each ring point is mapped to the wall it lies on: W1 at both ends, W3 at the turning point.
    EXPECT_EQ(system.akadaly_index, (std::vector<std::uint64_t>{0, 0, 1, 2, 2, 1, 0}));
    // Height 6 and absorption 4 equal W2's values, the middle of the chain's heights 4/6/8 and
    // absorptions 2/4/6.
    EXPECT_EQ(system.height, 6.0);
    EXPECT_EQ(system.absorption, 4.0);
    // Each joined wall records the index of its system.
    for (int wall = 0; wall < 3; ++wall) EXPECT_EQ(model.obstacles[wall].system_index, 4);

    const Obstacle& solo = model.obstacles[5];
    EXPECT_EQ(solo.id, "SOLO-szerelt");
    EXPECT_EQ(solo.corner_count, 2u);
    // A lone wall goes out and back: three points, two of them counted, all on wall 3.
    EXPECT_EQ(solo.akadaly_index, (std::vector<std::uint64_t>{3, 3, 3}));
}

TEST(ObstaclePreparation, BadlyLinkedWalls) {
    const std::string message = std::string("##8: ") + "Rosszul megadott kapcsolódó fal!"_w.data();
    // W3 links to W1, which W2 already links to.
    EXPECT_EQ(prepare("ZFAL W1 0 0 10 0 4 2\nZFAL W2 10 0 10 10 6 4 W1\nZFAL W3 0 0 0 10 6 4 W1\n").error,
              message);
    // A wall linked to a building rather than to a wall gives the same message.
    EXPECT_EQ(prepare("ZEPT E1 10 3 0 0 10 0 10 10\nZFAL W1 0 0 10 0 4 2 E1\n").error, message);
    // A wall linked to itself is reported as a circular reference that names its system id.
    EXPECT_EQ(prepare("ZFAL W1 0 0 10 0 4 2 W1\n").error,
              std::string("##8: ") + "Körkörös fal hivatkozás észlelve a falrendszernél: W1-szerelt"_w.data());
}

TEST(SourcePreparation, LineSourcesSplitIntoMetreElements) {
    const auto prepared = prepare(
        "ZVOF L104 0 0 10.4 0 1 80 0\n"
        "ZVOF L106 0 0 10.6 0 1 80 0\n"
        "ZVOF L04 0 0 0.4 0 1 80 0\n"
        "ZVOF L5 0 0 0 5 2 80 0 25\n");
    ASSERT_EQ(prepared.error, "");
    const Model& model = prepared.model;
    // The element count is the length rounded to the nearest metre, with the length shared evenly:
    // 10.4 m gives 10 elements of 1.04 m, and 10.6 m gives 11.
    EXPECT_EQ(elements_of(model, "L104").size(), 10u);
    EXPECT_NEAR(elements_of(model, "L104")[0]->end2.x, 1.04, 1e-12);
    EXPECT_EQ(elements_of(model, "L106").size(), 11u);
    // 0.4 m rounds to zero elements. A warning is printed instead of an error, and the source
    // keeps the ratio of 100 because none was entered.
    EXPECT_EQ(elements_of(model, "L04").size(), 0u);
    EXPECT_EQ(prepared.printed, "Hibás adatbevitel: a(z) 'L04' vonalforrás hossza zérus!\n"_w);
    EXPECT_EQ(find_source(model, "L04")->operating_ratio, 100.0f);

    // L5 runs 5 m north at height 2, with an operating ratio of 25 entered last.
    const auto five = elements_of(model, "L5");
    ASSERT_EQ(five.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(five[i]->id, "L5@e" + std::to_string(i + 1));
        EXPECT_EQ(five[i]->kind, SourceKind::line_element);
        EXPECT_EQ(five[i]->first_element, i == 0);
        EXPECT_EQ(five[i]->last_element, i == 4);
        EXPECT_NEAR(five[i]->lw, 80 + 10 * std::log10(0.25), 1e-9);  // operating ratio 25
        EXPECT_EQ(five[i]->abs_z, 2.0);
    }
    // The third element covers 2..3 m, so its centre lies at y = 2.5.
    EXPECT_NEAR(five[2]->position.y, 2.5, 1e-12);
}

TEST(SourcePreparation, FacadePatches) {
    const auto prepared = prepare(
        "ZEPT E1 10 4 0 0 20 0 20 10 0 10\n"
        "ZFFF F1 E1 1 2 1 2.5 3 80 20\n");
    ASSERT_EQ(prepared.error, "");
    const auto elements = elements_of(prepared.model, "F1");
    // The 2.5 m by 3 m patch starts 2 m along side 1 and 1 m up. It splits into three columns of
    // 1, 1 and 0.5 m, each with three 1 m rows.
    ASSERT_EQ(elements.size(), 9u);
    // 80 is the entered level and 20 the last field, so the expected full-size value is 80 - 6 -
    // 20 + 3 = 57.
    const double full_db = 80 - 6 - 20 + 3;
    // Column-major: elements 7..9 form the last, half-metre column.
    EXPECT_NEAR(elements[0]->lw, full_db, 1e-9);
    // The half-metre column loses 10·log10(0.5), about 3.01 dB.
    EXPECT_NEAR(elements[8]->lw, full_db + 10 * std::log10(0.5), 1e-9);
    // Element 7 is the bottom of the last column: the 2 m offset plus two full columns plus half
    // of 0.5 m, placed 0.1 m outside the side.
    EXPECT_NEAR(elements[6]->position.x, 2 + 2 + 0.25, 1e-9);
    EXPECT_NEAR(elements[6]->position.y, -0.1, 1e-9);
    // Element 3 is the top of the first column: the 1 m base plus two rows plus half a row.
    EXPECT_EQ(elements[2]->abs_z, 1 + 2 + 0.5);
    EXPECT_EQ(elements[2]->rel_height, 1 + 2 + 0.5);
    EXPECT_TRUE(elements[0]->first_element);
    EXPECT_TRUE(elements[8]->last_element);
    EXPECT_FALSE(elements[0]->has_bands);
}

TEST(SourcePreparation, FacadeErrors) {
    // An unknown building id.
    EXPECT_EQ(prepare("ZEPT E1 10 3 0 0 10 0 10 10\nZFFF F1 E9 1 0 0 1 1 80 20\n").error,
              "A(z) \"F1\" homlokzati forrásnál hibás épületazonosító lett megadva: \"E9\n"_w);
    // Side 4 of a building that has only three corners.
    EXPECT_EQ(prepare("ZEPT E1 10 3 0 0 10 0 10 10\nZFFF F1 E1 4 0 0 1 1 80 20\n").error,
              "A(z) \"F1\" homlokzati forrásnál a megadott \"E1\" épület 4. oldala nem létezik.\n"_w);
    // Corners 2 and 3 both lie at (10,0), so side 2 has zero length and corner 3 is reported.
    EXPECT_EQ(prepare("ZEPT E1 10 4 0 0 10 0 10 0 10 10\nZFFF F1 E1 2 0 0 1 1 80 20\n").error,
              "A(z) \"E1\" épület 2. oldalának hossza 0, ami azt jelenti, hogy van egy felesleges "
              "sarokpont: 3\n"_w);
    // 9999 × 9999 one-metre elements makes 99,980,001, above the limit of 5,000,000.
    EXPECT_EQ(prepare("ZEPT E1 10 4 0 0 9999 0 9999 10 0 10\nZFFF F1 E1 1 0 0 9999 9999 80 20\n").error,
              "A(z) \"F1\" forrás 99980001 elemre bomlana, ami több a kezelhető 5000000 elemnél, "
              "kérem javítsa!"_w);
    // Each within its own bound, together one over: refused before the
    // second source's millions are made.
    EXPECT_EQ(prepare("ZEPT E1 10 4 0 0 10000 0 10000 10 0 10\n"
                      "ZFFF F0 E1 3 0 0 1 1 80 20\nZFFF F1 E1 1 0 0 5000 1000 80 20\n").error,
              "A források együtt 5000001 elemre bomlanának, ami több a kezelhető 5000000 elemnél, "
              "kérem javítsa!"_w);
}

TEST(SourcePreparation, AreaSources) {
    const auto prepared = prepare(
        "ZEPT E1 10 4 0 0 10 0 10 20 0 20\n"
        "ZVFF HALF 4 0 0 20 0 20 20 0 20 1 90 100 1\n"
        "ZVFF HUNDRED 4 100 0 110 0 110 10 100 10 0 100 100 1\n"
        "ZVFF COVERED 4 2 2 8 2 8 8 2 8 1 90 100 2\n");
    ASSERT_EQ(prepared.error, "");
    const Model& model = prepared.model;
    // HALF is 20 × 20 m in 1 m cells, 400 in all. The 200 cells whose centres lie in E1's x 0..10
    // are dropped.
    EXPECT_EQ(elements_of(model, "HALF").size(), 200u);  // the western half is under E1
    for (const Source* element : elements_of(model, "HALF")) EXPECT_GT(element->position.x, 10.0);
    const auto hundred = elements_of(model, "HUNDRED");
    ASSERT_EQ(hundred.size(), 100u);
    // HUNDRED spreads 100 dB over 100 one-metre cells: 100 - 10·log10(100) + 3 = 83.
    EXPECT_NEAR(hundred[0]->lw, 83.0, 1e-9);
    EXPECT_EQ(hundred[0]->position.x, 100.5);
    // Cells are ordered west to east, then south to north.
    EXPECT_EQ(hundred[1]->position.x, 101.5);  // west to east, then south to north
    EXPECT_TRUE(hundred.back()->last_element);
    // COVERED lies wholly inside E1, so it yields no element and, unlike L04, prints nothing.
    EXPECT_TRUE(elements_of(model, "COVERED").empty());
    EXPECT_EQ(prepared.printed, "");
}

TEST(SourcePreparation, AreaSourceWithoutAnyCellSize) {
    const auto prepared = prepare("ZVFF A1 4 0 0 3 0 3 2 0 2 0 90\n");
    ASSERT_EQ(prepared.error, "");
    // With neither a cell size nor a receptor grid, the 3 × 2 m area falls back to 1 m cells, six
    // elements in all.
    EXPECT_EQ(elements_of(prepared.model, "A1").size(), 6u);
    EXPECT_EQ(prepared.printed,
              "FIGYELEM: a(z) A1 vízszintes felületi forrásnak nincs elemmérete és receptorháló "
              "sincs megadva, ezért 1 m-es cellákra bontom.\n"_w);
}

TEST(SourcePreparation, BandModeAndSilentSources) {
    const auto prepared = prepare(
        "ZEPT E1 10 4 0 0 20 0 20 10 0 10\n"
        "ZFFF F1 E1 1 2 1 1 1 80 20\n"
        "ZPOF B1 50 50 1 TA 60 60 60 60 60 60 60 60 60 60 60 60 60 60 60 60 60 60 60 60 60 60 60 60 60 60 60 60 60 60 60 0\n"
        "ZVFF Q 4 100 0 102 0 102 1 100 1 0 90 0 1\n");
    ASSERT_EQ(prepared.error, "");
    const Model& model = prepared.model;
    // The band-valued point source B1 switches the whole run into band mode.
    ASSERT_TRUE(model.settings.band_mode);
    const auto facade = elements_of(model, "F1");
    ASSERT_EQ(facade.size(), 1u);
    // Each element then carries one level per band, 31 here.
    ASSERT_EQ(facade[0]->band_lw.size(), 31u);
    EXPECT_TRUE(facade[0]->has_bands);
    // The single level was spread over the bands, the single R repeated.
    EXPECT_NEAR(facade[0]->band_lw[14], 80 - 11.94 - 3.2 - 6 - 20 + 3, 1e-9);
    // B1 and Q both end on a 0 field and come out silent, while P0 does not.
    EXPECT_TRUE(find_source(model, "B1")->silent);
    for (const Source* element : elements_of(model, "Q")) EXPECT_TRUE(element->silent);
    EXPECT_FALSE(find_source(model, "P0")->silent);
}

TEST(SourcePreparation, ElementsPointAtTheSourceTheyWereSplitFrom) {
    // Users may write "@e" into ids of their own; the line's elements then
    // carry it twice.
    const auto prepared = prepare(
        "ZPOF P@e1 5 5 1 90\n"
        "ZVOF L@e2 0 -5 3 -5 1 80 0\n"
        "ZEPT E1 10 4 0 0 20 0 20 10 0 10\n"
        "ZFFF F1 E1 1 0 0 2 1 80 20\n"
        "ZVFF A1 4 50 0 52 0 52 2 50 2 1 90 100 1\n");
    ASSERT_EQ(prepared.error, "");
    const Model& model = prepared.model;
    const auto position_of = [&](const std::string& id) {
        // An element's parent is the index of its source in model.sources, recovered here by
        // pointer difference.
        return static_cast<std::size_t>(find_source(model, id) - model.sources.data());
    };
    struct Split {
        std::string parent;
        std::size_t elements;
    };
    // Expected element counts: 3 for the 3 m line, 2 for the 2 × 1 m facade patch and 4 for the 2
    // × 2 m area in 1 m cells.
    for (const Split& split : std::vector<Split>{{"L@e2", 3}, {"F1", 2}, {"A1", 4}}) {
        std::size_t linked = 0;
        for (const Source& source : model.sources) {
            if (source.parent != position_of(split.parent)) continue;
            // Elements linked to a parent are numbered from 1 in model order, and parent_id
            // returns the entered id.
            EXPECT_EQ(source.id, split.parent + "@e" + std::to_string(++linked));
            EXPECT_EQ(parent_id(model, source), split.parent);
        }
        EXPECT_EQ(linked, split.elements) << split.parent;
    }
    // Entered sources are not elements, whatever their ids contain.
    for (const char* entered : {"P@e1", "L@e2", "F1", "A1", "P0"}) {
        EXPECT_FALSE(is_element(*find_source(model, entered))) << entered;
    }
}

}  // namespace
}  // namespace velora

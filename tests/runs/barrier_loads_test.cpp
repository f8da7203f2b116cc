// Noise barriers: the patches, the incident levels and the elements that
// radiate the transmitted sound.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>
#include <vector>

#include "common/windows1250.hpp"
#include "diagnostics/console.hpp"
#include "diagnostics/vl_error.hpp"
#include "model/obstacle_preparation.hpp"
#include "model/source_preparation.hpp"
#include "propagation/attenuation.hpp"
#include "propagation/evaluate_pair.hpp"
#include "runs/barrier_loads.hpp"
#include "support/read_input.hpp"
#include "support/run_program.hpp"

namespace velora {
namespace {

using namespace literals;

// The prepared model, the console text, and the message of a VLError if any preparation step threw
// one.
struct Barriers {
    Model model;
    std::string printed;
    std::string error;
};

// Appends one observation point to every input, then runs the preparation steps in order and the
// barrier report; only a VLError is caught, so the text printed before it is still returned.
Barriers radiate(const std::string& input) {
    const auto read = testing::read_input_text(input + "ZVIP V1 500 500 4\n");
    EXPECT_EQ(read.error, "");
    Barriers result{read.model, {}, {}};
    std::ostringstream out;
    set_console_format(out);
    out.precision(1);
    RunOptions options;
    try {
        prepare_attenuation_tables(result.model);
        prepare_obstacles(result.model);
        prepare_sources(result.model, out);
        report_barrier_loads(result.model, options, out);
    } catch (const VLError& error) {
        result.error = error.what();
    }
    result.printed = out.str();
    return result;
}

// rfind at position 0 is a prefix test, so "W1@e3" belongs to W1 while "W10@e1" does not; elements
// are returned in model order.
std::vector<const Source*> elements_of(const Model& model, const std::string& parent) {
    std::vector<const Source*> elements;
    for (const Source& source : model.sources) {
        if (source.id.rfind(parent + "@e", 0) == 0) elements.push_back(&source);
    }
    return elements;
}

TEST(BarrierLoads, PatchesOfABarrierOnThePlain) {
    // A 10.5 m by 3 m wall cut into 1 m patches has 11 columns (the last 0.5 m wide) of 3 rows,
    // which gives 33 elements.
    const auto barriers = radiate("ZPOF P1 5 -20 1 100\nZFAL W1 0 0 10.5 0 3 0\nZGFF W1 25 P1\n");
    ASSERT_EQ(barriers.error, "");
    const auto elements = elements_of(barriers.model, "W1");
    ASSERT_EQ(elements.size(), 33u);
    EXPECT_EQ(elements[0]->id, "W1@e1");
    EXPECT_EQ(elements[1]->id, "W1@e2");  // upward by row within a column
    EXPECT_EQ(elements[3]->id, "W1@e4");
    EXPECT_TRUE(elements[0]->first_element);
    EXPECT_TRUE(elements[32]->last_element);
    // The second element is row 1 of column 0, so its centre is 1.5 m up.
    EXPECT_NEAR(elements[1]->abs_z, 1.5, 1e-12);
    EXPECT_NEAR(elements[1]->rel_height, 1.5, 1e-12);

    // Each element sits 5 cm behind its patch centre, away from the source;
    // the receiver that measured the incident sound 5 cm in front of it. The
    // last column is 0.5 m wide.
    const Point source = {5, -20};
    // Works out the unit vector from the patch centre towards the source, puts the element 5 cm
    // behind the centre and a test receiver 5 cm in front, and measures the incident level there
    // with a fresh screening context.
    const auto check_patch = [&](const Source& element, Point centre, double area_m2) {
        const double to_source = std::hypot(source.x - centre.x, source.y - centre.y);
        const Point unit = {(source.x - centre.x) / to_source, (source.y - centre.y) / to_source};
        EXPECT_NEAR(element.position.x, centre.x - 0.05 * unit.x, 1e-12);
        EXPECT_NEAR(element.position.y, centre.y - 0.05 * unit.y, 1e-12);
        ScreeningContext scratch;
        EvaluationContext context(barriers.model, scratch);
        const Receiver in_front{{centre.x + 0.05 * unit.x, centre.y + 0.05 * unit.y},
                                element.abs_z, element.rel_height, {}};
        const double incident_db =
            10 * std::log10(evaluate_pair(context, barriers.model.sources[0], in_front).slots[0]);
        // lw = 10·lg(w·h) + incident level - R
        EXPECT_NEAR(element.lw, 10 * std::log10(area_m2) + incident_db - 25.0, 1e-9);
    };
    check_patch(*elements[0], {0.5, 0}, 1.0);
    // With three rows per column, elements 30 and 32 are the bottom and top patches of the last
    // column, centred at x = 10.25; the height comes from each element.
    check_patch(*elements[30], {10.25, 0}, 0.5);
    check_patch(*elements[32], {10.25, 0}, 0.5);
    // The report gives a line per barrier with its level in dB(A).
    EXPECT_NE(barriers.printed.find("W1:  "), std::string::npos);
    EXPECT_NE(barriers.printed.find(" dB(A)\n"), std::string::npos);
}

TEST(BarrierLoads, NamedSourcesAndTheirElements) {
    // A line source loads a 4 m by 2 m wall just as a point source does: 4 columns of 2 rows.
    const auto line = radiate("ZVOF L1 -10 -20 20 -20 1 80 0\nZFAL W1 0 0 4 0 2 0\nZGFF W1 25 L1\n");
    ASSERT_EQ(line.error, "");
    EXPECT_EQ(elements_of(line.model, "W1").size(), 8u);

    // An unknown name in the list ends preparation with a VLError that names the wall and the
    // source.
    const auto missing = radiate("ZPOF P1 5 -20 1 100\nZFAL W1 0 0 4 0 2 0\nZGFF W1 25 P1;NINCS\n");
    EXPECT_EQ(missing.error,
              "A(z) \"W1\" zajgátló falnál megadott \"NINCS\" zajforrás nem található! \"\n"_w);

    // A wall with no sources listed is not an error: it gets no elements, and the report says it
    // does not radiate.
    const auto unnamed = radiate("ZPOF P1 5 -20 1 100\nZFAL W1 0 0 4 0 2 0\nZGFF W1 25\n");
    EXPECT_EQ(unnamed.error, "");
    EXPECT_TRUE(elements_of(unnamed.model, "W1").empty());
    EXPECT_NE(unnamed.printed.find("W1:  nincs megadva zajforrás, a fal nem sugároz\n"_w), std::string::npos);
}

TEST(BarrierLoads, NamesReachElementsThroughTheirParent) {
    struct NameCase {
        std::string_view label;
        std::string input;
        std::string_view error;
        std::string barrier;
        std::size_t elements;
    };
    const std::string wall = "ZFAL W1 0 0 4 0 2 0\n";
    // Names are matched whole: a source whose own name contains "@e" is found by that name, "P@e1"
    // is not taken as an element of "P", and W2 can be loaded by W1, which is listed before it.
    const std::vector<NameCase> cases = {
        {"a line whose user typed the element mark",
         "ZVOF L@e2 -10 -20 20 -20 1 80 0\n" + wall + "ZGFF W1 25 L@e2\n", "", "W1", 8},
        {"a point source is no element of a shorter name",
         "ZPOF P@e1 5 -20 1 100\n" + wall + "ZGFF W1 25 P\n",
         "A(z) \"W1\" zajgátló falnál megadott \"P\" zajforrás nem található! \"\n"_w, "W1", 0},
        {"a barrier loaded by the patches of one radiating before it",
         "ZPOF P1 5 -20 1 100\n" + wall + "ZFAL W2 0 20 4 20 2 0\nZGFF W1 25 P1\nZGFF W2 25 W1\n",
         "", "W2", 8},
    };
    for (const NameCase& c : cases) {
        const auto barriers = radiate(c.input);
        EXPECT_EQ(barriers.error, c.error) << c.label;
        EXPECT_EQ(elements_of(barriers.model, c.barrier).size(), c.elements) << c.label;
    }
}

TEST(BarrierLoads, ReceiversFaceTheFirstNamedSource) {
    // Two sources on opposite sides: the receivers face the first one.
    const auto barriers = radiate("ZPOF N1 2 20 1 90\nZPOF S1 2 -20 1 90\nZFAL W1 0 0 4 0 2 0\nZGFF W1 25 N1;S1\n");
    ASSERT_EQ(barriers.error, "");
    const auto elements = elements_of(barriers.model, "W1");
    ASSERT_FALSE(elements.empty());
    // N1 lies at y = 20 and the wall on y = 0; elements sit behind their patches, away from the
    // first source, so every one of them has y < 0.
    for (const Source* element : elements) EXPECT_LT(element->position.y, 0.0);
}

TEST(BarrierLoads, ExampleBarrierRadiatesAsOneGroup) {
    testing::TempDir dir;
    for (const char* name : {"gyor-ipartelep.inp", "gyor-ipartelep-epuletek.inp"}) {
        // Both example files are copied into the same folder before the run.
        std::filesystem::copy_file(std::string(VELORA_EXAMPLES) + "/" + name, dir.path() / name);
    }
    const auto input = dir.path() / "gyor-ipartelep.inp";
    const auto with_barrier = testing::run_velora4({input.string(), "vip"});
    ASSERT_EQ(with_barrier.exit_code, 0);
    // In the observation-point report the barrier's elements appear as one source under the wall's
    // name, with no line per element.
    EXPECT_NE(with_barrier.out.find("\tforrás: ZAJFAL\tLp = "_w), std::string::npos);
    EXPECT_EQ(with_barrier.out.find("forrás: ZAJFAL@e"_w), std::string::npos);
    const std::string vdat_with = testing::read_file(dir.path() / "gyor-ipartelep.vdat");

    std::string text = testing::read_file(input);
    // Renaming the keyword takes away the barrier's sources, so the second run has no transmitted
    // sound.
    text.replace(text.find("ZGFF"), 4, "#GFF");
    std::ofstream(input, std::ios::binary) << text;
    ASSERT_EQ(testing::run_velora4({input.string(), "vip"}).exit_code, 0);
    const std::string vdat_without = testing::read_file(dir.path() / "gyor-ipartelep.vdat");
    // VP1 stands behind the barrier: the transmitted sound raises its level.
    const auto level_of_first = [](const std::string& vdat) {
        // Takes the first line up to its CRLF; the level is its last tab-separated field.
        const std::string line = vdat.substr(0, vdat.find("\r\n"));
        return std::stod(line.substr(line.rfind('\t') + 1));
    };
    EXPECT_GT(level_of_first(vdat_with), level_of_first(vdat_without));
}

}  // namespace
}  // namespace velora

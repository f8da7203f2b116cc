// The screening scratch between models: a process that runs one site and
// then another on the same thread (the desktop program, a companion
// program, these tests) must get the second site's results exactly as a
// process that runs it alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/windows1250.hpp"
#include "model/run_options.hpp"
#include "program/driver.hpp"
#include "propagation/evaluate_pair.hpp"
#include "runs/site_preparation.hpp"
#include "support/golden.hpp"
#include "support/read_input.hpp"
#include "support/run_program.hpp"

namespace velora {
namespace {

using testing::TempDir;

struct RunResult {
    int exit_code = -1;
    std::string console;
    std::map<std::string, std::string> files;  // all beside the input, by name
};

// Runs the engine in this process on `input` written into a folder of its
// own; the folder's name is taken out of the console.
RunResult run_in_process(const std::string& input, const std::vector<std::string>& words) {
    TempDir dir;
    dir.write("site.inp", testing::to_windows1250(input));
    std::vector<std::string> arguments = {"velora4", (dir.path() / "site.inp").string()};
    arguments.insert(arguments.end(), words.begin(), words.end());
    std::ostringstream console;
    RunResult run;
    run.exit_code = velora::main(arguments, console);
    run.console = console.str();
    for (std::size_t at; (at = run.console.find(dir.path().string())) != std::string::npos;) {
        run.console.replace(at, dir.path().string().size(), "MAPPA");
    }
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        const std::string name = entry.path().filename().string();
        if (name != "site.inp") run.files[name] = testing::read_file(entry.path());
    }
    return run;
}

// One source between two walls, the observation point and the first
// receptor of the grid at the same spot in both sites, and the source alone
// in its reflection group: the two sites ask the face index the very same
// question there. The first site has only the north wall; the second has the
// south wall too, which reflects to that spot as well, so an answer carried
// over from the first site leaves the south wall's reflection out.
const std::string north_only =
    "ZPOF S1 1000 1000 2 100\n"
    "ZFAL N1 950 1020 1050 1020 10 0\n"
    "ZVIP V1 1010 1005 2\n"
    "ZREC 20 20 10 10 2 1020 995\n";
const std::string north_and_south = north_only + "ZFAL S2 950 980 1050 980 10 0\n";

TEST(GridRunScratch, SecondSiteOnTheSameThreadGetsItsOwnReflections) {
    const std::vector<std::vector<std::string>> runs = {{"vip"}, {"rech", "--cpu=1"}, {"rech", "--cpu=2"}};
    for (const std::vector<std::string>& words : runs) {
        const std::string label = words.size() == 1 ? words[0] : words[0] + " " + words[1];
        // A thread that has evaluated nothing before.
        RunResult alone;
        std::thread([&] { alone = run_in_process(north_and_south, words); }).join();
        RunResult first, second;
        std::thread([&] {
            first = run_in_process(north_only, words);
            second = run_in_process(north_and_south, words);
        }).join();

        ASSERT_EQ(alone.exit_code, 0) << label << "\n" << alone.console;
        ASSERT_EQ(first.exit_code, 0) << label << "\n" << first.console;
        ASSERT_EQ(second.exit_code, 0) << label << "\n" << second.console;
        // The south wall changes the levels: the sites really differ.
        EXPECT_NE(first.files, alone.files) << label;
        EXPECT_EQ(second.console, alone.console) << label;
        EXPECT_EQ(second.files, alone.files) << label;
    }
}

Model prepared(const std::string& input) {
    testing::ReadInput read = testing::read_input_text(input);
    EXPECT_EQ(read.error, "");
    std::ostringstream ignored;
    prepare_site(read.model, ObstacleSearch::indexed, ignored);
    prepare_for_runs(read.model, RunOptions{}, ignored);
    return std::move(read.model);
}

// A caller that keeps one work area for the models it evaluates in turn:
// making the second model's context is what starts the work area on it.
TEST(GridRunScratch, OneWorkAreaServesTwoSitesInTurn) {
    const Model first = prepared(north_only);
    const Model second = prepared(north_and_south);
    ASSERT_EQ(first.sources[0].reflection_group, second.sources[0].reflection_group);
    const Receiver at_v1{{1010, 1005}, 2.0, 2.0, {}};

    ScreeningContext fresh;
    EvaluationContext alone(second, fresh);
    const EnergyVector expected = evaluate_pair(alone, second.sources[0], at_v1);

    ScreeningContext kept;
    EvaluationContext before(first, kept);
    const EnergyVector north = evaluate_pair(before, first.sources[0], at_v1);
    EvaluationContext after(second, kept);
    const EnergyVector both = evaluate_pair(after, second.sources[0], at_v1);
    EXPECT_LT(north.slots[0], expected.slots[0]);
    EXPECT_EQ(both.slots, expected.slots);
}

}  // namespace
}  // namespace velora

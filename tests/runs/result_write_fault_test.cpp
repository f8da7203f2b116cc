// A run that fails or is killed while writing its results keeps the previous
// results whole: the engine run as a child whose file writes stop halfway,
// once by a kill at the write (SIGXFSZ) and once by a failing write, as on a
// full disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/windows1250.hpp"
#include "support/run_program.hpp"

#ifndef _WIN32
#include <signal.h>

namespace velora {
namespace {

namespace fs = std::filesystem;
using namespace literals;
using testing::read_file;
using testing::run_velora4;
using testing::TempDir;

struct FaultCase {
    std::string mode;
    std::vector<std::string> results;
    // The file whose write is cut, and the tag of its message.
    std::string cut_file;
    std::string tag;
};

// The louder source of the earlier run makes every earlier result differ
// from the new one.
std::string observation_site(int level_db) {
    std::string input = "ZPOF P1 0 0 4 " + std::to_string(level_db) + "\r\n";
    for (int i = 1; i <= 40; ++i) {
        input += "ZVIP V" + std::to_string(i) + " " + std::to_string(10 * i) + " 5 4\r\n";
    }
    return input;
}

std::string grid_site(int level_db) {
    return "ZPOF P1 0 0 1 " + std::to_string(level_db) + "\r\nZREC 100 50 5 5 4 0 0\r\n";
}

std::map<std::string, std::string> read_results(const TempDir& dir, const FaultCase& run) {
    std::map<std::string, std::string> files;
    for (const std::string& name : run.results) files[name] = read_file(dir.path() / name);
    return files;
}

const std::vector<FaultCase> fault_cases = {
    {"vip", {"site.vdat"}, "site.vdat", "##5: "},
    {"rech", {"site.dat", "site.mxc"}, "site.dat", "##6: "},
};

TEST(ResultWriteFault, PreviousResultsStayWholeAfterAKillOrAFullDisk) {
    for (const FaultCase& run : fault_cases) {
        for (const bool write_kills : {true, false}) {
            SCOPED_TRACE(run.mode + (write_kills ? " killed at the write" : " on a full disk"));
            TempDir dir;
            const bool grid = run.mode == "rech";
            const auto input = dir.write("site.inp", grid ? grid_site(100) : observation_site(100));
            ASSERT_EQ(run_velora4({input.string(), run.mode}).exit_code, 0);
            const std::map<std::string, std::string> previous = read_results(dir, run);
            dir.write("site.inp", grid ? grid_site(90) : observation_site(90));

            // Half of the earlier file: the new one, as long, cannot be written whole.
            const testing::FileSizeLimit limit{previous.at(run.cut_file).size() / 2, write_kills};
            const testing::ProgramResult cut =
                testing::run_program_with_file_limit(VELORA4_PROGRAM, {input.string(), run.mode}, limit);
            EXPECT_EQ(read_results(dir, run), previous);
            if (write_kills) {
                EXPECT_EQ(cut.exit_code, 128 + SIGXFSZ) << cut.out;
            } else {
                EXPECT_EQ(cut.exit_code, 3) << cut.out;
                const std::string message =
                    "STOP HIBA ##15: " + run.tag + "A(z) '" + (dir.path() / run.cut_file).string() +
                    std::string("' eredményfájl nem írható, az eredmény elveszne."_w);
                EXPECT_NE(cut.out.find(message), std::string::npos) << cut.out;
                EXPECT_EQ(testing::temporaries_in(dir.path()), std::vector<std::string>{});
            }

            // The next run writes its results and removes what a killed one left.
            const testing::ProgramResult next = run_velora4({input.string(), run.mode});
            ASSERT_EQ(next.exit_code, 0) << next.out;
            EXPECT_EQ(testing::temporaries_in(dir.path()), std::vector<std::string>{});
            for (const auto& [name, bytes] : read_results(dir, run)) {
                EXPECT_NE(bytes, previous.at(name)) << name;
                EXPECT_FALSE(bytes.empty()) << name;
            }
        }
    }
}

}  // namespace
}  // namespace velora
#endif

// velora4-draft on the Győr example beside the engine's exact run: with line
// sources element by element the receptors it computes carry the exact
// run's bytes and the others stay near the exact levels; with merged spans
// every receptor stays near; it writes only its "-vazlat" files and leaves
// every other file alone, and the thread count changes none of its bytes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "draft/draft_map.hpp"
#include "draft/draft_run.hpp"
#include "draft/refinement.hpp"
#include "model/run_options.hpp"
#include "runs/site_preparation.hpp"
#include "support/read_input.hpp"
#include "support/run_program.hpp"

namespace velora {
namespace {

using testing::read_file;
using testing::run_program;
using testing::TempDir;
namespace fs = std::filesystem;

const std::vector<std::string> draft_options = {"--lepes=2", "--kuszob-db=2"};
const DraftSettings draft_settings{2, 2.0, 0.0, 1};
// Interpolated levels may miss by this much; the rule allows 2 dB between
// the corners of an interpolated cell, and the field bends little inside.
constexpr double largest_draft_error_db = 2.0;

// The example in a folder of its own with its included buildings; the grid
// coarsened to 40 m and widened to 1200 × 800 m (31 × 21 receptors) so that
// the runs stay quick under the sanitizers. The site is dense: at the
// default step and threshold every cell of so coarse a grid holds something
// or spans more than 1 dB, so the draft here takes every 2nd receptor and
// interpolates up to 2 dB, which leaves cells to interpolate round the site.
struct GyorSite {
    TempDir dir;
    fs::path input = dir.path() / "gyor-ipartelep.inp";
    explicit GyorSite(const std::string& grid_line = "ZREC 1200 800 40 40 4") {
        fs::copy_file(fs::path(VELORA_EXAMPLES) / "gyor-ipartelep-epuletek.inp",
                      dir.path() / "gyor-ipartelep-epuletek.inp");
        std::string text = read_file(fs::path(VELORA_EXAMPLES) / "gyor-ipartelep.inp");
        const std::string grid = "ZREC 600 400 10 10 4";
        const std::size_t at = text.find(grid);
        EXPECT_NE(at, std::string::npos);
        if (at != std::string::npos) text.replace(at, grid.size(), grid_line);
        dir.write("gyor-ipartelep.inp", text);
    }
    fs::path beside(const std::string& name) const { return dir.path() / name; }
    std::map<std::string, std::string> files() const {
        std::map<std::string, std::string> contents;
        for (const auto& entry : fs::directory_iterator(dir.path())) {
            contents[entry.path().filename().string()] = read_file(entry.path());
        }
        return contents;
    }
};

// The receptor lines of a .dat file, in grid order (rows end in an empty line).
std::vector<std::string> receptor_lines(const std::string& dat) {
    std::vector<std::string> lines;
    std::istringstream in(dat);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

double level_in(const std::string& line) {
    return std::strtod(line.substr(line.rfind('\t') + 1).c_str(), nullptr);
}

// Which receptors the draft computes, from the same rule run here with line
// sources element by element.
DraftMap draft_in_process(const fs::path& input) {
    testing::ReadInput read = testing::read_input_file(input.string(), RunMode::rech);
    EXPECT_TRUE(read.error.empty()) << read.error;
    std::ostringstream ignored;
    prepare_site(read.model, ObstacleSearch::indexed, ignored);
    RunOptions options;
    options.input_path = input.string();
    options.run_mode = RunMode::rech;
    prepare_for_runs(read.model, options, ignored);
    return compute_draft_map(read.model, draft_settings, DraftMethod{});
}

TEST(DraftProgram, ExactReceptorsByteForByteTheRestNearAndOnlyItsOwnFiles) {
    const GyorSite site;
    const testing::ProgramResult exact =
        run_program(VELORA4_PROGRAM, {"gyor-ipartelep.inp", "rech", "--cpu=1"}, site.dir.path());
    ASSERT_EQ(exact.exit_code, 0) << exact.out << exact.err;
    const std::map<std::string, std::string> before = site.files();

    std::vector<std::string> arguments{"gyor-ipartelep.inp", "--cpu=1", "--szog-fok=0"};
    arguments.insert(arguments.end(), draft_options.begin(), draft_options.end());
    const testing::ProgramResult draft = run_program(VELORA4_DRAFT_PROGRAM, arguments, site.dir.path());
    ASSERT_EQ(draft.exit_code, 0) << draft.out << draft.err;

    // Every file that was there is untouched; the draft's two are the only new ones.
    std::map<std::string, std::string> after = site.files();
    ASSERT_TRUE(after.count("gyor-ipartelep-vazlat.dat"));
    ASSERT_TRUE(after.count("gyor-ipartelep-vazlat.mxc"));
    const std::string draft_dat = after["gyor-ipartelep-vazlat.dat"];
    after.erase("gyor-ipartelep-vazlat.dat");
    after.erase("gyor-ipartelep-vazlat.mxc");
    EXPECT_EQ(after, before);

    const std::vector<std::string> exact_lines = receptor_lines(before.at("gyor-ipartelep.dat"));
    const std::vector<std::string> draft_lines = receptor_lines(draft_dat);
    ASSERT_EQ(exact_lines.size(), 31u * 21u);
    ASSERT_EQ(draft_lines.size(), exact_lines.size());

    const DraftMap map = draft_in_process(site.input);
    const DraftReceptors& receptors = map.receptors;
    ASSERT_EQ(receptors.computed.size(), exact_lines.size());
    std::size_t exact_count = 0;
    for (std::size_t i = 0; i < exact_lines.size(); ++i) {
        if (receptors.computed[i] != 0) {
            ++exact_count;
            EXPECT_EQ(draft_lines[i], exact_lines[i]) << "exact receptor " << i;
            continue;
        }
        const double exact_db = level_in(exact_lines[i]);
        const double draft_db = level_in(draft_lines[i]);
        EXPECT_EQ(exact_db == 0.0, draft_db == 0.0) << "receptor " << i;
        EXPECT_LE(std::abs(draft_db - exact_db), largest_draft_error_db) << "receptor " << i;
    }
    // Otherwise nothing above was interpolated and the test proves little.
    EXPECT_LT(exact_count, exact_lines.size());
    EXPECT_GT(exact_count, 0u);

    const std::string summary = testing::to_windows1250(
        "VÁZLAT: " + grouped_count(exact_count) + " / " + grouped_count(exact_lines.size()) +
        " receptor számolva pontosan, a többi interpolált.");
    EXPECT_NE(draft.out.find(summary), std::string::npos) << draft.out;
    const std::string pairs = testing::to_windows1250(
        "VÁZLAT: " + grouped_count(map.counts.pairs) + " forrás-receptor pár számolva (ebből 0 ");
    EXPECT_NE(draft.out.find(pairs), std::string::npos) << draft.out;
    EXPECT_EQ(map.counts.merged_pairs, 0u);

    // Both passes draw a whole bar before the maximum, each on a line of its own.
    const std::string bars = testing::to_windows1250("Ritka háló |" + std::string(20, '>') +
                                                     "|\nSűrítés    |" + std::string(20, '>') +
                                                     "|\n\tmax. dB = ");
    EXPECT_NE(draft.out.find(bars), std::string::npos) << draft.out;
}

// Merged line spans change levels a little, never whether a receptor has one.
TEST(DraftProgram, MergedSpansStayNearTheExactLevels) {
    const GyorSite site;
    const testing::ProgramResult exact =
        run_program(VELORA4_PROGRAM, {"gyor-ipartelep.inp", "rech", "--cpu=1"}, site.dir.path());
    ASSERT_EQ(exact.exit_code, 0) << exact.out << exact.err;
    std::vector<std::string> arguments{"gyor-ipartelep.inp", "--cpu=1"};
    arguments.insert(arguments.end(), draft_options.begin(), draft_options.end());
    const testing::ProgramResult draft = run_program(VELORA4_DRAFT_PROGRAM, arguments, site.dir.path());
    ASSERT_EQ(draft.exit_code, 0) << draft.out << draft.err;

    const std::vector<std::string> exact_lines = receptor_lines(read_file(site.beside("gyor-ipartelep.dat")));
    const std::vector<std::string> draft_lines =
        receptor_lines(read_file(site.beside("gyor-ipartelep-vazlat.dat")));
    ASSERT_EQ(draft_lines.size(), exact_lines.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < exact_lines.size(); ++i) {
        const double exact_db = level_in(exact_lines[i]);
        const double draft_db = level_in(draft_lines[i]);
        EXPECT_EQ(exact_db == 0.0, draft_db == 0.0) << "receptor " << i;
        EXPECT_LE(std::abs(draft_db - exact_db), largest_draft_error_db) << "receptor " << i;
        if (draft_lines[i] != exact_lines[i]) ++differing;
    }
    EXPECT_GT(differing, 0u);
    EXPECT_NE(draft.out.find(testing::to_windows1250("receptor számolva (a források összevont elemeivel)")),
              std::string::npos)
        << draft.out;
    EXPECT_EQ(draft.out.find(testing::to_windows1250("(ebből 0 összevont elem")), std::string::npos) << draft.out;
}

// A single row of receptors (along a road, say) is a grid one cell high:
// what lies between the computed receptors is interpolated along the row,
// not left without a level.
TEST(DraftProgram, SingleRowInterpolatedAlongIt) {
    const GyorSite site("ZREC 1200 10 40 40 4");
    const testing::ProgramResult exact =
        run_program(VELORA4_PROGRAM, {"gyor-ipartelep.inp", "rech", "--cpu=1"}, site.dir.path());
    ASSERT_EQ(exact.exit_code, 0) << exact.out << exact.err;
    const testing::ProgramResult draft = run_program(
        VELORA4_DRAFT_PROGRAM, {"gyor-ipartelep.inp", "--cpu=1", "--lepes=4", "--kuszob-db=2"},
        site.dir.path());
    ASSERT_EQ(draft.exit_code, 0) << draft.out << draft.err;

    const std::vector<std::string> exact_lines = receptor_lines(read_file(site.beside("gyor-ipartelep.dat")));
    const std::vector<std::string> draft_lines =
        receptor_lines(read_file(site.beside("gyor-ipartelep-vazlat.dat")));
    ASSERT_EQ(exact_lines.size(), 31u);
    ASSERT_EQ(draft_lines.size(), exact_lines.size());
    for (std::size_t i = 0; i < exact_lines.size(); ++i) {
        const double exact_db = level_in(exact_lines[i]);
        const double draft_db = level_in(draft_lines[i]);
        EXPECT_EQ(exact_db == 0.0, draft_db == 0.0) << "receptor " << i;
        EXPECT_LE(std::abs(draft_db - exact_db), largest_draft_error_db) << "receptor " << i;
    }
    EXPECT_EQ(draft.out.find(testing::to_windows1250("VÁZLAT: 31 / 31 ")), std::string::npos)
        << "nothing interpolated: " << draft.out;
}

TEST(DraftProgram, SameBytesOnOneAndTwoThreads) {
    const GyorSite site;
    std::map<int, std::pair<std::string, std::string>> results;
    for (const int threads : {1, 2}) {
        std::vector<std::string> arguments{"gyor-ipartelep.inp", "--cpu=" + std::to_string(threads)};
        arguments.insert(arguments.end(), draft_options.begin(), draft_options.end());
        const testing::ProgramResult draft =
            run_program(VELORA4_DRAFT_PROGRAM, arguments, site.dir.path());
        ASSERT_EQ(draft.exit_code, 0) << draft.out << draft.err;
        results[threads] = {read_file(site.beside("gyor-ipartelep-vazlat.dat")),
                            read_file(site.beside("gyor-ipartelep-vazlat.mxc"))};
    }
    EXPECT_EQ(results[1].first, results[2].first);
    EXPECT_EQ(results[1].second, results[2].second);
}

TEST(DraftProgram, RefusesWhenAnotherInputOwnsTheDraftNames) {
    const GyorSite site;
    site.dir.write("gyor-ipartelep-vazlat.inp", read_file(site.input));
    const testing::ProgramResult draft =
        run_program(VELORA4_DRAFT_PROGRAM, {"gyor-ipartelep.inp", "--cpu=1"}, site.dir.path());
    EXPECT_EQ(draft.exit_code, 3);
    EXPECT_FALSE(fs::exists(site.beside("gyor-ipartelep-vazlat.dat")));
}

// A draft killed while writing leaves its temporaries: no other input's
// results, and the next draft removes them.
TEST(DraftProgram, LeftoversOfAKilledDraftAreNoOtherInput) {
    const GyorSite site;
    const std::string dead = std::to_string(testing::ended_process_id());
    site.dir.write("gyor-ipartelep-vazlat.dat." + dead + "-0.tmp", "félbemaradt");
    const testing::ProgramResult draft =
        run_program(VELORA4_DRAFT_PROGRAM, {"gyor-ipartelep.inp", "--cpu=1"}, site.dir.path());
    EXPECT_EQ(draft.exit_code, 0) << draft.out;
    EXPECT_EQ(testing::temporaries_in(site.dir.path()), std::vector<std::string>{});
}

// The engine's own option words mean nothing to the draft: a row band, teszt
// or alapkiir is refused with the usage, exit code 1, and nothing written.
TEST(DraftProgram, RefusesTheEnginesOptionWordsAndWritesNothing) {
    const GyorSite site;
    const std::map<std::string, std::string> before = site.files();
    const std::vector<std::vector<std::string>> refused = {
        {"10-20"}, {"7"}, {"teszt"}, {"alapkiir"}, {"--debug"}, {"rech"}, {"--cpu=1", "10-20"},
    };
    for (const std::vector<std::string>& words : refused) {
        std::vector<std::string> arguments{"gyor-ipartelep.inp"};
        arguments.insert(arguments.end(), words.begin(), words.end());
        const testing::ProgramResult draft = run_program(VELORA4_DRAFT_PROGRAM, arguments, site.dir.path());
        EXPECT_EQ(draft.exit_code, 1) << words.back() << "\n" << draft.out << draft.err;
        EXPECT_NE(draft.out.find(testing::to_windows1250("Használat:")), std::string::npos) << words.back();
        EXPECT_NE(draft.out.find("--lepes=K"), std::string::npos) << words.back();
        EXPECT_TRUE(site.files() == before) << words.back() << ": the folder changed";
    }
}

TEST(DraftProgram, OptionsReadOrRefused) {
    struct Case {
        std::string word;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"--cpu=2", true},        {"--lepes=8", true},      {"--kuszob-db=0,5", true},
        {"--kuszob-db=2", true},  {"--lepes=0", false},     {"--cpu=0", true},
        {"--kuszob-db=-1", false}, {"--lepes=x", false},    {"rech", false},
        {"--szog-fok=0", true},   {"--szog-fok=4,5", true}, {"--szog-fok=45", true},
        {"--szog-fok=46", false}, {"--szog-fok=-1", false}, {"--szog-fok=", false},
    };
    for (const Case& c : cases) {
        DraftSettings settings;
        EXPECT_EQ(apply_draft_option(c.word, settings, 4), c.accepted) << c.word;
    }
    DraftSettings settings;
    ASSERT_TRUE(apply_draft_option("--kuszob-db=0,5", settings, 4));
    EXPECT_EQ(settings.threshold_db, 0.5);
    ASSERT_TRUE(apply_draft_option("--cpu=64", settings, 4));
    EXPECT_EQ(settings.worker_count, 4u);
    // As the engine reads it: a negative count means every thread, none
    // means one, and what is no integer is refused.
    ASSERT_TRUE(apply_draft_option("--cpu=-1", settings, 4));
    EXPECT_EQ(settings.worker_count, 4u);
    ASSERT_TRUE(apply_draft_option("--cpu=0", settings, 4));
    EXPECT_EQ(settings.worker_count, 1u);
    EXPECT_FALSE(apply_draft_option("--cpu=2,5", settings, 4));
    EXPECT_EQ(grouped_count(39254), "39 254");
    EXPECT_EQ(grouped_count(9812), "9 812");
    EXPECT_EQ(grouped_count(812), "812");
    EXPECT_EQ(grouped_count(1000000), "1 000 000");
}

}  // namespace
}  // namespace velora

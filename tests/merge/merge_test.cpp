// The merge of row bands: bands of any split join into the bytes of a whole
// run, a plan keeps bands of other splits and inputs out, and every broken
// tiling is refused with its message and without a written file.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/windows1250.hpp"
#include "merge/row_bands.hpp"
#include "support/run_program.hpp"

namespace velora {
namespace {

using namespace literals;
using testing::read_file;
using testing::run_program;
using testing::TempDir;
namespace fs = std::filesystem;

const std::string input_name = "város.inp";

// Each Site copies the split-site fixture folder into its own temporary folder, so cases and tests
// never see each other's bands.
struct Site {
    TempDir dir;
    Site() {
        for (const auto& file : fs::directory_iterator(VELORA_FIXTURES "/split-site")) {
            fs::copy_file(file.path(), dir.path() / file.path().filename());
        }
    }
    fs::path file(const std::string& name) const { return dir.path() / name; }
    // The range is used exactly as typed, so "00-2" names "város_00-2.dat".
    std::string band_name(const std::string& range) const { return "város_" + range + ".dat"; }

    testing::ProgramResult engine(const std::vector<std::string>& words) const {
        std::vector<std::string> arguments{input_name};
        arguments.insert(arguments.end(), words.begin(), words.end());
        // The engine and the merge both get the input name first and run inside the site folder.
        return run_program(VELORA4_PROGRAM, arguments, dir.path());
    }
    testing::ProgramResult merge(const std::vector<std::string>& words = {}) const {
        std::vector<std::string> arguments{input_name};
        arguments.insert(arguments.end(), words.begin(), words.end());
        return run_program(VELORA4_MERGE_PROGRAM, arguments, dir.path());
    }
    void run_band(const std::string& range) const {
        // A failed ASSERT returns only from run_band; the calling test carries on after it.
        ASSERT_EQ(engine({"rech", range}).exit_code, 0) << range;
    }
    // Replaces the first occurrence only, and asserts that the text is present.
    void replace_in(const std::string& name, const std::string& from, const std::string& to) const {
        std::string text = read_file(file(name));
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        dir.write(name, text);
    }
    // Either merged result, or any leftover temporary file, counts as written.
    bool wrote_results() const {
        return fs::exists(file("város.dat")) || fs::exists(file("város.mxc")) ||
               !testing::temporaries_in(dir.path()).empty();
    }
};

struct WholeRun {
    std::string dat;
    std::string mxc;
};

const WholeRun& whole_run() {
    // The function-local static runs a full engine run with two CPUs once per test process. Every
    // later comparison reuses its bytes.
    static const WholeRun run = [] {
        Site site;
        EXPECT_EQ(site.engine({"rech", "--cpu=2"}).exit_code, 0);
        return WholeRun{read_file(site.file("város.dat")), read_file(site.file("város.mxc"))};
    }();
    return run;
}

void expect_whole_run(const Site& site) {
    EXPECT_EQ(read_file(site.file("város.dat")), whole_run().dat);
    EXPECT_EQ(read_file(site.file("város.mxc")), whole_run().mxc);
    // A successful merge must also leave no temporary files behind.
    EXPECT_EQ(testing::temporaries_in(site.dir.path()), std::vector<std::string>{});
}

TEST(Merge, BandsOfAnySplitGiveTheBytesOfAWholeRun) {
    // The grid has 11 rows; a range is named as it was given to the engine.
    const std::vector<std::vector<std::string>> splits = {
        {"0-10"}, {"0-3", "4-4", "5-10"}, {"00-2", "3-9", "10-10"}};
    for (const auto& split : splits) {
        Site site;
        for (const std::string& range : split) site.run_band(range);
        const testing::ProgramResult merged = site.merge();
        ASSERT_EQ(merged.exit_code, 0) << split.front() << merged.err;
        expect_whole_run(site);
        // Merging keeps the band files; none of them is removed.
        for (const std::string& range : split) EXPECT_TRUE(fs::exists(site.file(site.band_name(range))));
    }
}

TEST(Merge, BrokenTilingsAreRefusedAndNothingIsWritten) {
    struct Case {
        const char* what;
        std::vector<std::string> ranges;  // computed by the engine
        // Each case applies its spoil function after the engine has written its bands, and skips
        // it when the pointer is null.
        void (*spoil)(const Site&);        // then changed
        std::string_view message;
    };
    const std::vector<Case> cases = {
        {"gap", {"0-3", "5-10"}, nullptr, "hiányzó sorok: 4-4"_w},
        {"overlap", {"0-4", "04-10"}, nullptr,
         "város_0-4.dat és város_04-10.dat átfedik egymást: a(z) 4-4 sorok"_w},
        {"no band at all", {}, nullptr, "hiányzó sorok: 0-10"_w},
        {"truncated by a killed run", {"0-5", "6-10"},
         [](const Site& s) {
             const std::string text = read_file(s.file("város_6-10.dat"));
             // Cutting the file to half its length stands for a run killed while writing.
             s.dir.write("város_6-10.dat", text.substr(0, text.size() / 2));
         },
         "város_6-10.dat (sorok 6-10): csonka: a(z) "_w},
        {"a level that is no number", {"0-5", "6-10"},
         [](const Site& s) { s.replace_in("város_0-5.dat", "\t000", "\t0x0"); },
         "város_0-5.dat (sorok 0-5): a(z) 1. sor nem „x, y, szint” hármas"_w},
        {"rows of another band", {"0-4", "6-10"},
         [](const Site& s) { fs::rename(s.file("város_6-10.dat"), s.file("város_5-10.dat")); },
         "város_5-10.dat (sorok 5-10): (sor 5, oszlop 0) koordinátái nem ennek a hálónak"_w},
        {"more rows than its name", {"0-5", "5-10"},
         [](const Site& s) { fs::rename(s.file("város_0-5.dat"), s.file("város_0-4.dat")); },
         "város_0-4.dat (sorok 0-4): a fájl a(z) 4. sor után folytatódik"_w},
        {"a band beyond the grid", {"0-10", "11-12"}, nullptr, ""},
        {"an edited input", {"0-5", "6-10"},
         [](const Site& s) { s.replace_in(input_name, "ZREC 100 50 5 5 4", "ZREC 100 50 5 5 4 0 0"); },
         "koordinátái nem ennek a hálónak a pontjai"_w},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Site site;
        for (const std::string& range : c.ranges) {
            // A band past the grid is refused by the engine itself, so its
            // file is one a different grid left behind.
            if (range == "11-12") {
                // An empty file is enough to be refused, because its name alone lies past row 10.
                site.dir.write(site.band_name(range), "");
                continue;
            }
            site.run_band(range);
        }
        if (c.spoil) c.spoil(site);
        const testing::ProgramResult merged = site.merge();
        // Every refused tiling exits with 2.
        EXPECT_EQ(merged.exit_code, 2);
        // An empty expected message marks the beyond-grid case, whose text is given here.
        const std::string message = c.message.empty()
            ? std::string("város_11-12.dat: a háló csak 11 sorból áll (0-10)"_w)
            : std::string(c.message);
        EXPECT_NE(merged.err.find(message), std::string::npos) << merged.err;
        // Besides its own message, every refusal must print the common closing line.
        EXPECT_NE(merged.err.find("Az összefésülés elmaradt, eredményfájl nem készült."_w),
                  std::string::npos);
        EXPECT_FALSE(site.wrote_results());
    }
}

TEST(Merge, ARefusedMergeLeavesAnEarlierResultAlone) {
    Site site;
    // Row 10 has no band, so the merge is refused, and the earlier város.dat must stay byte for
    // byte.
    site.run_band("0-9");
    site.dir.write("város.dat", "earlier");
    EXPECT_EQ(site.merge().exit_code, 2);
    EXPECT_EQ(read_file(site.file("város.dat")), "earlier");
}

TEST(Merge, APlanListsItsMissingBandsAndTakesOnlyItsOwn) {
    Site site;
    site.run_band("0-10");  // a band of an earlier split, not in the plan
    // Four rows per band over 11 rows gives 0-3, 4-7 and 8-10.
    ASSERT_EQ(site.merge({"--plan", "4"}).exit_code, 0);
    const std::string plan = read_file(site.file("város.bands"));
    // Plan lines are tab-separated and end in CR LF. The plan also records epuletek.inp as an
    // input, which is what the later change test relies on.
    EXPECT_NE(plan.find("sáv\t4-7\tváros_4-7.dat\r\n"_w), std::string::npos) << plan;
    EXPECT_NE(plan.find("\tepuletek.inp\r\n"), std::string::npos) << plan;
    // --missing prints one range per line with LF endings. The existing 0-10 band is not part of
    // the plan, so all three planned bands are listed.
    EXPECT_EQ(site.merge({"--missing"}).out, "0-3\n4-7\n8-10\n");

    site.run_band("0-3");
    site.run_band("8-10");
    EXPECT_EQ(site.merge({"--missing"}).out, "4-7\n");
    const testing::ProgramResult refused = site.merge();
    EXPECT_EQ(refused.exit_code, 2);
    EXPECT_NE(refused.err.find("hiányzik: város_4-7.dat (sorok 4-7)"_w), std::string::npos)
        << refused.err;
    EXPECT_FALSE(site.wrote_results());

    // The same plan again keeps the file, and so the bands computed after it.
    ASSERT_EQ(site.merge({"--plan", "4"}).exit_code, 0);
    site.run_band("4-7");
    EXPECT_EQ(site.merge({"--missing"}).out, "");
    ASSERT_EQ(site.merge().exit_code, 0);
    expect_whole_run(site);
}

TEST(Merge, APlanRefusesChangedInputsAndBandsOlderThanItself) {
    Site site;
    // Six rows per band gives 0-5 and 6-10.
    ASSERT_EQ(site.merge({"--plan", "6"}).exit_code, 0);
    site.run_band("0-5");
    site.run_band("6-10");

    // A comment changes no level: the bands still belong to the input.
    site.replace_in("epuletek.inp", "ZEPT E1", "# új sor\r\nZEPT E1");
    // An added comment line leaves the bands valid, so nothing is listed as missing.
    EXPECT_EQ(site.merge({"--missing"}).out, "");

    // Changing a building's figure makes both the merge and --missing refuse with exit code 2.
    site.replace_in("epuletek.inp", "ZEPT E2 8 4", "ZEPT E2 9 4");
    const testing::ProgramResult changed = site.merge();
    EXPECT_EQ(changed.exit_code, 2);
    EXPECT_NE(changed.err.find("a bemenet megváltozott a(z) város.bands sávterv óta (epuletek.inp)"_w),
              std::string::npos)
        << changed.err;
    EXPECT_EQ(site.merge({"--missing"}).exit_code, 2);
    EXPECT_FALSE(site.wrote_results());

    // Planned anew, the bands computed before the plan count as missing.
    ASSERT_EQ(site.merge({"--plan", "6"}).exit_code, 0);
    const auto plan_time = fs::last_write_time(site.file("város.bands"));
    // Setting each band's time five seconds before the plan makes it count as older than the plan,
    // whatever the clock resolution.
    fs::last_write_time(site.file("város_0-5.dat"), plan_time - std::chrono::seconds(5));
    fs::last_write_time(site.file("város_6-10.dat"), plan_time - std::chrono::seconds(5));
    EXPECT_EQ(site.merge({"--missing"}).out, "0-5\n6-10\n");
    const testing::ProgramResult stale = site.merge();
    EXPECT_NE(stale.err.find("város_0-5.dat régebbi a sávtervnél"_w), std::string::npos) << stale.err;
    EXPECT_FALSE(site.wrote_results());
}

TEST(Merge, CommandLine) {
    struct Case {
        std::vector<std::string> words;
        int exit_code;
    };
    // A missing input name, a zero count, a non-numeric count, a missing count and an unknown
    // option each exit with 1. A missing input file exits with 3.
    const std::vector<Case> cases = {
        {{}, 1},
        {{input_name, "--plan", "0"}, 1},
        {{input_name, "--plan", "x"}, 1},
        {{input_name, "--plan"}, 1},
        {{input_name, "--bands"}, 1},
        {{"nincs.inp"}, 3},
    };
    Site site;
    for (const Case& c : cases) {
        EXPECT_EQ(run_program(VELORA4_MERGE_PROGRAM, c.words, site.dir.path()).exit_code, c.exit_code)
            << (c.words.empty() ? "" : c.words.back());
    }
    // --rows prints the grid's row count, here 11.
    EXPECT_EQ(site.merge({"--rows"}).out, "11\n");
}

TEST(Merge, BandRangeNames) {
    struct Case {
        const char* text;
        bool range;
        std::uint64_t first_row;
        std::uint64_t last_row;
    };
    // Leading zeros are accepted. A reversed range, a lone number, a sign, a double dash, trailing
    // text and a lone dash are rejected, and so is 2^64, one more than uint64's largest value.
    const std::vector<Case> cases = {
        {"07-9", true, 7, 9},       {"0-0", true, 0, 0},   {"9-7", false, 0, 0},
        {"7", false, 0, 0},         {"+1-2", false, 0, 0}, {"1--2", false, 0, 0},
        {"1-2x", false, 0, 0},      {"-", false, 0, 0},
        {"18446744073709551616-1", false, 0, 0},
    };
    for (const Case& c : cases) {
        const std::optional<RowBand> band = parse_band_range(c.text);
        // ASSERT stops the test on a mismatch, so the rows are checked only for accepted ranges.
        ASSERT_EQ(band.has_value(), c.range) << c.text;
        if (band) {
            EXPECT_EQ(band->first_row, c.first_row) << c.text;
            EXPECT_EQ(band->last_row, c.last_row) << c.text;
        }
    }
}

}  // namespace
}  // namespace velora

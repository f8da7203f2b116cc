// velora4-contrib: the engine's own run, byte for byte on the console and
// in every result file, that also keeps a store in which each receiver's
// entered sources add up to the engine's total, barriers and skipped
// sources included, whatever the thread count.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "common/result_names.hpp"
#include "resum/contribution_store.hpp"
#include "resum/store_path.hpp"
#include "support/read_input.hpp"
#include "support/run_program.hpp"

namespace velora {
namespace {

using testing::read_file;
using testing::run_program;
using testing::TempDir;
namespace fs = std::filesystem;

// Text replaced in (or appended to) the input before the runs.
struct Edit {
    std::string from;  // empty: `to` is appended
    std::string to;
};

// The examples in a folder of their own, with the edits made; the grid
// coarsened so that the runs stay quick under the sanitizers.
struct Site {
    TempDir dir;
    std::string input;
    Site(const std::string& input_name, const std::vector<Edit>& edits) : input(input_name) {
        for (const auto& file : fs::directory_iterator(VELORA_EXAMPLES)) {
            fs::copy_file(file.path(), dir.path() / file.path().filename());
        }
        std::string text = read_file(dir.path() / input);
        for (const Edit& edit : edits) {
            if (edit.from.empty()) {
                text += edit.to;
                continue;
            }
            const std::size_t at = text.find(edit.from);
            EXPECT_NE(at, std::string::npos) << edit.from;
            if (at != std::string::npos) text.replace(at, edit.from.size(), edit.to);
        }
        dir.write(input, text);
    }
    testing::ProgramResult run(const std::string& program, const std::vector<std::string>& words) const {
        std::vector<std::string> arguments{input};
        arguments.insert(arguments.end(), words.begin(), words.end());
        return run_program(program, arguments, dir.path());
    }
    fs::path store(const std::string& mode = "rech") const {
        return contribution_store_path((dir.path() / input).string(),
                                       mode == "vip" ? StoreMode::vip : StoreMode::rech);
    }
};

const Edit coarse_gyor{"ZREC 600 400 10 10 4", "ZREC 600 400 40 40 4"};
const Edit coarse_zenekar{"ZREC 300 200 10 10 4", "ZREC 300 200 20 20 4"};
// A second barrier loaded by the first one's patches, and a road that never
// runs (ratio 0) among the first barrier's sources.
const Edit second_barrier{"", "\r\nZFAL FAL2 545260 262042 545300 262044 3,0 4\r\nZGFF FAL2 20 ZAJFAL\r\n"};
const Edit road_off{"ZVOF UT1 544990 262050 545200 262058 0,5 80,5 0 100",
                    "ZVOF UT1 544990 262050 545200 262058 0,5 80,5 0 0"};
const Edit barrier_takes_road{"ZGFF ZAJFAL 25 UT2", "ZGFF ZAJFAL 25 UT2;UT1"};
// Band mode: the panel loaded by the generator, one loudspeaker switched off.
const Edit panel_loaded{"", "\r\nZGFF PANEL1 15 AGGREGAT\r\n"};
const Edit speaker_off{"105 100 91 25", "105 100 91 0"};

struct StoreSums {
    StoreHeader header;
    std::uint64_t records = 0;
    double worst_relative_error = 0.0;
    std::vector<double> energy_by_source;  // slot 0, over every receiver
    std::vector<double> totals;            // slot 0 of every receiver
};

// Reads the whole store, checking each receiver: its sources the run
// evaluated, put back at their operating ratio, add up to its total in
// every slot.
StoreSums read_and_sum(const fs::path& path) {
    StoreSums sums;
    ContributionStoreReader reader(path.string());
    sums.header = reader.header();
    const std::size_t slots = sums.header.slot_count;
    const std::vector<StoredSource>& sources = sums.header.sources;
    sums.energy_by_source.assign(sources.size(), 0.0);
    ReceiverRecord record;
    while (reader.next(record)) {
        ++sums.records;
        sums.totals.push_back(record.totals[0]);
        for (std::size_t k = 0; k < slots; ++k) {
            double sum = 0.0;
            for (std::size_t j = 0; j < sources.size(); ++j) {
                const double energy = record.energies[j * slots + k];
                if (k == 0) sums.energy_by_source[j] += energy;
                if (sources[j].skipped_by_run) continue;
                const double ratio = sources[j].entered_ratio_pct;
                sum += energy * (ratio < 100.0 ? ratio / 100.0 : 1.0);
            }
            const double total = record.totals[k];
            const double error = std::abs(sum - total) / std::max(std::abs(total), 1e-300);
            if (total != 0.0 || sum != 0.0) {
                sums.worst_relative_error = std::max(sums.worst_relative_error, error);
            }
        }
    }
    return sums;
}

std::size_t source_named(const StoreHeader& header, const std::string& id) {
    for (std::size_t j = 0; j < header.sources.size(); ++j) {
        if (header.sources[j].id == id) return j;
    }
    ADD_FAILURE() << id;
    return 0;
}

struct RunCase {
    std::string label;
    std::string input;
    std::string mode;
    std::vector<Edit> edits;
    std::uint64_t receivers;  // observation points, or grid receptors
    bool band_mode;
};

class ContributionRun : public ::testing::TestWithParam<RunCase> {};

TEST_P(ContributionRun, PrintsAndWritesTheEnginesBytesAndAStoreThatAddsUp) {
    const RunCase& c = GetParam();
    const Site engine(c.input, c.edits);
    const Site contrib(c.input, c.edits);
    const testing::ProgramResult plain = engine.run(VELORA4_PROGRAM, {c.mode, "--cpu=2"});
    const testing::ProgramResult kept = contrib.run(VELORA4_CONTRIB_PROGRAM, {c.mode, "--cpu=2"});
    ASSERT_EQ(plain.exit_code, 0) << plain.out;
    EXPECT_EQ(kept.exit_code, plain.exit_code);
    EXPECT_EQ(kept.out, plain.out);
    EXPECT_EQ(kept.err, plain.err);

    std::vector<std::string> written;
    for (const auto& file : fs::directory_iterator(engine.dir.path())) {
        const std::string name = file.path().filename().string();
        ASSERT_TRUE(fs::exists(contrib.dir.path() / name)) << name;
        EXPECT_EQ(read_file(contrib.dir.path() / name), read_file(file.path())) << name;
    }
    // Besides the engine's files: the store, and after the points their
    // ranked table.
    std::vector<fs::path> own = {contrib.store(c.mode)};
    if (c.mode == "vip") {
        own.push_back(path_with_ext((contrib.dir.path() / contrib.input).string(),
                                    result_suffix::contribution_table));
    }
    for (const auto& file : fs::directory_iterator(contrib.dir.path())) {
        const fs::path name = file.path().filename();
        if (fs::exists(engine.dir.path() / name)) continue;
        EXPECT_NE(std::find(own.begin(), own.end(), file.path()), own.end()) << "left behind: " << name;
    }
    for (const fs::path& path : own) EXPECT_TRUE(fs::exists(path)) << path;

    const StoreSums sums = read_and_sum(contrib.store(c.mode));
    EXPECT_EQ(sums.header.mode, c.mode == "vip" ? StoreMode::vip : StoreMode::rech);
    EXPECT_EQ(sums.header.band_mode, c.band_mode);
    EXPECT_EQ(sums.header.slot_count, c.band_mode ? 32u : 1u);
    EXPECT_EQ(sums.header.receiver_count, c.receivers);
    EXPECT_EQ(sums.records, c.receivers);
    EXPECT_LT(sums.worst_relative_error, 1e-9);
    for (const StoredSource& source : sums.header.sources) {
        EXPECT_EQ(source.id.find("@e"), std::string::npos) << "an element stored: " << source.id;
    }
}

const std::vector<RunCase> run_cases = {
    {"gyor_vip", "gyor-ipartelep.inp", "vip", {coarse_gyor}, 7, false},
    {"gyor_rech", "gyor-ipartelep.inp", "rech", {coarse_gyor}, 16 * 11, false},
    {"zenekar_vip", "zenekar-savos.inp", "vip", {coarse_zenekar}, 2, true},
    {"zenekar_rech", "zenekar-savos.inp", "rech", {coarse_zenekar}, 16 * 11, true},
    {"barrier_naming_barrier_vip", "gyor-ipartelep.inp", "vip",
     {coarse_gyor, second_barrier, road_off, barrier_takes_road}, 7, false},
    {"barrier_naming_barrier_rech", "gyor-ipartelep.inp", "rech",
     {coarse_gyor, second_barrier, road_off, barrier_takes_road}, 16 * 11, false},
    {"band_barrier_rech", "zenekar-savos.inp", "rech", {coarse_zenekar, panel_loaded, speaker_off},
     16 * 11, true},
};

INSTANTIATE_TEST_SUITE_P(Examples, ContributionRun, ::testing::ValuesIn(run_cases),
                         [](const auto& info) { return info.param.label; });

std::vector<Edit> road_at(const std::string& ratio_pct) {
    return {coarse_gyor, second_barrier, barrier_takes_road,
            {"ZVOF UT1 544990 262050 545200 262058 0,5 80,5 0 100",
             "ZVOF UT1 544990 262050 545200 262058 0,5 80,5 0 " + ratio_pct}};
}

std::vector<std::vector<double>> energies_of(const fs::path& path, const std::string& id) {
    ContributionStoreReader reader(path.string());
    const std::size_t j = source_named(reader.header(), id);
    const std::size_t slots = reader.header().slot_count;
    std::vector<std::vector<double>> kept;
    ReceiverRecord record;
    while (reader.next(record)) {
        kept.emplace_back(record.energies.begin() + j * slots, record.energies.begin() + (j + 1) * slots);
    }
    return kept;
}

// A source's store energies are those at its entered level and 100 %:
// switched off (not in the run's totals) or run part of the time, the road
// keeps what it gives when it runs all the time, directly and through both
// barriers. Off, its 0 dB run level still reaches the first barrier, so
// the match is to 1e-6 there.
TEST(ContributionStore, KeepsASourceAtFullRatioWhetherItRanOrNot) {
    const Site full("gyor-ipartelep.inp", road_at("100"));
    ASSERT_EQ(full.run(VELORA4_CONTRIB_PROGRAM, {"rech"}).exit_code, 0);
    const std::vector<std::vector<double>> reference = energies_of(full.store(), "UT1");
    double reference_sum = 0.0;
    for (const auto& slots : reference) reference_sum += slots[0];
    ASSERT_GT(reference_sum, 0.0);

    for (const auto& [ratio, skipped, tolerance] :
         {std::tuple{"50", false, 1e-9}, std::tuple{"0", true, 1e-6}}) {
        const Site part("gyor-ipartelep.inp", road_at(ratio));
        ASSERT_EQ(part.run(VELORA4_CONTRIB_PROGRAM, {"rech"}).exit_code, 0) << ratio;
        const StoreSums sums = read_and_sum(part.store());
        const StoredSource& road = sums.header.sources[source_named(sums.header, "UT1")];
        EXPECT_EQ(road.skipped_by_run, skipped) << ratio;
        EXPECT_EQ(road.entered_ratio_pct, std::stof(ratio));
        EXPECT_EQ(road.entered_level_db, 80.5);
        EXPECT_LT(sums.worst_relative_error, 1e-9) << ratio;
        const std::vector<std::vector<double>> kept = energies_of(part.store(), "UT1");
        ASSERT_EQ(kept.size(), reference.size());
        for (std::size_t i = 0; i < kept.size(); ++i) {
            EXPECT_NEAR(kept[i][0], reference[i][0], tolerance * reference[i][0]) << ratio << " at " << i;
        }
    }
}

TEST(ContributionStore, SameBytesWhateverTheThreadCount) {
    const std::vector<Edit> edits = {coarse_gyor, second_barrier, road_off, barrier_takes_road};
    const Site one("gyor-ipartelep.inp", edits);
    const Site two("gyor-ipartelep.inp", edits);
    ASSERT_EQ(one.run(VELORA4_CONTRIB_PROGRAM, {"rech", "--cpu=1"}).exit_code, 0);
    ASSERT_EQ(two.run(VELORA4_CONTRIB_PROGRAM, {"rech", "--cpu=2"}).exit_code, 0);
    EXPECT_EQ(read_file(one.store()), read_file(two.store()));
}

// Only the documented command lines run: a row band would make a store of
// those rows over the whole site's, and teszt, alapkiir or --debug a run
// that is not the one the store claims. Each is refused with the usage, exit
// code 1, and the folder stays as it was.
TEST(ContributionRun, RefusesUndocumentedWordsAndWritesNothing) {
    const Site site("gyor-ipartelep.inp", {coarse_gyor});
    const std::vector<std::vector<std::string>> refused = {
        {"rech", "10-20"},    {"rech", "7"},          {"vip", "teszt"},   {"rech", "alapkiir"},
        {"rech", "--debug"},  {"rech", "--cpu=1", "10-20"}, {"rech", "10-20", "--cpu=1"},
        {"racs"},             {},                     {"--valtozat"},
    };
    std::vector<std::pair<std::string, std::string>> before;
    for (const auto& file : fs::directory_iterator(site.dir.path())) {
        before.emplace_back(file.path().filename().string(), read_file(file.path()));
    }
    std::sort(before.begin(), before.end());
    for (const std::vector<std::string>& words : refused) {
        std::string shown;
        for (const std::string& word : words) shown += " " + word;
        const testing::ProgramResult run = site.run(VELORA4_CONTRIB_PROGRAM, words);
        EXPECT_EQ(run.exit_code, 1) << shown << "\n" << run.out << run.err;
        EXPECT_NE(run.out.find(testing::to_windows1250("Használat:")), std::string::npos) << shown;
        EXPECT_NE(run.out.find("--valtozat"), std::string::npos) << shown;
        std::vector<std::pair<std::string, std::string>> after;
        for (const auto& file : fs::directory_iterator(site.dir.path())) {
            after.emplace_back(file.path().filename().string(), read_file(file.path()));
        }
        std::sort(after.begin(), after.end());
        EXPECT_TRUE(after == before) << shown << ": the folder changed";
    }
}

// A run that stops on an error leaves no store, not even its temporary.
TEST(ContributionStore, NoStoreFromAFailedRun) {
    const Site site("gyor-ipartelep.inp", {coarse_gyor, {"ZGFF ZAJFAL 25 UT2", "ZGFF ZAJFAL 25 NINCS"}});
    const testing::ProgramResult plain = site.run(VELORA4_PROGRAM, {"rech"});
    const Site again("gyor-ipartelep.inp", {coarse_gyor, {"ZGFF ZAJFAL 25 UT2", "ZGFF ZAJFAL 25 NINCS"}});
    const testing::ProgramResult kept = again.run(VELORA4_CONTRIB_PROGRAM, {"rech"});
    EXPECT_NE(plain.exit_code, 0);
    EXPECT_EQ(kept.exit_code, plain.exit_code);
    EXPECT_EQ(kept.out, plain.out);
    EXPECT_FALSE(fs::exists(again.store()));
    EXPECT_EQ(testing::temporaries_in(again.store().parent_path()), std::vector<std::string>{});
}

}  // namespace
}  // namespace velora

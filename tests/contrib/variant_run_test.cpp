// Variants, periods and the contribution table on a small real site: the
// engine's own files are the base, a store consistent with them is built
// here, and what the re-sums write is compared with the engine's bytes, with
// sums done by hand, and with the folder as it was before a refusal.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <iomanip>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/result_names.hpp"
#include "contrib/period_run.hpp"
#include "contrib/variant_run.hpp"
#include "resum/contribution_store.hpp"
#include "resum/contribution_table.hpp"
#include "resum/site_model.hpp"
#include "resum/store_check.hpp"
#include "resum/store_path.hpp"
#include "support/run_program.hpp"

namespace velora {
namespace {

using testing::read_file;
using testing::TempDir;
namespace fs = std::filesystem;

// Three heard sources and one entered at ratio 0; V3 stands inside the
// building, where the engine hears nothing.
const std::string site_text =
    "ZPRN resum-teszt\r\n"
    "ZPOF A 0 0 2 95\r\n"
    "ZPOF B 60 20 5 90\r\n"
    "ZPOF C -40 10 1 85\r\n"
    "ZPOF D 30 -30 1 80 0\r\n"
    "ZEPT E1 10 4 -30 5 -10 5 -10 25 -30 25\r\n"
    "ZVIP V1 50 -50 4\r\n"
    "ZVIP V2 -60 40 4\r\n"
    "ZVIP V3 -20 15 2\r\n"
    "ZREC 60 40 10 10 4 0 0\r\n";

// Each receiver's engine total splits as A 50 %, B 30 %, C 20 %; D, never
// heard, would bring 10 % more.
constexpr double share_of[4] = {0.5, 0.3, 0.2, 0.1};

// Splits the bytes at each "\r\n" and drops the terminator; an empty line between two terminators
// stays as "". Every line, the last included, is expected to end in "\r\n": "a\r\n\r\nb\r\n" gives
// {"a", "", "b"}.
std::vector<std::string> file_lines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", at);
        lines.push_back(bytes.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

// Turns a level in dB into relative energy 10^(L/10), so "60.00" gives 1e6. The engine's "-inf"
// for silence becomes 0, which lets shares of it stay 0.
double energy_of_text(const std::string& level) {
    return level == "-inf" ? 0.0 : std::pow(10.0, std::stod(level) / 10.0);
}

// Takes the text after the last tab or space. A line with neither gives npos + 1, which wraps to
// 0, so the whole line is returned.
std::string last_field(const std::string& line) { return line.substr(line.find_last_of("\t ") + 1); }

// Formats with a fixed number of decimals, e.g. fixed(57.558, 2) gives "57.56", the same form the
// engine's levels take.
std::string fixed(double value, int decimals) {
    std::ostringstream text;
    text << std::fixed << std::setprecision(decimals) << value;
    return text.str();
}

// A temporary folder holding the site, the engine's vip and rech results, and two contribution
// stores built so that their sums equal the engine's totals exactly.
struct Site {
    TempDir dir;
    // Declared after dir, so dir is already built when this initialiser reads its path.
    std::string input = (dir.path() / "telep.inp").string();
    std::vector<double> point_totals;
    std::vector<double> grid_totals;

    // EXPECT rather than ASSERT, because ASSERT cannot return from a constructor; a failed engine
    // run still shows up.
    Site() {
        dir.write("telep.inp", site_text);
        for (const char* mode : {"vip", "rech"}) {
            EXPECT_EQ(testing::run_velora4({"telep.inp", mode}, dir.path()).exit_code, 0) << mode;
        }
        // Each line of telep.vdat is one point. telep.dat ends each row in an empty line, which is
        // skipped so that the totals keep receptor order.
        for (const std::string& line : file_lines(engine("telep.vdat"))) {
            point_totals.push_back(energy_of_text(last_field(line)));
        }
        for (const std::string& line : file_lines(engine("telep.dat"))) {
            if (!line.empty()) grid_totals.push_back(energy_of_text(last_field(line)));
        }
        write_store(StoreMode::vip, point_totals);
        write_store(StoreMode::rech, grid_totals);
    }
    std::string engine(const std::string& name) const { return read_file(dir.path() / name); }
    std::string path(const std::string& name) const { return (dir.path() / name).string(); }

    // A nonzero hash_offset gives the store a geometry hash that no longer matches the model,
    // which provokes the mismatch refusal. D is listed at ratio 0 with its flag set, like the
    // input's "ZPOF D ... 0".
    void write_store(StoreMode mode, const std::vector<double>& totals, std::uint64_t hash_offset = 0) const {
        const Model model = read_contrib_model(input);
        StoreHeader header;
        header.mode = mode;
        header.geometry_hash = model.geometry_hash + hash_offset;
        header.input_hash = model.input_hash;
        header.sources = {{"A", SourceKind::point, 95.0, 100.0f, false},
                          {"B", SourceKind::point, 90.0, 100.0f, false},
                          {"C", SourceKind::point, 85.0, 100.0f, false},
                          {"D", SourceKind::point, 80.0, 0.0f, true}};
        // Must equal the number of appended rows: one per total, in the engine's order.
        header.receiver_count = totals.size();
        ContributionStoreWriter writer(contribution_store_path(input, mode), header);
        for (const double total : totals) {
            // The four energies are the share_of parts of the total: 1000 gives 500, 300, 200 and
            // 100. A+B+C sum back to the engine's total, and D adds 10 %.
            const double energies[4] = {share_of[0] * total, share_of[1] * total, share_of[2] * total,
                                        share_of[3] * total};
            writer.append(&total, energies);
        }
        // Nothing is expected to be readable before commit.
        writer.commit();
    }

    // Every file of the folder with its bytes.
    std::map<std::string, std::string> folder() const {
        // Keyed by file name in a std::map, so two snapshots compare name by name and byte by
        // byte, and any new, removed or changed file makes them unequal.
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(dir.path())) {
            files[entry.path().filename().string()] = read_file(entry.path());
        }
        return files;
    }
};

// The engine's lines with each level replaced by `level_of_total`'s.
template <typename LevelText>
std::string vdat_with_levels(const Site& site, LevelText level_text) {
    std::string bytes;
    const std::vector<std::string> lines = file_lines(site.engine("telep.vdat"));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Keeps each engine line up to and including its last tab and replaces only the level.
        // This relies on point_totals[i] coming from line i of the same file.
        bytes += lines[i].substr(0, lines[i].find_last_of('\t') + 1) + level_text(site.point_totals[i]) + "\r\n";
    }
    return bytes;
}

TEST(Variant, ThatChangesNothingWritesTheEnginesBytes) {
    Site site;
    // The workbench's log of the input's own run is no input named "telep-vip".
    site.dir.write("telep-vip.out", "napl\xF3");
    std::ostringstream out;
    // A change that leaves every factor as it was is no change either.
    ASSERT_EQ(run_variant_changes(site.input, "vip", {{"B", 0.0, false, 100.0}}, out), 0) << out.str();
    // All three outputs must match byte for byte, the maximum file included, not just agree in
    // value.
    EXPECT_EQ(site.engine("telep-vip.vdat"), site.engine("telep.vdat"));
    EXPECT_EQ(site.engine("telep-vip.dat"), site.engine("telep.dat"));
    EXPECT_EQ(site.engine("telep-vip.mxc"), site.engine("telep.mxc"));
}

TEST(Variant, ScalesTheChangedSourcesAndSilenceReadsAsTheEngineWritesIt) {
    Site site;
    std::ostringstream out;
    // B off, C 10 dB down, D on at half time.
    ASSERT_EQ(run_variant_changes(site.input, "csendes",
                                  {{"B", std::nullopt, true, std::nullopt},
                                   {"C", -10.0, false, std::nullopt},
                                   {"D", std::nullopt, false, 50.0}},
                                  out),
              0)
        << out.str();
    // A stays whole (0.5), B is off (0), C at -10 dB keeps 0.1 × 0.2, and D at half time gives 0.5
    // × 0.1, so 0.57 of each total remains. For a total of 1e6 that is 10·log10(570000), written
    // "57.56".
    const double kept = share_of[0] + 0.1 * share_of[2] + 0.5 * share_of[3];
    EXPECT_EQ(site.engine("telep-csendes.vdat"), vdat_with_levels(site, [&](double total) {
                  // A zero total must stay "-inf" rather than the log of zero.
                  return total == 0.0 ? std::string("-inf") : fixed(10.0 * std::log10(kept * total), 2);
              }));

    // A and C are off, B is at ratio 0 and D keeps its ratio 0, so every factor is 0 and every
    // point must read as the engine's silence.
    ASSERT_EQ(run_variant_changes(site.input, "semmi",
                                  {{"A", std::nullopt, true, std::nullopt},
                                   {"B", std::nullopt, false, 0.0},
                                   {"C", std::nullopt, true, std::nullopt}},
                                  out),
              0);
    // V3 is the engine's own point without sound.
    const std::string silent = last_field(file_lines(site.engine("telep.vdat"))[2]);
    ASSERT_EQ(silent, "-inf");
    EXPECT_EQ(site.engine("telep-semmi.vdat"), vdat_with_levels(site, [&](double) { return silent; }));
    // The receptor at (-20, 10) stands in the building: the engine's own
    // receptor without sound.
    std::string silent_receptor;
    // The receptor is found by its coordinates, written with two decimals and tab-separated, as
    // the engine prints them.
    for (const std::string& line : file_lines(site.engine("telep.dat"))) {
        if (line.starts_with("-20.00\t10.00\t")) silent_receptor = last_field(line);
    }
    ASSERT_FALSE(silent_receptor.empty());
    for (const std::string& line : file_lines(site.engine("telep-semmi.dat"))) {
        if (!line.empty()) {
            EXPECT_EQ(last_field(line), silent_receptor);
        }
    }
    // With no sound anywhere, the maximum file's first line is 0 rather than "-inf".
    EXPECT_EQ(file_lines(site.engine("telep-semmi.mxc"))[0], "0.000");
}

TEST(Variant, RefusalsLeaveTheFolderAsItWas) {
    Site site;
    // A file that the program did not write, under the name that variant "B" would use.
    site.dir.write("telep-B.vdat", "egy korábbi változat");
    // Another input whose variant names are its own, so the name "masik" belongs to it.
    site.dir.write("telep-masik.inp", site_text);
    struct Case {
        std::string name;
        std::vector<SourceChange> changes;
        std::string named;
    };
    // In order, the cases are: an unknown source, a ratio above 100, two names taken by the period
    // runs, a bare number, another input's name, and a foreign file in the way. Each message must
    // quote the culprit.
    const std::vector<Case> cases = {
        {"B", {{"X1", -3.0, false, std::nullopt}}, "'X1'"},
        {"B", {{"A", std::nullopt, false, 101.0}}, "'A'"},
        {"nappal", {}, "'nappal'"},
        {"LDEN", {}, "'LDEN'"},
        {"4", {}, "'4'"},
        {"masik", {}, "telep-masik.inp"},
        // Not written by the program: an engineer's own file of that name.
        {"B", {}, "telep-B.vdat"},
    };
    for (const Case& c : cases) {
        // The snapshot is taken per case, so each refusal is checked against the folder just
        // before it.
        const auto before = site.folder();
        std::ostringstream out;
        EXPECT_EQ(run_variant_changes(site.input, c.name, c.changes, out), 1) << c.name;
        EXPECT_NE(out.str().find(c.named), std::string::npos) << out.str();
        EXPECT_EQ(site.folder(), before) << c.name;
    }

    // A store of another geometry names what it can tell; a cut store is
    // refused by the store's own check.
    site.write_store(StoreMode::rech, site.grid_totals, 1);
    const auto before = site.folder();
    std::ostringstream out;
    EXPECT_EQ(run_variant_changes(site.input, "B", {}, out), 1);
    EXPECT_NE(out.str().find("telep.contrib"), std::string::npos) << out.str();
    EXPECT_EQ(site.folder(), before);

    site.write_store(StoreMode::rech, site.grid_totals);
    const std::string store = contribution_store_path(site.input, StoreMode::rech);
    const std::string whole = read_file(store);
    // The last 12 bytes are dropped, so the store ends short of what its header promises.
    site.dir.write("telep.contrib", whole.substr(0, whole.size() - 12));
    const auto cut = site.folder();
    EXPECT_EQ(run_variant_changes(site.input, "B", {}, out), 1);
    EXPECT_EQ(site.folder(), cut);

    // With both stores gone there is nothing to re-sum, and the refusal must still write nothing.
    fs::remove(store);
    fs::remove(contribution_store_path(site.input, StoreMode::vip));
    const auto bare = site.folder();
    EXPECT_EQ(run_variant_changes(site.input, "B", {}, out), 1);
    EXPECT_EQ(site.folder(), bare);
}

// The program writes over its own earlier variant, and keeps a record of it.
TEST(Variant, RewritesItsOwnFilesOnly) {
    Site site;
    std::ostringstream out;
    // The second run's change differs from the first, so equal bytes would mean the variant was
    // not rewritten.
    ASSERT_EQ(run_variant_changes(site.input, "C", {{"A", -3.0, false, std::nullopt}}, out), 0) << out.str();
    const std::string first = read_file(site.dir.path() / "telep-C.vdat");
    ASSERT_EQ(run_variant_changes(site.input, "C", {{"A", -6.0, false, std::nullopt}}, out), 0) << out.str();
    EXPECT_NE(read_file(site.dir.path() / "telep-C.vdat"), first);
    // The record lists each written file on a line ending in "\r\n".
    const std::string record = read_file(site.dir.path() / "telep-contrib-fajlok.txt");
    for (const char* name : {"telep-C.vdat\r\n", "telep-C.dat\r\n", "telep-C.mxc\r\n"}) {
        EXPECT_NE(record.find(name), std::string::npos) << record;
    }
}

// A variant killed while writing leaves its temporaries; they are no other
// input's results, and the next run of the variant removes them.
TEST(Variant, LeftoversOfAKilledRunAreNoOtherInput) {
    Site site;
    // A process id that has ended, so the temporaries look like those of a run killed midway.
    const std::string dead = std::to_string(testing::ended_process_id());
    for (const char* name : {"telep-C.vdat", "telep-C.dat", "telep-C.mxc"}) {
        site.dir.write(name + ("." + dead + "-0.tmp"), "félbemaradt");
    }
    std::ostringstream out;
    ASSERT_EQ(run_variant_changes(site.input, "C", {{"A", -3.0, false, std::nullopt}}, out), 0) << out.str();
    // Every such leftover is removed once the variant is written.
    EXPECT_EQ(testing::temporaries_in(site.dir.path()), std::vector<std::string>{});
}

TEST(Variant, AStoreMissingASourceNamesIt) {
    Site site;
    const Model model = read_contrib_model(site.input);
    StoreHeader header;
    header.mode = StoreMode::vip;
    // The hash is off by one as well, but the test checks that the message names the sources: B, C
    // and D are missing from the store, and Z is one the model lacks.
    header.geometry_hash = model.geometry_hash + 1;
    header.sources = {{"A", SourceKind::point, 95.0, 100.0f, false}, {"Z", SourceKind::point, 95.0, 100.0f, false}};
    EXPECT_THROW(
        {
            try {
                check_store_matches(model, header, "telep-vip.contrib");
            } catch (const std::exception& error) {
                const std::string message = error.what();
                EXPECT_NE(message.find("B, C, D"), std::string::npos) << message;
                EXPECT_NE(message.find(": Z"), std::string::npos) << message;
                // The rethrow lets EXPECT_THROW see the exception after the message has been
                // checked.
                throw;
            }
        },
        std::exception);
}

TEST(Periods, WriteEachPeriodAndTheirDayEveningNightLevel) {
    Site site;
    std::vector<PeriodRow> rows(2);
    rows[0].source_id = "B";
    // Period index 0 is day, 1 is evening and 2 is night, matching the files nappal, este and
    // ejjel.
    rows[0].periods[1].ratio_pct = 50.0;           // evening: half time
    rows[1].source_id = "A";
    rows[1].periods[2].level_change_db = -10.0;    // night: 10 dB down
    std::ostringstream out;
    ASSERT_EQ(run_period_rows(site.input, rows, PeriodWeights{}, out), 0) << out.str();

    // Nothing changes by day: the engine's own files.
    EXPECT_EQ(site.engine("telep-nappal.vdat"), site.engine("telep.vdat"));
    EXPECT_EQ(site.engine("telep-nappal.dat"), site.engine("telep.dat"));
    // Evening: 0.5 + 0.5 × 0.3 + 0.2 = 0.85. Night: 0.1 × 0.5 + 0.3 + 0.2 = 0.55.
    const double evening = share_of[0] + 0.5 * share_of[1] + share_of[2];
    const double night = 0.1 * share_of[0] + share_of[1] + share_of[2];
    // Energy-weighted over 24 h: 12 day hours at 1, 4 evening hours with +5 dB (10^0.5), and 8
    // night hours with +10 dB. That is (12 + 10.75 + 44) / 24 ≈ 2.78 times each total.
    const double lden = (12.0 + 4.0 * evening * std::pow(10.0, 0.5) + 8.0 * night * 10.0) / 24.0;
    // Builds a level formatter for a given factor, with silence kept as "-inf".
    const auto level = [](double factor) {
        return [factor](double total) {
            return total == 0.0 ? std::string("-inf") : fixed(10.0 * std::log10(factor * total), 2);
        };
    };
    EXPECT_EQ(site.engine("telep-este.vdat"), vdat_with_levels(site, level(evening)));
    EXPECT_EQ(site.engine("telep-ejjel.vdat"), vdat_with_levels(site, level(night)));
    EXPECT_EQ(site.engine("telep-Lden.vdat"), vdat_with_levels(site, level(lden)));
    for (const char* name : {"telep-este.dat", "telep-ejjel.mxc", "telep-Lden.dat", "telep-Lden.mxc"}) {
        EXPECT_TRUE(fs::exists(site.path(name))) << name;
    }

    // An unknown source in any period writes no period at all.
    rows[1].source_id = "NINCS";
    // Removing this file first means the snapshot would differ if even one period were written
    // again.
    fs::remove(site.path("telep-este.vdat"));
    const auto before = site.folder();
    EXPECT_EQ(run_period_rows(site.input, rows, PeriodWeights{}, out), 1);
    EXPECT_EQ(site.folder(), before);
}

TEST(ContributionTable, RanksTheSourcesOfEachPointWithSharesAndRunningTotals) {
    Site site;
    const Model model = read_contrib_model(site.input);
    std::ostringstream out;
    // The only thing printed is the name of the table file.
    write_contribution_table(model, site.input, contribution_store_path(site.input, StoreMode::vip), out);
    EXPECT_EQ(out.str(), "telep-hozzajarulas.csv\n");
    const std::vector<std::string> lines = file_lines(site.engine("telep-hozzajarulas.csv"));
    // Header, three sources at V1 and V2, none heard at V3; D never ran.
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "'Vizsg\xE1lati pont';'Forr\xE1s azonos\xEDt\xF3';'Szint [dB]';"
                        "'R\xE9szar\xE1ny [%]';'Rang';'\xD6sszes\xEDtett szint [dB]';");
    // Decimal commas: only the first '.' is replaced, which is enough for these numbers.
    const auto comma = [](std::string text) {
        text[text.find('.')] = ',';
        return text;
    };
    // At V1 and V2 the sources rank A, B, C by share. The running column sums energies before
    // taking the log: after A and B it holds 0.8 of the total, about 0.97 dB below it.
    for (std::size_t p = 0; p < 2; ++p) {
        const double total = site.point_totals[p];
        double running = 0.0;
        for (std::size_t s = 0; s < 3; ++s) {
            running += share_of[s] * total;
            const std::string expected =
                std::string("V") + char('1' + p) + ";" + char('A' + s) + ";" +
                comma(fixed(10.0 * std::log10(share_of[s] * total), 2)) + ";" +
                comma(fixed(100.0 * share_of[s], 2)) + ";" + std::to_string(s + 1) + ";" +
                comma(fixed(10.0 * std::log10(running), 2)) + ";";
            EXPECT_EQ(lines[1 + 3 * p + s], expected);
        }
    }
}

}  // namespace
}  // namespace velora

// A variant re-summed from the kept contributions prints what a fresh
// engine run on the input edited the same way prints, within one unit of
// the last digit: random level changes, operating ratios and switches on the
// examples and on random sites, single-number and band mode, loaded
// barriers included. With no change the re-sum writes the engine's bytes.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "common/result_names.hpp"
#include "support/read_input.hpp"
#include "support/run_program.hpp"

namespace velora {
namespace {

using testing::read_file;
using testing::TempDir;
namespace fs = std::filesystem;

std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at <= text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        at = end + 1;
    }
    return lines;
}

std::vector<std::string> tokens_of(const std::string& line) {
    std::istringstream stream(line);
    std::vector<std::string> tokens;
    for (std::string token; stream >> token;) tokens.push_back(token);
    return tokens;
}

double input_value(std::string text) {
    for (char& c : text) c = c == ',' ? '.' : c;
    return std::stod(text);
}

std::string input_text(double value) {
    std::ostringstream out;
    out.precision(2);
    out << std::fixed << value;
    std::string text = out.str();
    for (char& c : text) c = c == '.' ? ',' : c;
    return text;
}

// Where a source line keeps its level(s) and operating ratio, by command:
// token positions, the ratio none when the line leaves it out (then 100 %).
struct SourceFields {
    std::vector<std::size_t> levels;
    std::optional<std::size_t> ratio;
    std::size_t ratio_position = 0;  // where a ratio goes when it is added
};

std::optional<SourceFields> source_fields(const std::vector<std::string>& tokens) {
    auto fields_from = [&](std::size_t level, std::size_t ratio) {
        SourceFields fields;
        // A spectrum: its tag, then a level per band.
        if (level < tokens.size() && !std::isdigit(static_cast<unsigned char>(tokens[level][0])) &&
            tokens[level][0] != '-') {
            const std::size_t bands = (tokens[level][0] == 'T') ? 31 : 9;
            for (std::size_t k = 0; k < bands; ++k) fields.levels.push_back(level + 1 + k);
            ratio = level + 1 + bands;
        } else {
            fields.levels.push_back(level);
        }
        fields.ratio_position = ratio;
        if (ratio < tokens.size()) fields.ratio = ratio;
        return fields;
    };
    const std::string& command = tokens.front();
    if (command == "ZPOF") return fields_from(5, 6);
    if (command == "ZVOF") return fields_from(7, 9);
    if (command == "ZVFF") return fields_from(12, 13);
    if (command == "ZFFF") return fields_from(8, 10);
    return std::nullopt;
}

struct Change {
    std::string id;
    std::optional<double> level_change_db;
    bool off = false;
    std::optional<double> ratio_pct;
};

// The input with `changes` made in its source lines, as an engineer would
// edit it; a source switched off runs at ratio 0.
std::string edited_input(const std::string& text, const std::vector<Change>& changes) {
    std::string edited;
    for (const std::string& line : split_lines(text)) {
        std::vector<std::string> tokens = tokens_of(line);
        const Change* change = nullptr;
        for (const Change& c : changes) {
            if (tokens.size() > 1 && tokens[1] == c.id) change = &c;
        }
        const std::optional<SourceFields> fields =
            change ? source_fields(tokens) : std::nullopt;
        if (!fields) {
            edited += line + "\r\n";
            continue;
        }
        if (change->level_change_db) {
            for (std::size_t k : fields->levels) {
                tokens[k] = input_text(input_value(tokens[k]) + *change->level_change_db);
            }
        }
        std::optional<double> ratio = change->ratio_pct;
        if (change->off) ratio = 0.0;
        if (ratio) {
            if (fields->ratio) {
                tokens[*fields->ratio] = input_text(*ratio);
            } else {
                tokens.resize(fields->ratio_position);
                tokens.push_back(input_text(*ratio));
            }
        }
        std::string joined;
        for (const std::string& token : tokens) joined += (joined.empty() ? "" : " ") + token;
        edited += joined + "\r\n";
    }
    return edited;
}

std::string variant_csv(const std::vector<Change>& changes) {
    std::string csv = "forras;valtozas_db;mukodesi_arany\r\n";
    for (const Change& c : changes) {
        csv += c.id + ";" + (c.off ? std::string("ki") : c.level_change_db ? input_text(*c.level_change_db) : "") +
               ";" + (c.ratio_pct ? input_text(*c.ratio_pct) : "") + "\r\n";
    }
    return csv;
}

// One unit of the token's last printed digit.
double last_digit_unit(const std::string& token) {
    const std::size_t point = token.find('.');
    if (point == std::string::npos) return 1.0;
    return std::pow(10.0, -static_cast<double>(token.size() - point - 1));
}

bool is_number(const std::string& token) {
    char* end = nullptr;
    std::strtod(token.c_str(), &end);
    return end == token.c_str() + token.size() && token != "-inf" && token != "inf";
}

// Every printed value within one unit of its last digit (a little more for
// the rounding both sides may do); everything else the same.
void expect_same_within_last_digit(const std::string& variant, const std::string& engine,
                                   const std::string& what) {
    const std::vector<std::string> ours = split_lines(variant);
    const std::vector<std::string> theirs = split_lines(engine);
    ASSERT_EQ(ours.size(), theirs.size()) << what;
    for (std::size_t i = 0; i < ours.size(); ++i) {
        const std::vector<std::string> a = tokens_of(ours[i]);
        const std::vector<std::string> b = tokens_of(theirs[i]);
        ASSERT_EQ(a.size(), b.size()) << what << " line " << i + 1 << ": " << ours[i] << " | " << theirs[i];
        for (std::size_t k = 0; k < a.size(); ++k) {
            if (is_number(a[k]) && is_number(b[k])) {
                EXPECT_LE(std::abs(std::stod(a[k]) - std::stod(b[k])), 1.0001 * last_digit_unit(b[k]))
                    << what << " line " << i + 1 << ": " << ours[i] << " | " << theirs[i];
            } else {
                EXPECT_EQ(a[k], b[k]) << what << " line " << i + 1;
            }
        }
    }
}

struct ExactnessCase {
    std::string label;
    std::string input;
    std::string mode;
    std::vector<std::pair<std::string, std::string>> edits;  // to make the run short
    std::vector<std::string> sources;
    unsigned seed;
    // A generated site in place of the example of that name.
    std::string generated;
};

void PrintTo(const ExactnessCase& c, std::ostream* out) { *out << c.label; }

std::string prepared_input(const ExactnessCase& c) {
    if (!c.generated.empty()) return c.generated;
    std::string text = read_file(fs::path(VELORA_EXAMPLES) / c.input);
    for (const auto& [from, to] : c.edits) {
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) text.replace(at, from.size(), to);
    }
    return text;
}

std::vector<std::string> result_suffixes(const std::string& mode) {
    if (mode == "vip") return {std::string(result_suffix::observation_levels)};
    return {std::string(result_suffix::grid_levels), std::string(result_suffix::grid_extents)};
}

std::vector<Change> random_changes(std::mt19937& random, const std::vector<std::string>& sources) {
    std::uniform_int_distribution<std::size_t> count(1, 3);
    std::uniform_int_distribution<std::size_t> which(0, sources.size() - 1);
    std::uniform_int_distribution<int> tenth_db(-150, 60);
    std::uniform_int_distribution<int> kind(0, 9);
    const double ratios[] = {0.0, 30.0, 75.0, 100.0};
    std::vector<Change> changes;
    for (std::size_t n = count(random); changes.size() < n;) {
        const std::string& id = sources[which(random)];
        bool taken = false;
        for (const Change& c : changes) taken = taken || c.id == id;
        if (taken) continue;
        Change change{id, {}, false, {}};
        const int k = kind(random);
        if (k == 0) {
            change.off = true;
        } else {
            if (k != 1) change.level_change_db = tenth_db(random) / 10.0;
            if (k <= 4) change.ratio_pct = ratios[random() % 4];
        }
        changes.push_back(change);
    }
    return changes;
}

// The variant `changes` of the site kept in `kept` (its contribution run
// done), named `name`, against velora4 on the input edited the same way: the
// engine's bytes when nothing changes, else every value within its last digit.
void expect_variant_matches_fresh_run(const ExactnessCase& c, const std::string& text, const TempDir& kept,
                                      const std::vector<Change>& changes, const std::string& name) {
    const std::string kept_input = (kept.path() / c.input).string();
    kept.write(name + ".csv", variant_csv(changes));
    const testing::ProgramResult variant = testing::run_program(
        VELORA4_CONTRIB_PROGRAM, {kept_input, "--valtozat", (kept.path() / (name + ".csv")).string()},
        kept.path());
    ASSERT_EQ(variant.exit_code, 0) << variant.out;

    TempDir fresh;
    const std::string edited = edited_input(text, changes);
    fresh.write(c.input, edited);
    if (fs::exists(kept.path() / "gyor-ipartelep-epuletek.inp")) {
        fresh.write("gyor-ipartelep-epuletek.inp", read_file(kept.path() / "gyor-ipartelep-epuletek.inp"));
    }
    const std::string fresh_input = (fresh.path() / c.input).string();
    // The edit is one a variant may make: only levels and ratios.
    const testing::ReadInput before = testing::read_input_file(kept_input);
    const testing::ReadInput after = testing::read_input_file(fresh_input);
    ASSERT_EQ(after.error, "");
    EXPECT_EQ(before.model.geometry_hash, after.model.geometry_hash) << variant_csv(changes);
    const testing::ProgramResult engine = testing::run_program(VELORA4_PROGRAM, {fresh_input, c.mode}, fresh.path());
    ASSERT_EQ(engine.exit_code, 0) << engine.out;

    for (const std::string& suffix : result_suffixes(c.mode)) {
        const std::string ours = read_file(path_with_ext(kept_input, suffix, "-" + name));
        const std::string theirs = read_file(path_with_ext(fresh_input, suffix));
        if (changes.empty()) {
            EXPECT_EQ(ours, theirs) << suffix;
        } else {
            expect_same_within_last_digit(ours, theirs, c.label + " " + variant_csv(changes) + suffix);
        }
    }
}

// The site's contribution run of its mode, in `kept`.
void run_contribution(const ExactnessCase& c, const std::string& text, const TempDir& kept) {
    kept.write(c.input, text);
    for (const std::string& extra : {std::string("gyor-ipartelep-epuletek.inp")}) {
        if (fs::exists(fs::path(VELORA_EXAMPLES) / extra)) {
            kept.write(extra, read_file(fs::path(VELORA_EXAMPLES) / extra));
        }
    }
    const std::string kept_input = (kept.path() / c.input).string();
    const testing::ProgramResult run = testing::run_program(VELORA4_CONTRIB_PROGRAM, {kept_input, c.mode}, kept.path());
    ASSERT_EQ(run.exit_code, 0) << run.out;
}

class VariantExactness : public ::testing::TestWithParam<ExactnessCase> {};

TEST_P(VariantExactness, MatchesAFreshRunOfTheEditedInput) {
    const ExactnessCase& c = GetParam();
    const std::string text = prepared_input(c);
    TempDir kept;
    ASSERT_NO_FATAL_FAILURE(run_contribution(c, text, kept));

    std::mt19937 random(c.seed);
    for (int trial = 0; trial < 3; ++trial) {
        // The first trial changes nothing: the engine's bytes come back.
        const std::vector<Change> changes = trial == 0 ? std::vector<Change>{} : random_changes(random, c.sources);
        expect_variant_matches_fresh_run(c, text, kept, changes, "valtozat" + std::to_string(trial));
    }
}

// A random small site: buildings, point sources and a road at random
// levels and ratios (some off), a noise barrier loaded by one or two of the
// point sources, observation points and a coarse grid; in band mode one
// source has a spectrum.
ExactnessCase random_site(unsigned seed, const std::string& mode, bool band_mode) {
    std::mt19937 random(seed);
    auto uniform = [&](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    };
    auto number = [](double value) { return input_text(value); };
    ExactnessCase c;
    c.label = "random_" + std::to_string(seed) + "_" + mode + (band_mode ? "_bands" : "");
    c.input = "veletlen.inp";
    c.mode = mode;
    c.seed = seed;
    std::string text = "ZPRN veletlen\r\nZTAM igen 0,5\r\n";
    const int buildings = 1 + static_cast<int>(random() % 2);
    for (int b = 0; b < buildings; ++b) {
        const double x = uniform(20, 150), y = uniform(60, 100), w = uniform(10, 30), d = uniform(8, 15);
        text += "ZEPT E" + std::to_string(b + 1) + " " + number(uniform(4, 12)) + " 4 " + number(x) + " " +
                number(y) + " " + number(x + w) + " " + number(y) + " " + number(x + w) + " " +
                number(y + d) + " " + number(x) + " " + number(y + d) + "\r\n";
    }
    const char* ratios[] = {"", " 100", " 50", " 0"};
    const int points = 2 + static_cast<int>(random() % 3);
    for (int p = 0; p < points; ++p) {
        const std::string id = "S" + std::to_string(p + 1);
        c.sources.push_back(id);
        std::string level = number(uniform(80, 100));
        if (band_mode && p == 0) {
            level = "OA";
            for (int k = 0; k < 9; ++k) level += " " + number(uniform(70, 95));
        }
        // The first source always runs, so the site is never silent.
        text += "ZPOF " + id + " " + number(uniform(10, 190)) + " " + number(uniform(30, 110)) + " " +
                number(uniform(0.5, 6)) + " " + level + (p == 0 ? "" : ratios[random() % 4]) + "\r\n";
    }
    c.sources.push_back("UT");
    text += "ZVOF UT 0 10 200 " + number(uniform(5, 20)) + " 0,5 " + number(uniform(70, 85)) + " 0 " +
            std::string(random() % 3 == 0 ? "30" : "100") + "\r\n";
    text += "ZFAL FAL 40 " + number(uniform(22, 28)) + " 160 " + number(uniform(22, 28)) + " " +
            number(uniform(2, 5)) + " 4\r\n";
    text += "ZGFF FAL " + number(uniform(10, 30)) + " S1" + std::string(random() % 2 ? ";S2" : "") + "\r\n";
    for (int v = 0; v < 3; ++v) {
        text += "ZVIP V" + std::to_string(v + 1) + " " + number(uniform(0, 200)) + " " + number(uniform(0, 20)) +
                " " + number(uniform(1.5, 8)) + "\r\n";
    }
    text += "ZREC 200 120 25 20 4 100 60\r\n";
    c.generated = text;
    return c;
}

// A site whose noise barrier is loaded only by a source that is off (ratio
// 0), close to the wall and loud, so that behind the wall most of what it
// gives comes through the barrier; another source runs far away. In band
// mode the switched-off source has an octave spectrum.
ExactnessCase barrier_loaded_by_an_off_source(const std::string& mode, bool band_mode) {
    ExactnessCase c;
    c.label = "off_source_loads_barrier_" + mode + (band_mode ? "_bands" : "");
    c.input = "fal.inp";
    c.mode = mode;
    c.sources = {"S1", "S2"};
    const std::string level = band_mode ? "OA 80 88 92 95 96 95 92 88 80" : "100";
    c.generated = "ZPRN fal\r\nZTAM igen 0,5\r\n"
                  "ZPOF S1 190 110 1 70\r\n"
                  "ZPOF S2 100 45 2 " + level + " 0\r\n"
                  "ZFAL FAL 40 50 160 50 4 4\r\n"
                  "ZGFF FAL 5 S2\r\n"
                  "ZVIP V1 100 60 1,5\r\nZVIP V2 60 80 4\r\nZVIP V3 150 100 1,5\r\n"
                  "ZREC 200 120 25 20 4 100 60\r\n";
    return c;
}

class SwitchedOnSource : public ::testing::TestWithParam<ExactnessCase> {};

// The store keeps what a source the run skipped lets through a barrier it
// alone loads: switched on by a variant, it gives what a fresh run gives.
TEST_P(SwitchedOnSource, BringsWhatItsBarrierLetsThrough) {
    const ExactnessCase& c = GetParam();
    TempDir kept;
    ASSERT_NO_FATAL_FAILURE(run_contribution(c, c.generated, kept));
    expect_variant_matches_fresh_run(c, c.generated, kept, {Change{"S2", {}, false, 100.0}}, "be");
}

INSTANTIATE_TEST_SUITE_P(
    BarrierLoads, SwitchedOnSource,
    ::testing::Values(barrier_loaded_by_an_off_source("vip", false), barrier_loaded_by_an_off_source("rech", false),
                      barrier_loaded_by_an_off_source("vip", true), barrier_loaded_by_an_off_source("rech", true)),
    [](const ::testing::TestParamInfo<ExactnessCase>& info) { return info.param.label; });

const std::vector<std::pair<std::string, std::string>> coarse_gyor = {
    {"ZREC 600 400 10 10 4", "ZREC 600 400 40 40 4"}};
const std::vector<std::pair<std::string, std::string>> coarse_zenekar = {
    {"ZREC 300 200 10 10 4", "ZREC 300 200 20 20 4"}};
const std::vector<std::string> gyor_sources = {"UT1",    "UT2",    "UT3",      "VENT1",
                                               "VENT2",  "VENT3",  "KOMPR1",   "KAPU_CS1",
                                               "RAMPA_KAPU", "Parkol\xF3", "Rakod\xF3udvar"};
const std::vector<std::string> zenekar_sources = {"HANGFAL_B", "HANGFAL_J", "AGGREGAT"};

INSTANTIATE_TEST_SUITE_P(
    Examples, VariantExactness,
    ::testing::Values(ExactnessCase{"gyor_vip", "gyor-ipartelep.inp", "vip", coarse_gyor, gyor_sources, 11, {}},
                      ExactnessCase{"gyor_rech", "gyor-ipartelep.inp", "rech", coarse_gyor, gyor_sources, 12, {}},
                      ExactnessCase{"zenekar_vip", "zenekar-savos.inp", "vip", coarse_zenekar, zenekar_sources, 13, {}},
                      ExactnessCase{"zenekar_rech", "zenekar-savos.inp", "rech", coarse_zenekar, zenekar_sources, 14, {}}),
    [](const ::testing::TestParamInfo<ExactnessCase>& info) { return info.param.label; });

INSTANTIATE_TEST_SUITE_P(
    RandomSites, VariantExactness,
    ::testing::Values(random_site(101, "vip", false), random_site(102, "rech", false),
                      random_site(103, "vip", true), random_site(104, "rech", true),
                      random_site(105, "rech", false)),
    [](const ::testing::TestParamInfo<ExactnessCase>& info) { return info.param.label; });

}  // namespace
}  // namespace velora

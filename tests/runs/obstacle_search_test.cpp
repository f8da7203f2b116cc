// The obstacle index is only a faster way to find what the plain loops find:
// on random small sites, runs with either give the same bytes, file by file
// and on the console. The sites are built to meet the index where it can go
// wrong: touching and non-convex buildings, wall systems, paths along
// building edges and grid lines, sources inside buildings, plateaus,
// adjoining vegetation blocks and a horizontal reflector.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <numbers>
#include <random>
#include <sstream>
#include <tuple>

#include "common/windows1250.hpp"
#include "draft/draft_run.hpp"
#include "program/driver.hpp"
#include "support/read_input.hpp"
#include "support/run_program.hpp"

namespace velora {
namespace {

using namespace literals;
using testing::TempDir;

struct Spot {
    double x = 0.0;
    double y = 0.0;
};

struct SiteCase {
    unsigned seed = 0;
    Spot origin;                // where the layout lies: round zero, across it, in EOV
    bool ground = false;        // ZTAM igen; reflections from ZVIF surfaces need it off
    bool bands = false;         // third-octave spectra on some sources
    bool detail_table = false;  // ZCSV igen; otherwise the paths are traced on the console
};

// The pavement's id, which the checks below look for.
constexpr const char* pavement_id = "Burkolat";

// A site of 110 m × 90 m: six blocks of 36 m × 38 m in two rows, with a band
// between them (y 38..52) holding a line source, a reflecting pavement and
// the observation points. Each block gets one group of features; the seed
// decides which block gets which, and all sizes. Corners are whole metres
// where lines should meet exactly, and west edges, wall-system centres and
// the grid fall on multiples of 10 m so that many paths run parallel to an
// axis, some of them along a building edge.
class SiteWriter {
public:
    explicit SiteWriter(const SiteCase& site) : site_(site), random_(site.seed) {}

    std::string text() {
        settings();
        std::array<int, 6> blocks = {0, 1, 2, 3, 4, 5};
        for (int i = 5; i > 0; --i) std::swap(blocks[i], blocks[whole(0, i)]);
        touching_buildings(blocks[0]);
        wall_system(blocks[1]);
        plateau(blocks[2]);
        vegetation(blocks[3]);
        courtyard(blocks[4]);
        turned_building(blocks[5]);
        band();
        add("ZREC 110 90 10 10 " + number(pick({1.5, 4.0})) + " " + at({55, 45}));
        return testing::to_windows1250(text_.str());
    }

private:
    // A block position: u along the band from the block's west side, d away
    // from the band. The lower row mirrors d, so rings come out either way
    // round and are put counter-clockwise before their sides are counted.
    struct Block {
        double west = 0.0;
        bool lower = true;
        Spot spot(double u, double d) const { return {west + u, lower ? 38.0 - d : 52.0 + d}; }
    };
    static Block block(int index) { return {37.0 * (index % 3), index < 3}; }

    // Straight from the generator rather than through the standard
    // distributions, whose draws differ between libraries: a seed makes the
    // same site everywhere.
    double between(double low, double high) { return low + (high - low) * (random_() / 4294967296.0); }
    int whole(int low, int high) {
        return low + static_cast<int>(random_() % static_cast<std::uint32_t>(high - low + 1));
    }
    bool chance() { return random_() % 2 == 0; }
    // Halves and tenths are enough for heights and levels.
    double halves(double low, double high) { return std::round(between(low, high) * 2.0) / 2.0; }
    double tenths(double low, double high) { return std::round(between(low, high) * 10.0) / 10.0; }
    double pick(std::initializer_list<double> values) {
        return *(values.begin() + whole(0, static_cast<int>(values.size()) - 1));
    }

    void add(const std::string& line) { text_ << line << '\n'; }
    // Neighbours entered in either order: the list order, which the results
    // follow, then differs from the order of the index.
    void add_either_way(const std::string& one, const std::string& other) {
        const bool swapped = chance();
        add(swapped ? other : one);
        add(swapped ? one : other);
    }

    // Up to two decimals, with the decimal comma.
    static std::string number(double value) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.2f", value);
        std::string text = buffer;
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
        if (text == "-0") text = "0";
        std::replace(text.begin(), text.end(), '.', ',');
        return text;
    }
    std::string at(Spot local) const {
        return number(site_.origin.x + local.x) + " " + number(site_.origin.y + local.y);
    }

    static std::vector<Spot> counter_clockwise(std::vector<Spot> ring) {
        double twice_area = 0.0;
        for (std::size_t i = 0; i < ring.size(); ++i) {
            const Spot& a = ring[i];
            const Spot& b = ring[(i + 1) % ring.size()];
            twice_area += a.x * b.y - b.x * a.y;
        }
        if (twice_area < 0.0) std::reverse(ring.begin() + 1, ring.end());
        return ring;
    }
    // The engine turns a clockwise ring round from its first corner, so side
    // i of `ccw` stays side i whichever way the ring is entered.
    std::string corners(const std::vector<Spot>& ccw) {
        std::vector<Spot> entered = ccw;
        if (chance()) std::reverse(entered.begin() + 1, entered.end());
        std::string text = std::to_string(entered.size());
        for (const Spot& corner : entered) text += " " + at(corner);
        return text;
    }
    std::vector<Spot> rectangle(const Block& b, double u1, double d1, double u2, double d2) {
        return counter_clockwise({b.spot(u1, d1), b.spot(u2, d1), b.spot(u2, d2), b.spot(u1, d2)});
    }

    // A single level, or in band mode now and then a spectrum round it.
    std::string level(double low, double high) {
        const double centre = tenths(low, high);
        if (!site_.bands || chance()) return number(centre);
        std::string text = "TA";
        for (int k = 0; k < 31; ++k) {
            const double shape = 12.0 * std::sin(std::numbers::pi * k / 30.0) - 12.0;
            text += " " + number(std::max(1.0, tenths(centre - 17.0, centre - 15.0) + shape));
        }
        return text;
    }

    void settings() {
        add("ZPRN Véletlen_telep_" + std::to_string(site_.seed));
        if (site_.ground) {
            add("ZTAM igen " + number(tenths(0.0, 1.0)) +
                (chance() ? " " + number(whole(0, 359)) + " " + number(whole(1, 5)) : ""));
        } else {
            add("ZTAM nem");
        }
        if (chance()) add(chance() ? "ZLEV igen" : "ZLEV igen 15 65 1013");
        add(site_.detail_table ? "ZCSV igen" : "ZCSV nem");
        // A radius within the site leaves some pairs and reflections out.
        if (chance()) add("ZFRT " + number(whole(70, 110)));
        if (chance()) add("ZNDK " + number(tenths(0.3, 0.9)));
    }

    // Two buildings sharing a corner or part of a side; a source inside the
    // first, a facade source on its west side, a wall from the second's
    // corner. The west side lies on a grid column, and so does the source
    // the band puts on the same line.
    void touching_buildings(int index) {
        const Block b = block(index);
        const double west = 10.0 * std::ceil((b.west + 2.0) / 10.0) - b.west;
        const double width1 = whole(9, 13), depth1 = whole(8, 13), near1 = whole(4, 8);
        const double width2 = whole(6, 10), depth2 = whole(6, 12);
        const double near2 = chance() ? near1 + depth1 : near1 + whole(2, static_cast<int>(depth1) - 3);
        const double height1 = halves(6, 14);
        const std::vector<Spot> first = rectangle(b, west, near1, west + width1, near1 + depth1);
        add_either_way("ZEPT B1 " + number(height1) + " " + corners(first),
                       "ZEPT B2 " + number(halves(3, 10)) + " " +
                           corners(rectangle(b, west + width1, near2, west + width1 + width2, near2 + depth2)));
        const Spot corner = b.spot(west + width1 + width2, near2);
        add("ZFAL GW " + at(corner) + " " + at(b.spot(west + width1 + width2, near2 - whole(3, 6))) +
            " " + number(halves(2, 3)) + " " + number(whole(0, 4)));

        const Spot inside = b.spot(west + width1 / 2.0 + 0.5, near1 + depth1 / 2.0);
        const double inside_height = chance() ? height1 - 2.0 : height1 + 1.0;
        add("ZPOF P_in " + at(inside) + " " + number(inside_height) + " " + level(90, 96));

        std::size_t west_side = 1;
        while (!(first[west_side - 1].x == b.west + west && first[west_side % 4].x == b.west + west)) {
            ++west_side;
        }
        add("ZFFF F1 B1 " + std::to_string(west_side) + " " + number(whole(1, static_cast<int>(depth1) - 4)) +
            " 1 2,5 2 " + level(80, 88) + " " + number(whole(20, 30)) + " " + number(whole(50, 100)));
        edge_column_ = b.west + west;
    }

    // Three linked walls round a directional source, open to one side, and
    // a wall standing off the ground between them and the band.
    void wall_system(int index) {
        const Block b = block(index);
        const Spot centre = {10.0 * std::round((b.west + 18.0) / 10.0), b.lower ? 20.0 : 70.0};
        const double half = whole(3, 5);
        const int turn = whole(0, 3);
        std::vector<Spot> ends;
        for (const auto& [du, dv] : std::vector<std::pair<double, double>>{{-1, 1}, {-1, -1}, {1, -1}, {1, 1}}) {
            double u = du * half, v = dv * half;
            for (int k = 0; k < turn; ++k) std::tie(u, v) = std::pair(-v, u);
            ends.push_back({centre.x + u, centre.y + v});
        }
        for (int k = 1; k <= 3; ++k) {
            add("ZFAL W" + std::to_string(k) + " " + at(ends[k - 1]) + " " + at(ends[k]) + " " +
                number(halves(2.5, 4)) + " " + number(whole(0, 8)) +
                (k > 1 ? " W" + std::to_string(k - 1) : ""));
        }
        add("ZPOF Hűtő " + at(centre) + " " + number(halves(1, 1.5)) + " " + level(92, 100));
        add("ZPFI Hűtő " + number(whole(0, 359)) + " 0:0;90:-" + number(whole(1, 5)) +
            ";180:-" + number(whole(6, 12)) + ";270:-" + number(whole(1, 5)));
        add("ZFAL G1 " + at(b.spot(whole(2, 8), whole(4, 8))) + " " + at(b.spot(whole(26, 34), whole(4, 8))) +
            " " + number(tenths(0.3, 1.0)) + "-" + number(halves(2.5, 4)) + " " + number(whole(0, 6)));
        system_column_ = centre.x;
    }

    // A raised plateau with a source and an observation point on it, and a
    // building on it or across its edge. Its west side may lie on a grid
    // column and its near side on a grid row (8 m from the band).
    void plateau(int index) {
        const Block b = block(index);
        const double west = 10.0 * std::ceil((b.west + 1.0) / 10.0) - b.west;
        const double near = pick({4, 8}), cut = whole(4, 8);
        add("ZMBF mBf1 " + number(halves(1.5, 4)) + " " +
            corners(counter_clockwise({b.spot(west, near), b.spot(whole(33, 35), near), b.spot(34, 36 - cut),
                                       b.spot(34 - cut, 36), b.spot(west, 36)})));
        const double building = chance() ? near - 3 : near + 2;
        add("ZEPT B3 " + number(halves(4, 8)) + " " +
            corners(rectangle(b, 24, building, 32, building + whole(5, 7))));
        add("ZPOF P3 " + at(b.spot(whole(12, 22), whole(16, 24))) + " " + number(halves(1, 3)) + " " +
            level(88, 95) + " " + number(whole(50, 100)));
        add("ZVIP VPT " + at(b.spot(whole(12, 26), whole(26, 30))) + " " + number(halves(1.5, 4)));
    }

    // Two vegetation blocks sharing a side that lies on a grid column, the
    // second shifted along it. One is low enough for paths to leave it over
    // its top, so that which crossing of the shared side comes first
    // matters. Behind them, as seen from the band, a point
    // source on the same column and an area source. The band puts an
    // observation point in front of them.
    void vegetation(int index) {
        const Block b = block(index);
        const double shared = 10.0 * std::round((b.west + 18.0) / 10.0) - b.west;
        const double near = whole(4, 8), shift = whole(-3, 3);
        const bool low_first = chance();
        add_either_way("ZNOV V1 " + number(low_first ? halves(2, 4) : halves(6, 14)) + " " +
                           corners(rectangle(b, shared - whole(10, 14), near, shared, near + whole(10, 14))),
                       "ZNOV V2 " + number(low_first ? halves(6, 14) : halves(2, 4)) + " " +
                           corners(rectangle(b, shared, near + shift, shared + whole(10, 13),
                                             near + shift + whole(10, 14))));
        add("ZPOF P6 " + at(b.spot(shared, 26)) + " " + number(halves(1, 2)) + " " + level(88, 95));
        const double west = whole(4, 10), width = whole(12, 18);
        add("ZVFF A1 " +
            corners(counter_clockwise({b.spot(west, 28), b.spot(west + width, 28), b.spot(west + width + 2, 37),
                                       b.spot(west, 36)})) +
            " " + number(halves(0.5, 1.5)) + " " + level(88, 95) + " 100 " + number(whole(4, 6)));
        vegetation_column_ = b.west + shared - whole(2, 8) + 0.5;
    }

    // A U-shaped building open to one side, with a source in its yard.
    void courtyard(int index) {
        const Block b = block(index);
        const double width = whole(20, 26), depth = whole(18, 24), arm = whole(5, 7);
        const double u0 = whole(4, 8), d0 = whole(6, 10);
        const int turn = whole(0, 3);
        const auto place = [&](double u, double d) {
            u -= width / 2.0;
            d -= depth / 2.0;
            for (int k = 0; k < turn; ++k) std::tie(u, d) = std::pair(-d, u);
            return b.spot(u0 + 13.0 + u, d0 + 13.0 + d);
        };
        const std::vector<Spot> outline = {place(0, 0),       place(width, 0),         place(width, depth),
                                           place(width - arm, depth), place(width - arm, arm), place(arm, arm),
                                           place(arm, depth), place(0, depth)};
        add("ZEPT U1 " + number(halves(6, 12)) + " " + corners(counter_clockwise(outline)));
        add("ZPOF P4 " + at(place(width / 2.0, (arm + depth) / 2.0)) + " " + number(halves(1, 3)) + " " +
            level(90, 98));
    }

    // A building at an odd angle: none of its sides is parallel to an axis.
    void turned_building(int index) {
        const Block b = block(index);
        const double angle = between(10, 80) * std::numbers::pi / 180.0;
        const double length = whole(12, 18), breadth = whole(8, 12);
        const Spot centre = b.spot(18, whole(14, 22));
        std::vector<Spot> ring;
        for (const auto& [a, c] : std::vector<std::pair<double, double>>{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}) {
            const double u = a * length / 2.0, v = c * breadth / 2.0;
            ring.push_back({std::round((centre.x + u * std::cos(angle) - v * std::sin(angle)) * 100.0) / 100.0,
                            std::round((centre.y + u * std::sin(angle) + v * std::cos(angle)) * 100.0) / 100.0});
        }
        add("ZEPT B4 " + number(halves(5, 15)) + " " + corners(counter_clockwise(ring)));
    }

    // The band between the rows: a reflecting pavement, a road, a source on
    // the line of B1's west side, and observation points, one in front of
    // the vegetation and one due north or south of the walled source.
    void band() {
        const double west = whole(5, 20), east = whole(80, 100);
        add(std::string("ZVIF ") + pavement_id + " " + number(tenths(0, 0.5)) + " " + number(tenths(0, 3)) +
            " " +
            corners({{west, 39}, {east, 39}, {east + 3, 45}, {east, 51}, {west, 51}, {west - 3, 45}}));
        const double road_y = pick({40, 48}), start = whole(8, 40), end = start + whole(8, 14);
        const bool eastward = chance();
        add("ZVOF L1 " + at({eastward ? start : end, road_y}) + " " + at({eastward ? end : start, road_y}) +
            " 0,5 " + level(68, 76) + " " + number(whole(0, 3)) + " " + number(whole(60, 100)));
        add("ZPOF P5 " + at({edge_column_, 45}) + " " + number(halves(1.5, 3)) + " " + level(85, 92));
        const double columns[] = {whole(5, 104) + 0.5, whole(5, 104) + 0.5, vegetation_column_, system_column_};
        for (int k = 1; k <= 4; ++k) {
            add("ZVIP VP" + std::to_string(k) + " " + at({columns[k - 1], static_cast<double>(whole(41, 49))}) +
                " " + number(halves(1.5, 6)));
        }
    }

    const SiteCase& site_;
    std::mt19937 random_;
    std::ostringstream text_;
    double edge_column_ = 0.0;
    double system_column_ = 0.0;
    double vegetation_column_ = 0.0;
};

// Seeds whose sites, besides the rest, give ties between touching
// obstacles and paths that graze a box within rounding: there an answer out
// of list order, or a box test without the tolerance, changes bytes.
const SiteCase site_cases[] = {
    {1001, {545000, 262000}, false, false, false},
    {1003, {650000, 240000}, false, true, true},
    {1009, {1000.5, -2000.25}, false, true, false},
    {1011, {545000, 262000}, false, false, true},
    {1012, {-55, -45}, true, true, true},
    {1016, {545000, 262000}, true, false, true},
    {1021, {545000, 262000}, false, true, false},
    {1030, {0, 0}, true, true, true},
    {1034, {1000.5, -2000.25}, true, false, true},
};

void PrintTo(const SiteCase& site, std::ostream* out) { *out << "seed " << site.seed; }

std::string replace_all(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// "ZAJSZÁMÍTÁS RECEPTORHÁLÓRA (2 szálon)" loses the part in brackets.
std::string without_thread_count(std::string console) {
    const std::string_view heading = "RECEPTORHÁLÓRA ("_w;
    const std::size_t at = console.find(heading);
    if (at != std::string::npos) {
        const std::size_t from = at + heading.size();
        console.erase(from, console.find(')', from) - from);
    }
    return console;
}

struct RunResult {
    int exit_code = -1;
    std::string console;
    std::map<std::string, std::string> files;  // all beside the input, by name
};

// `words` after the input's path; the draft when the first word is "vazlat".
RunResult run_engine(const TempDir& dir, std::vector<std::string> words, ObstacleSearch search) {
    const bool draft = !words.empty() && words.front() == "vazlat";
    if (draft) words.erase(words.begin());
    words.insert(words.begin(), {draft ? "velora4-draft" : "velora4", (dir.path() / "site.inp").string()});
    std::ostringstream console;
    RunResult run;
    run.exit_code = draft ? run_draft(words, console, search) : velora::main(words, console, search);
    run.console = replace_all(console.str(), dir.path().string(), "MAPPA");
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        const std::string name = entry.path().filename().string();
        if (name != "site.inp") run.files[name] = testing::read_file(entry.path());
    }
    return run;
}

std::string line_at(const std::string& text, std::size_t at) {
    const std::size_t start = text.rfind('\n', at == 0 ? 0 : at - 1);
    const std::size_t from = start == std::string::npos || at == 0 ? 0 : start + 1;
    std::string line = text.substr(from, std::min(text.find('\n', from), text.size()) - from);
    if (line.ends_with('\r')) line.pop_back();
    return line;
}

// Empty when equal, else the first line where the two part.
std::string first_difference(const std::string& indexed, const std::string& plain) {
    if (indexed == plain) return "";
    const std::size_t at =
        std::mismatch(indexed.begin(), indexed.begin() + std::min(indexed.size(), plain.size()), plain.begin())
            .first -
        indexed.begin();
    return "line " + std::to_string(std::count(indexed.begin(), indexed.begin() + at, '\n') + 1) +
           "\n  indexed: " + line_at(indexed, at) + "\n  plain:   " + line_at(plain, at);
}

void expect_same(const RunResult& indexed, const RunResult& plain, const std::string& run) {
    EXPECT_EQ(indexed.exit_code, 0) << run << ", indexed:\n" << indexed.console;
    EXPECT_EQ(plain.exit_code, 0) << run << ", plain:\n" << plain.console;
    const std::string console = first_difference(indexed.console, plain.console);
    EXPECT_TRUE(console.empty()) << run << ": the console differs at " << console;
    std::string indexed_names, plain_names;
    for (const auto& [name, bytes] : indexed.files) indexed_names += name + " ";
    for (const auto& [name, bytes] : plain.files) plain_names += name + " ";
    ASSERT_EQ(indexed_names, plain_names) << run << ": different files written";
    for (const auto& [name, bytes] : indexed.files) {
        const std::string difference = first_difference(bytes, plain.files.at(name));
        EXPECT_TRUE(difference.empty()) << run << ": " << name << " differs at " << difference;
    }
}

// What the traced paths of the observation points show: screening, face
// and surface reflections, vegetation. From the detail table when it is
// written, else from the console trace.
struct PathsMet {
    bool screened = false;
    bool face_reflection = false;
    bool surface_reflection = false;
    bool vegetation = false;
};

bool nonzero(const std::string& number) {
    return !number.empty() && std::stod(replace_all(number, ",", ".")) != 0.0;
}

std::string word_after(const std::string& line, const std::string& label) {
    const std::size_t at = line.find(label);
    if (at == std::string::npos) return "";
    const std::size_t from = at + label.size();
    return line.substr(from, line.find(' ', from) - from);
}

PathsMet paths_met(const std::string& text, bool detail_table) {
    PathsMet met;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (detail_table) {
            std::vector<std::string> cells;
            std::istringstream row(line);
            for (std::string cell; std::getline(row, cell, ';');) cells.push_back(cell);
            if (cells.size() < 13 || cells[0].starts_with('\'')) continue;
            met.face_reflection |= !cells[3].empty() && cells[3] != pavement_id;
            met.surface_reflection |= cells[3] == pavement_id;
            met.screened |= nonzero(cells[10]);
            met.vegetation |= nonzero(cells[12]);
        } else {
            met.face_reflection |= line.starts_with("Visszavert ");
            met.surface_reflection |= line.starts_with("vfelületről visszavert"_w);
            met.screened |= nonzero(word_after(line, "Ke: "));
            met.vegetation |= nonzero(word_after(line, "Kn: "));
        }
    }
    return met;
}

class ObstacleSearchTest : public ::testing::TestWithParam<SiteCase> {};

TEST_P(ObstacleSearchTest, IndexGivesThePlainBytes) {
    const SiteCase& site = GetParam();
    const std::string input = SiteWriter(site).text();
    SCOPED_TRACE("seed " + std::to_string(site.seed));

    TempDir indexed_dir, plain_dir;
    indexed_dir.write("site.inp", input);
    plain_dir.write("site.inp", input);
    const auto both = [&](const std::vector<std::string>& words) {
        return std::pair(run_engine(indexed_dir, words, ObstacleSearch::indexed),
                         run_engine(plain_dir, words, ObstacleSearch::plain));
    };

    const auto [indexed_vip, plain_vip] = both({"vip"});
    expect_same(indexed_vip, plain_vip, "vip");
    const auto [indexed_grid, plain_grid] = both({"rech"});
    expect_same(indexed_grid, plain_grid, "rech");
    for (const RunResult* run : {&indexed_vip, &indexed_grid}) {
        ASSERT_EQ(run->console.find("HIBA"), std::string::npos) << run->console;
    }

    // Two threads share the grid differently; the bytes stay the same but
    // for the thread count in the heading.
    RunResult threads = run_engine(indexed_dir, {"rech", "--cpu=2"}, ObstacleSearch::indexed);
    RunResult plain_heading = plain_grid;
    threads.console = without_thread_count(threads.console);
    plain_heading.console = without_thread_count(plain_heading.console);
    expect_same(threads, plain_heading, "rech --cpu=2");

    // The sites are built so that the observation points meet screening,
    // reflections and vegetation, and, without the ground correction,
    // reflections from the pavement: an index that finds nothing would not
    // pass for the plain loops by chance.
    const PathsMet met = paths_met(
        site.detail_table ? indexed_vip.files.at("site.csv") : indexed_vip.console, site.detail_table);
    EXPECT_TRUE(met.screened);
    EXPECT_TRUE(met.face_reflection);
    EXPECT_TRUE(met.vegetation);
    if (!site.ground) {
        EXPECT_TRUE(met.surface_reflection);
    }

    // The draft's spans have reflection groups and obstacle lists of their
    // own, and its screening test searches the index: every receptor
    // computed, at an angle wide enough for long spans on so small a site.
    const auto [indexed_draft, plain_draft] = both({"vazlat", "--lepes=1", "--szog-fok=30"});
    expect_same(indexed_draft, plain_draft, "vazlat");
    EXPECT_EQ(indexed_draft.console.find("(ebből 0 összevont elem"_w), std::string::npos)
        << "no span merged: " << indexed_draft.console;
}

INSTANTIATE_TEST_SUITE_P(RandomSites, ObstacleSearchTest, ::testing::ValuesIn(site_cases),
                         [](const ::testing::TestParamInfo<SiteCase>& info) {
                             return "seed" + std::to_string(info.param.seed);
                         });

}  // namespace
}  // namespace velora

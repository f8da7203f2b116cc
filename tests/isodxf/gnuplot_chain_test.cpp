// The whole road from a grid result to the drawings, with the real gnuplot
// and the gnuplot script writer, and the drawings loaded by ezdxf, an
// independent DXF reader that repairs what it can and reports the rest.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "harness.hpp"
#include "text_lines.hpp"

namespace isodxf::testing {
namespace {

namespace fs = std::filesystem;

// A grid result in the engine's form: "x\ty\tlevel" lines, a blank line
// after each row, CR LF. The levels fall off from a source in the middle, so
// high levels give closed curves and low ones arcs cut by the grid's edge.
std::string grid_result() {
    // Rows and columns run 0..20 at 5 m steps, so the grid spans 0..100 m with its centre at (50,
    // 50). A level L lies at distance (62 - L) / 0.25 from the centre. For 55 that is 28 m and for
    // 50 it is 48 m, both inside the 50 m half-width, so those curves close. For 47.5 (58 m) and
    // 45 (68 m) the circles pass the edges but stay under the 70.7 m half-diagonal, so they come
    // out as arcs.
    std::string text;
    char line[64];
    for (int row = 0; row <= 20; ++row) {
        for (int column = 0; column <= 20; ++column) {
            const double x = column * 5.0;
            const double y = row * 5.0;
            const double level = 62.0 - 0.25 * std::hypot(x - 50.0, y - 50.0);
            // Levels are zero-padded to nine characters with three decimals. The corner (0, 0)
            // gives 62 - 0.25 * 70.7107 = 44.3223, written as "00044.322".
            std::snprintf(line, sizeof line, "%.2f\t%.2f\t%09.3f\r\n", x, y, level);
            text += line;
        }
        // A blank line after each row marks the end of one grid scan, which lets gnuplot read the
        // points as a grid rather than one long line.
        text += "\r\n";
    }
    return text;
}

// The writer is the workbench's program; a build without the workbench has
// none, and the tests that need it say so and skip.
#ifdef GNUPLOT_SCRIPT_WRITER
#define SKIP_WITHOUT_SCRIPT_WRITER() static_cast<void>(0)
// Runs the workbench's script writer with the given arguments and returns its exit code and
// output.
ProgramResult write_script(const std::vector<std::string>& arguments) {
    return run_program(GNUPLOT_SCRIPT_WRITER, arguments);
}
#else
// GTEST_SKIP returns from the calling test, so a test that starts with this macro never reaches
// the stub write_script below.
#define SKIP_WITHOUT_SCRIPT_WRITER() \
    GTEST_SKIP() << "velora4-gnuplot-script is built only with the workbench (VELORA_WORKBENCH)"
// Stands in only so that the file compiles; it returns a default-built result.
ProgramResult write_script(const std::vector<std::string>&) { return {}; }
#endif

// When gnuplot is not on PATH, on_path gives the bare name and the run ends with exit code 127.
// The explicit failure names the missing package, and the result is still returned so the caller's
// own assertion also reports it.
ProgramResult run_gnuplot(const fs::path& script, const fs::path& working_dir) {
    const ProgramResult result = run_program(on_path("gnuplot"), {script.string()}, working_dir);
    if (result.exit_code == 127) ADD_FAILURE() << "gnuplot is missing: install gnuplot-nox";
    return result;
}

struct Polyline {
    std::string layer;
    int vertices = 0;
    bool closed = false;
};

struct Label {
    std::string layer;
    double x = 0;
    double y = 0;
    std::string text;
};

struct DrawingFacts {
    int problems = -1;
    std::string report;
    std::vector<std::string> layers;
    std::vector<Polyline> polylines;
    std::vector<Label> labels;
    int others = 0;
};

// Runs the checker script under python3 and parses its stdout line by line, keyed on each line's
// first word. Lines with any other first word are skipped. If no "problems" line comes, problems
// stays -1, so a check against 0 still fails.
DrawingFacts load_with_ezdxf(const fs::path& drawing) {
    const ProgramResult result =
        run_program("/usr/bin/python3", {ISODXF_CHECKER, drawing.string()});
    DrawingFacts facts;
    // Both streams are kept so that a failed expectation can show everything the checker printed.
    facts.report = result.out + result.err;
    if (result.exit_code != 0) {
        ADD_FAILURE() << "ezdxf could not load " << drawing << " (install python3-ezdxf):\n"
                      << facts.report;
        return facts;
    }
    // On a nonzero exit the facts stay empty and problems stays -1, and the early return above
    // keeps this parsing from running.
    std::istringstream lines(result.out);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string kind;
        fields >> kind;
        if (kind == "problems") {
            fields >> facts.problems;
        } else if (kind == "layer") {
            facts.layers.emplace_back();
            fields >> facts.layers.back();
        } else if (kind == "polyline") {
            Polyline polyline;
            int closed = 0;
            // A polyline line carries its layer, its vertex count and a 0/1 closed flag, in that
            // order.
            fields >> polyline.layer >> polyline.vertices >> closed;
            polyline.closed = closed != 0;
            facts.polylines.push_back(polyline);
        } else if (kind == "text") {
            Label label;
            // The label text is read with >>, so only its first whitespace-free word is kept.
            fields >> label.layer >> label.x >> label.y >> label.text;
            facts.labels.push_back(label);
        } else if (kind == "other") {
            ++facts.others;
        }
    }
    return facts;
}

// Curves per level as gnuplot wrote them: runs of data lines after a
// "# Contour" header, ended by empty lines.
std::map<std::string, int> curves_per_level(const std::string& table) {
    // Counts one curve for each run of data lines. Only an empty line ends a run; comment lines do
    // not end it and do not start a new one. Data lines before any Contour header are counted
    // under the empty level "".
    std::map<std::string, int> curves;
    std::string level;
    bool in_curve = false;
    for (const std::string& line : split_lines(table)) {
        const std::vector<std::string_view> tokens = split_tokens(line);
        if (tokens.empty()) {
            in_curve = false;
        } else if (tokens[0] == "#") {
            // In a gnuplot table header such as "# Contour 0, label: 45", the fifth token is the
            // level, here "45". Shorter comment lines leave the current level unchanged.
            if (tokens.size() >= 5 && tokens[1] == "Contour") level = tokens[4];
        } else if (!in_curve) {
            in_curve = true;
            ++curves[level];
        }
    }
    return curves;
}

// Only the first dot becomes an underscore, then "_dB" is added; "47.5" gives "47_5_dB" and "45"
// gives "45_dB".
std::string layer_of_level(std::string level) {
    const std::size_t dot = level.find('.');
    if (dot != std::string::npos) level[dot] = '_';
    return level + "_dB";
}

TEST(IsodxfGnuplotChain, RealContoursBecomeOnePolylinePerCurveOnLevelLayers) {
    SKIP_WITHOUT_SCRIPT_WRITER();
    TempDir dir;
    dir.write("site.dat", grid_result());
    // The input holds one point source (ZPOF) and one line source (ZVOF), which the sources
    // drawing checks below as its two polylines.
    dir.write("site.inp", cp1250("ZPOF Forrás 50 50 1 80\r\nZVOF Út 0 10 100 12 0,5 75 0 100\r\n"));
    // Levels 45 to 55 in steps of 2.5 give 45, 47.5, 50, 52.5 and 55, the five levels asserted
    // below.
    const ProgramResult script = write_script({(dir.path() / "site.inp").string(), "45", "2.5", "55"});
    ASSERT_EQ(script.exit_code, 0) << script.err;
    // gnuplot runs in the temporary folder, where the script reads site.dat and writes the
    // site.ktr table.
    const ProgramResult gnuplot = run_gnuplot(dir.path() / "site.plt", dir.path());
    ASSERT_EQ(gnuplot.exit_code, 0) << gnuplot.err;
    const std::string table = read_file(dir.path() / "site.ktr");
    const std::map<std::string, int> curves = curves_per_level(table);
    ASSERT_EQ(curves.size(), 5u) << table.substr(0, 400);
    // The lowest levels are cut by the grid's edge into several curves.
    EXPECT_GT(curves.at("45"), 1);

    // The converter gets relative names and runs in the same folder. It writes site.dxf for the
    // contours and site-forrasok.dxf for the sources.
    const ProgramResult converted = run_isodxf({"site.inp", "site.ktr", "dB"}, dir.path());
    ASSERT_EQ(converted.exit_code, 0) << converted.out;

    const DrawingFacts contours = load_with_ezdxf(dir.path() / "site.dxf");
    EXPECT_EQ(contours.problems, 0) << contours.report;
    for (const char* name : {"45_dB", "47_5_dB", "50_dB", "52_5_dB", "55_dB"}) {
        EXPECT_NE(std::find(contours.layers.begin(), contours.layers.end(), name),
                  contours.layers.end())
            << name;
    }
    std::map<std::string, int> polylines;
    for (const Polyline& polyline : contours.polylines) {
        ++polylines[polyline.layer];
        EXPECT_GE(polyline.vertices, 2);
        // Every contour is expected as an open polyline, including the curves that close on
        // themselves around the centre.
        EXPECT_FALSE(polyline.closed);
    }
    std::map<std::string, int> expected;
    // The expected drawing is derived from gnuplot's own table, so each curve must become exactly
    // one polyline on its level's layer.
    for (const auto& [level, count] : curves) expected[layer_of_level(level)] = count;
    EXPECT_EQ(polylines, expected);
    EXPECT_TRUE(contours.labels.empty());
    EXPECT_EQ(contours.others, 0);

    const DrawingFacts sources = load_with_ezdxf(dir.path() / "site-forrasok.dxf");
    EXPECT_EQ(sources.problems, 0) << sources.report;
    EXPECT_EQ(sources.polylines.size(), 2u);
}

// Collects the second token of each line whose first token is one of the commands, in line order.
// Lines with fewer than two tokens are skipped, and repeated ids are kept.
std::vector<std::string> ids_of(const std::string& input, const std::vector<std::string>& commands) {
    std::vector<std::string> ids;
    for (const std::string& line : split_lines(to_windows1250(input))) {
        const std::vector<std::string_view> tokens = split_tokens(line);
        if (tokens.size() < 2) continue;
        for (const std::string& command : commands) {
            if (tokens[0] == command) ids.emplace_back(tokens[1]);
        }
    }
    return ids;
}

// ezdxf gives texts as UTF-8; the input holds Windows-1250.
std::string utf8_of(const std::string& windows1250) {
    std::string text;
    for (unsigned char c : windows1250) {
        if (c < 0x80) {
            text += static_cast<char>(c);
            continue;
        }
        static const std::map<unsigned char, std::string> accents = {
            {0xE1, "á"}, {0xE9, "é"}, {0xED, "í"}, {0xF3, "ó"}, {0xF6, "ö"}, {0xF5, "ő"},
            {0xFA, "ú"}, {0xFC, "ü"}, {0xFB, "ű"}, {0xC1, "Á"}, {0xC9, "É"}, {0xCD, "Í"},
            {0xD3, "Ó"}, {0xD6, "Ö"}, {0xD5, "Ő"}, {0xDA, "Ú"}, {0xDC, "Ü"}, {0xDB, "Ű"}};
        text += accents.count(c) ? accents.at(c) : "?";
    }
    return text;
}

// Every point, area and line source of the example site is drawn once, with
// its id as the label; its facade sources are not.
TEST(IsodxfGnuplotChain, ExampleSiteSourcesDrawingHasOneGroupPerSource) {
    // The .ktr holds only a newline, so the run has no curves and only the sources drawing is
    // checked.
    TempDir dir;
    const std::string input = read_file(fs::path(VELORA_EXAMPLES) / "gyor-ipartelep.inp");
    dir.write("gyor-ipartelep.inp", input);
    dir.write("gyor-ipartelep.ktr", "\n");
    const ProgramResult converted =
        run_isodxf({"gyor-ipartelep.inp", "gyor-ipartelep.ktr", "dB"}, dir.path());
    ASSERT_EQ(converted.exit_code, 0) << converted.out;

    const DrawingFacts drawing = load_with_ezdxf(dir.path() / "gyor-ipartelep-forrasok.dxf");
    EXPECT_EQ(drawing.problems, 0) << drawing.report;
    EXPECT_EQ(drawing.others, 0);
    // Each non-empty check below makes sure the example site covers every kind of source, so that
    // no loop passes vacuously.
    const std::vector<std::string> points = ids_of(input, {"ZPOF", "POF"});
    const std::vector<std::string> areas = ids_of(input, {"ZVFF", "VFF"});
    const std::vector<std::string> lines = ids_of(input, {"ZVOF", "VOF", "FFF"});
    const std::vector<std::string> facades = ids_of(input, {"ZFFF"});
    ASSERT_FALSE(points.empty());
    ASSERT_FALSE(areas.empty());
    ASSERT_FALSE(lines.empty());
    ASSERT_FALSE(facades.empty());
    // Facade sources are left out of the count because they are expected to be absent from the
    // drawing.
    const std::size_t sources = points.size() + areas.size() + lines.size();
    ASSERT_EQ(drawing.polylines.size(), sources) << drawing.report;
    ASSERT_EQ(drawing.labels.size(), sources) << drawing.report;

    // Each polyline is followed by its label, so they pair up in order.
    std::map<std::string, std::pair<int, bool>> shape_of_id;
    for (std::size_t i = 0; i < sources; ++i) {
        EXPECT_EQ(drawing.polylines[i].layer, "forrasok");
        // Keys are label texts, so two sources with the same id would fall into one entry.
        shape_of_id[drawing.labels[i].text] = {drawing.polylines[i].vertices,
                                               drawing.polylines[i].closed};
    }
    for (const std::string& id : points) {
        // A point source is expected as a closed ring of 16 vertices. A missing id makes
        // operator[] insert {0, false}, which fails the check.
        EXPECT_EQ(shape_of_id[utf8_of(id)], std::make_pair(16, true)) << id;
    }
    for (const std::string& id : areas) {
        // The count is asserted first because the lines after it use operator[], which would
        // insert a default shape for a missing id.
        ASSERT_TRUE(shape_of_id.count(utf8_of(id))) << id;
        EXPECT_TRUE(shape_of_id[utf8_of(id)].second) << id;
        EXPECT_GE(shape_of_id[utf8_of(id)].first, 3) << id;
    }
    for (const std::string& id : lines) {
        // A line source is expected as one open segment of two vertices.
        EXPECT_EQ(shape_of_id[utf8_of(id)], std::make_pair(2, false)) << id;
    }
    // count is used here instead of operator[], so checking a facade id adds no entry to the map.
    for (const std::string& id : facades) EXPECT_FALSE(shape_of_id.count(utf8_of(id))) << id;
}

// The title is only the project's stem, "a". The table and data paths are the project path without
// its extension, inside single quotes, and every line ends in CR LF.
TEST(IsodxfGnuplotScript, WritesTheThirteenLinesWithCrLf) {
    SKIP_WITHOUT_SCRIPT_WRITER();
    TempDir dir;
    const std::string project = (dir.path() / "a.inp").string();
    const std::string futnev = (dir.path() / "a").string();
    const ProgramResult result = write_script({project, "40", "5", "80"});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    const std::string expected =
        "set noborder\r\n"
        "set mapping cartesian\r\n"
        "set nosurface\r\n"
        "set title \"a\"\r\n"
        "set contour base\r\n"
        "set cntrparam cubicspline\r\n"
        "set cntrparam levels incremental 40, 5, 80\r\n"
        "set view 0,0,1\r\n"
        "set style data lines\r\n"
        "set format y \"%.1f\"\r\n"
        "set format x \"%.1f\"\r\n"
        "set table '" + futnev + ".ktr'\r\n"
        "splot '" + futnev + ".dat'\r\n";
    EXPECT_EQ(read_file(dir.path() / "a.plt"), expected);
}

struct ScriptCase {
    // The second field is the exact title line expected in the script.
    std::string name;       // project file name in the test folder
    std::string title_line;
};

// gnuplot runs what stands in backquotes, even inside double quotes; quotes
// and backslashes could end a string early. Every such name stays one inert
// string, and gnuplot still finds the grid and writes the table under it.
TEST(IsodxfGnuplotScript, HostileNamesStayOneStringForRealGnuplot) {
    SKIP_WITHOUT_SCRIPT_WRITER();
    // A single quote stays as it is inside the double-quoted title. A double quote and a backslash
    // get a backslash escape. A backquote becomes the octal escape \140. "$(...)" and "@" stay
    // literal, and UTF-8 letters pass unchanged.
    const std::vector<ScriptCase> cases = {
        {"te'rv.inp", "set title \"te'rv\""},
        {"a\"b\\c.inp", "set title \"a\\\"b\\\\c\""},
        {"x`touch PWNED`y.inp", "set title \"x\\140touch PWNED\\140y\""},
        {"$(touch PWNED) @m.inp", "set title \"$(touch PWNED) @m\""},
        {"árvíztűrő.inp", "set title \"árvíztűrő\""},
    };
    for (const ScriptCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // The folder name itself holds a quote, double quotes, a backquoted command and a trailing
        // backslash, which tests the single-quoted table and data paths as well as the title.
        const fs::path folder = dir.path() / "it's \"odd\" `touch PWNED` \\";
        fs::create_directories(folder);
        // This drops the four characters of ".inp".
        const std::string stem = c.name.substr(0, c.name.size() - 4);
        // dir.write takes a path relative to the temporary folder.
        dir.write(fs::relative(folder / (stem + ".dat"), dir.path()).string(), grid_result());
        const ProgramResult script = write_script({(folder / c.name).string(), "45", "5", "55"});
        ASSERT_EQ(script.exit_code, 0) << script.err;
        const std::string text = read_file(folder / (stem + ".plt"));
        EXPECT_NE(text.find(c.title_line + "\r\n"), std::string::npos) << text;

        // gnuplot runs in the parent folder, not the script's own folder, so the table is found
        // only through the paths written in the script.
        const ProgramResult gnuplot = run_gnuplot(folder / (stem + ".plt"), dir.path());
        EXPECT_EQ(gnuplot.exit_code, 0) << gnuplot.err;
        EXPECT_FALSE(read_file(folder / (stem + ".ktr")).empty());
        // Checking both folders covers the working folder and the script's folder, where the
        // backquoted command could leave its file if it ran.
        EXPECT_FALSE(fs::exists(dir.path() / "PWNED"));
        EXPECT_FALSE(fs::exists(folder / "PWNED"));
    }
}

TEST(IsodxfGnuplotScript, RefusesNamesWithLineBreaksAndBadLevels) {
    SKIP_WITHOUT_SCRIPT_WRITER();
    TempDir dir;
    // The cases are a name with a line feed, a name with a carriage return, a zero step, a level
    // followed by extra text, and a missing level.
    const std::vector<std::vector<std::string>> cases = {
        {(dir.path() / "a\nb.inp").string(), "45", "5", "55"},
        {(dir.path() / "a\rb.inp").string(), "45", "5", "55"},
        {(dir.path() / "a.inp").string(), "45", "0", "55"},
        {(dir.path() / "a.inp").string(), "45", "5", "55; !rm x"},
        {(dir.path() / "a.inp").string(), "45", "5"},
    };
    for (const std::vector<std::string>& arguments : cases) {
        const ProgramResult result = write_script(arguments);
        // Each refusal must exit with 1 and print a message on stderr.
        EXPECT_EQ(result.exit_code, 1) << arguments[0];
        EXPECT_NE(result.err, "");
    }
    // Because the folder stays empty, every refused case wrote no script, including the cases with
    // a valid name.
    EXPECT_TRUE(entries(dir.path()).empty());
}

}  // namespace
}  // namespace isodxf::testing

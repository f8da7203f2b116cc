// Both drawings of a small site, byte for byte, and how the converter treats
// lines it cannot convert.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "harness.hpp"

namespace isodxf::testing {
namespace {

struct FixtureRun {
    TempDir dir;
    ProgramResult result;
};

// The site of the fixture: point, area and line sources in the current and
// the old format, a facade source that is not drawn, comments at the start
// of a line and after a source, blank lines, decimal commas; and a contour
// table as gnuplot writes it, with a level split into two curves, a line of
// blanks ending a curve and a lone "#".
void convert_fixture(FixtureRun& run, const std::vector<std::string>& extra_arguments) {
    run.dir.write("site.inp", fixture("site.inp"));
    run.dir.write("site.ktr", fixture("site.ktr"));
    std::vector<std::string> arguments{"site.inp", "site.ktr"};
    arguments.insert(arguments.end(), extra_arguments.begin(), extra_arguments.end());
    run.result = run_isodxf(arguments, run.dir.path());
}

TEST(IsodxfDrawings, SmallSiteGivesTheReviewedDrawingsAndConsole) {
    FixtureRun run;
    convert_fixture(run, {"dB"});
    ASSERT_EQ(run.result.exit_code, 0) << run.result.out;
    EXPECT_EQ(run.result.err, "");
    EXPECT_EQ(compare_with_golden("isodxf/site.out", run.result.out), "");
    EXPECT_EQ(compare_with_golden("isodxf/site-forrasok.dxf",
                                  read_file(run.dir.path() / "site-forrasok.dxf")),
              "");
    EXPECT_EQ(compare_with_golden("isodxf/site.dxf", read_file(run.dir.path() / "site.dxf")), "");
    EXPECT_EQ(entries(run.dir.path()),
              (std::vector<std::string>{"site-forrasok.dxf", "site.dxf", "site.inp", "site.ktr"}));
}

TEST(IsodxfDrawings, LayersWithoutUnitEndInTheDefaultUnit) {
    FixtureRun run;
    convert_fixture(run, {});
    ASSERT_EQ(run.result.exit_code, 0) << run.result.out;
    const std::string drawing = read_file(run.dir.path() / "site.dxf");
    for (const char* name : {"50_ug_per_m3", "47_5_ug_per_m3", "45_ug_per_m3"}) {
        EXPECT_NE(drawing.find(std::string("  2\r\n") + name + "\r\n"), std::string::npos) << name;
    }
}

// gnuplot on Windows ends its lines with CR LF; the drawing is the same.
TEST(IsodxfDrawings, TableWithCrLfGivesTheSameDrawing) {
    FixtureRun run;
    std::string table;
    for (char c : fixture("site.ktr")) {
        if (c == '\n') table += '\r';
        table += c;
    }
    run.dir.write("site.inp", fixture("site.inp"));
    run.dir.write("crlf.ktr", table);
    run.result = run_isodxf({"site.inp", "crlf.ktr", "dB"}, run.dir.path());
    ASSERT_EQ(run.result.exit_code, 0) << run.result.out;
    EXPECT_EQ(compare_with_golden("isodxf/site.dxf", read_file(run.dir.path() / "crlf.dxf")), "");
}

// An input saved as UTF-8 still gives Windows-1250 labels, as the drawing
// declares.
TEST(IsodxfDrawings, Utf8InputGivesWindows1250Labels) {
    TempDir dir;
    dir.write("site.inp", "ZPOF Hűtő1 545300 262175 2,0 98 100\r\n");
    dir.write("site.ktr", "\n");
    const ProgramResult result = run_isodxf({"site.inp", "site.ktr", "dB"}, dir.path());
    ASSERT_EQ(result.exit_code, 0) << result.out;
    const std::string drawing = read_file(dir.path() / "site-forrasok.dxf");
    EXPECT_NE(drawing.find("  1\r\n" + cp1250("Hűtő1") + "\r\n"), std::string::npos);
    EXPECT_NE(result.out.find(cp1250("\tPontforrás: Hűtő1 X=545300 Y=262175 R=98\n")),
              std::string::npos);
}

struct BadLineCase {
    std::string line;
};

// A source line with too few fields for its kind stops the run before any
// field past the end is read, and leaves no sources drawing at all.
TEST(IsodxfDrawings, SourceLineWithTooFewFieldsStopsWithoutDrawing) {
    const std::vector<std::string> lines = {
        "ZPOF P1 100 200 1",
        "POF P1 100 200 1",
        "ZVFF A",
        "ZVFF A 0 1 2",
        "ZVFF A -1 1 2",
        "VFF A x 1 2 3 4",
        "ZVFF A 3 1 2 3 4 5",
        "ZVFF A 99999999999999999999 1 2",
        "ZVOF L 0 0 10",
        "VOF L 0 0 10",
        "FFF F 0 0 10",
        "ZLEV",
        "  ZPOF",
    };
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        TempDir dir;
        dir.write("site.inp", "ZPOF P0 1 2 3 4\r\n" + line + "\r\nZPOF P2 1 2 3 4\r\n");
        dir.write("site.ktr", "1 2 3\n\n");
        const ProgramResult result = run_isodxf({"site.inp", "site.ktr", "dB"}, dir.path());
        EXPECT_EQ(result.exit_code, 1);
        const std::string message = cp1250("\thibás sor: '") + line + "'\n";
        ASSERT_GE(result.out.size(), message.size());
        EXPECT_EQ(result.out.substr(result.out.size() - message.size()), message);
        EXPECT_EQ(result.out.find("P2"), std::string::npos);
        EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{"site.inp", "site.ktr"}));
    }
}

struct TableCase {
    std::string line;
    std::string message;  // UTF-8, without the line end
};

// The sources drawing is complete by then and stays; the contour drawing is
// not left behind.
TEST(IsodxfDrawings, BadTableLineStopsWithoutContourDrawing) {
    const std::vector<TableCase> cases = {
        {"1 2", "\thibás sor: '1 2'"},
        {"545480,0", "\thibás sor: '545480,0'"},
        {"  abc\tdef ", "\thibás sor: '  abc\tdef '"},
        {"# Contour 0, label:       abc", "Nem értelmezhető koncentrációérték:\"abc\""},
        {"# Contour 3, label: 45dB", "Nem értelmezhető koncentrációérték:\"45dB\""},
    };
    for (const TableCase& c : cases) {
        SCOPED_TRACE(c.line);
        TempDir dir;
        dir.write("site.inp", "ZPOF P0 1 2 3 4\r\n");
        dir.write("site.ktr", "# Contour 0, label: 45\n1 2 45\n" + c.line + "\n3 4 45\n\n");
        const ProgramResult result = run_isodxf({"site.inp", "site.ktr", "dB"}, dir.path());
        EXPECT_EQ(result.exit_code, 1);
        const std::string message = cp1250(c.message) + "\n";
        ASSERT_GE(result.out.size(), message.size());
        EXPECT_EQ(result.out.substr(result.out.size() - message.size()), message);
        EXPECT_EQ(entries(dir.path()),
                  (std::vector<std::string>{"site-forrasok.dxf", "site.inp", "site.ktr"}));
    }
}

// A failed run keeps the complete drawing of an earlier run as it was.
TEST(IsodxfDrawings, FailedRunLeavesEarlierDrawingUntouched) {
    TempDir dir;
    dir.write("site.inp", "ZPOF P0 1 2 3 4\r\nZPOF P1 1\r\n");
    dir.write("site.ktr", "1 2 3\n\n");
    dir.write("site-forrasok.dxf", "earlier drawing");
    const ProgramResult result = run_isodxf({"site.inp", "site.ktr", "dB"}, dir.path());
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(read_file(dir.path() / "site-forrasok.dxf"), "earlier drawing");
    EXPECT_EQ(entries(dir.path()),
              (std::vector<std::string>{"site-forrasok.dxf", "site.inp", "site.ktr"}));
}

// A drawing that cannot take its name (a folder is in the way) is reported
// and no temporary file is left.
TEST(IsodxfDrawings, UnwritableDrawingExitsWithOneAndLeavesNothing) {
    TempDir dir;
    dir.write("site.inp", "ZPOF P0 1 2 3 4\r\n");
    dir.write("site.ktr", "1 2 3\n\n");
    std::filesystem::create_directory(dir.path() / "site.dxf");
    const ProgramResult result = run_isodxf({"site.inp", "site.ktr", "dB"}, dir.path());
    EXPECT_EQ(result.exit_code, 1);
    const std::string message = cp1250("Nem írható a kimeneti fájl: site.dxf\n");
    ASSERT_GE(result.out.size(), message.size());
    EXPECT_EQ(result.out.substr(result.out.size() - message.size()), message);
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "site.dxf"));
    EXPECT_EQ(entries(dir.path()),
              (std::vector<std::string>{"site-forrasok.dxf", "site.dxf", "site.inp", "site.ktr"}));
}

}  // namespace
}  // namespace isodxf::testing

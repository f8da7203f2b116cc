// The command line: usage, the four checks before anything is written, and
// the names of the drawings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.hpp"
#include "output_names.hpp"

namespace isodxf::testing {
namespace {

// UTF-8 form of the usage text; usage holds its Windows-1250 bytes, which the program prints
// except on a UTF-8 terminal.
const std::string usage_utf8 =
    "\nHasználat:  isodxf  projektnév.inp  projektnév-futtatásnév....ktr  [m.e.]\n"
    "\tbemeneti .inp fájl (források) és gnuplot .ktr fájl (izokontúrok) átalakítása DXF-be "
    "menny.egység felirattal, ha meg van adva\n\n";
const std::string usage = cp1250(usage_utf8);

struct UsageCase {
    std::vector<std::string> arguments;
    std::string expected_out;
};

// No argument or one prints only the usage; four or more print the too-many message first. Every
// case exits 1, writes nothing to stderr and leaves exactly the two files it was given.
TEST(IsodxfCommandLine, WrongArgumentCountsPrintUsageAndWriteNothing) {
    const std::vector<UsageCase> cases = {
        {{}, usage},
        {{"site.inp"}, usage},
        {{"site.inp", "site.ktr", "dB", "extra"}, cp1250("Túl sok paramétert adott meg!\n") + usage},
        {{"a", "b", "c", "d", "e"}, cp1250("Túl sok paramétert adott meg!\n") + usage},
    };
    for (const UsageCase& c : cases) {
        TempDir dir;
        dir.write("site.inp", "ZPOF P 1 2 3 4\r\n");
        dir.write("site.ktr", "1 2 3\n\n");
        const ProgramResult result = run_isodxf(c.arguments, dir.path());
        SCOPED_TRACE(c.arguments.size());
        EXPECT_EQ(result.exit_code, 1);
        EXPECT_EQ(result.out, c.expected_out);
        EXPECT_EQ(result.err, "");
        // Listing the folder proves that no drawing and no temporary file was left.
        EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{"site.inp", "site.ktr"}));
    }
}

// Converted only for a person reading a UTF-8 terminal; a pipe, or a
// terminal of another character set, gets the Windows-1250 bytes. An empty
// variable counts as unset, so nothing depends on the machine's own locale.
TEST(IsodxfCommandLine, ConsoleIsUtf8OnlyOnUtf8Terminal) {
    using velora::testing::run_program_on_terminal;
    // Five arguments give the too-many refusal, whose output does not depend on any file, so only
    // its encoding varies between cases.
    const std::vector<std::string> arguments = {"a", "b", "c", "d", "e"};
    const std::string utf8 = "Túl sok paramétert adott meg!\n" + usage_utf8;
    const std::string windows1250 = cp1250(utf8);
    struct Case {
        std::string name;
        bool terminal;
        velora::testing::Environment locale;
        const std::string& expected;
    };
    // In the Latin-2 case LANG names UTF-8, but LC_ALL takes precedence, so the output stays
    // Windows-1250; LC_CTYPE and LANG are emptied elsewhere so inherited values cannot decide.
    const std::vector<Case> cases = {
        {"UTF-8 terminal", true, {{"LC_ALL", "C.UTF-8"}, {"LC_CTYPE", ""}, {"LANG", ""}}, utf8},
        {"Latin-2 terminal",
         true,
         {{"LC_ALL", "hu_HU.ISO-8859-2"}, {"LC_CTYPE", ""}, {"LANG", "hu_HU.UTF-8"}},
         windows1250},
        {"pipe", false, {{"LC_ALL", "C.UTF-8"}, {"LC_CTYPE", ""}, {"LANG", ""}}, windows1250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // run_program_on_terminal gives the program a terminal as its output; run_program sends it
        // to a pipe.
        const ProgramResult result =
            c.terminal ? run_program_on_terminal(ISODXF_PROGRAM, arguments, c.locale)
                       : run_program(ISODXF_PROGRAM, arguments, {}, c.locale);
        EXPECT_EQ(result.out, c.expected);
        EXPECT_EQ(result.exit_code, 1);
    }
}

struct CheckCase {
    std::string name;
    std::vector<std::string> arguments;
    std::string expected_out;  // UTF-8
};

// Each refusal names the path as given and leaves the folder as it was.
TEST(IsodxfCommandLine, ChecksRefuseBeforeAnythingIsWritten) {
    // Besides missing files and a folder, wrong extensions are refused, and so are collisions of
    // names: "terv.ktr" would make terv.dxf, the input itself, and "site-forrasok.ktr" would make
    // site-forrasok.dxf, the sources drawing of site.inp; each refusal names the table.
    const std::vector<CheckCase> cases = {
        {"missing input", {"nincs.inp", "site.ktr"}, "Nincs ilyen bemeneti fájl: nincs.inp\n"},
        {"input is a folder", {"mappa.inp", "site.ktr"}, "Nincs ilyen bemeneti fájl: mappa.inp\n"},
        {"input is a sources drawing",
         {"régi-forrasok.dxf", "site.ktr"},
         "Rossz fájlnevet adott meg, lennie kell .inp kiterjesztésnek: régi-forrasok.dxf\n"},
        {"missing table", {"site.inp", "nincs.ktr"}, "Nincs ilyen kontúrfájl: nincs.ktr\n"},
        {"table is a drawing",
         {"site.inp", "kész.dxf"},
         "Rossz fájlnevet adott meg, lennie kell .ktr kiterjesztésnek: kész.dxf\n"},
        {"contour drawing would be the input",
         {"terv.dxf", "terv.ktr"},
         "Rossz fájlnevet adott meg, lennie kell .ktr kiterjesztésnek: terv.ktr\n"},
        {"contour drawing would be the sources drawing",
         {"site.inp", "site-forrasok.ktr"},
         "Rossz fájlnevet adott meg, lennie kell .ktr kiterjesztésnek: site-forrasok.ktr\n"},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // Every file a case names exists except the nincs ones, so each case reaches exactly the
        // check it is named for; accented names are written in Windows-1250 like the arguments.
        for (const char* name : {"site.inp", "régi-forrasok.dxf", "terv.dxf"}) {
            dir.write(cp1250(name), "ZPOF P 1 2 3 4\r\n");
        }
        for (const char* name : {"site.ktr", "kész.dxf", "terv.ktr", "site-forrasok.ktr"}) {
            dir.write(cp1250(name), "1 2 3\n\n");
        }
        std::filesystem::create_directory(dir.path() / "mappa.inp");
        const std::vector<std::string> before = entries(dir.path());
        std::vector<std::string> arguments;
        for (const std::string& argument : c.arguments) arguments.push_back(cp1250(argument));

        const ProgramResult result = run_isodxf(arguments, dir.path());
        EXPECT_EQ(result.exit_code, 1);
        EXPECT_EQ(result.out, cp1250(c.expected_out));
        EXPECT_EQ(entries(dir.path()), before);
    }
}

struct NameCase {
    std::string path;
    std::string sources_drawing;
    std::string contour_drawing;
};

// Only the file name's own extension is cut: "a.b.ktr" keeps "a.b", while in "dir.v2/site" and
// "C:\p.d\a" the dot belongs to the folder. The sources drawing then adds "-forrasok.dxf" and the
// contour drawing ".dxf".
TEST(IsodxfCommandLine, DrawingNamesCutOnlyTheFileNamesExtension) {
    const std::vector<NameCase> cases = {
        {"site.inp", "site-forrasok.dxf", "site.dxf"},
        {"/p/a.b.ktr", "/p/a.b-forrasok.dxf", "/p/a.b.dxf"},
        {"dir.v2/site", "dir.v2/site-forrasok.dxf", "dir.v2/site.dxf"},
        {"dir.v2/site.inp", "dir.v2/site-forrasok.dxf", "dir.v2/site.dxf"},
        {"C:\\p.d\\a", "C:\\p.d\\a-forrasok.dxf", "C:\\p.d\\a.dxf"},
        {"site", "site-forrasok.dxf", "site.dxf"},
    };
    for (const NameCase& c : cases) {
        EXPECT_EQ(sources_drawing_name(c.path), c.sources_drawing) << c.path;
        EXPECT_EQ(contour_drawing_name(c.path), c.contour_drawing) << c.path;
    }
}

// An input without an extension in a folder with a dot gets its drawing
// beside it, not in the folder's parent, and keeps its own bytes.
TEST(IsodxfCommandLine, InputWithoutExtensionInDottedFolder) {
    TempDir dir;
    const std::string input = "ZPOF P 1 2 3 4\r\n";
    dir.write("dir.v2/site", input);
    dir.write("dir.v2/site.ktr", "1 2 3\n\n");
    // The third argument is the optional unit label.
    const ProgramResult result = run_isodxf({"dir.v2/site", "dir.v2/site.ktr", "dB"}, dir.path());
    ASSERT_EQ(result.exit_code, 0) << result.out;
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "dir.v2/site-forrasok.dxf"));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "dir.v2/site.dxf"));
    EXPECT_EQ(read_file(dir.path() / "dir.v2/site"), input);
    // Only dir.v2 exists at the top, so no drawing landed outside the input's own folder.
    EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{"dir.v2"}));
}

}  // namespace
}  // namespace isodxf::testing

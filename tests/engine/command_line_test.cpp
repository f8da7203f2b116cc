// The engine's command line, seen as a user sees it: exact console bytes
// (Windows-1250) and exit codes.
#include <gtest/gtest.h>

#include "common/text_encoding.hpp"
#include "common/windows1250.hpp"
#include "support/run_program.hpp"

namespace velora {
namespace {

using namespace literals;
using testing::run_program;
using testing::run_program_on_terminal;
using testing::run_velora4;
using testing::TempDir;

// Every run prints this line first, so tests that expect a failure can still check it as a prefix.
const std::string version_line = "VELORA v4.26.09\n";

// Only the Hungarian pieces go through the _w literal; the program path from VELORA4_PROGRAM is
// inserted unchanged between them, with a blank line before and after the block.
std::string usage_text() {
    return "\n" + std::string("Használat:    "_w) + VELORA4_PROGRAM +
           std::string("  bemeneti_fájlnév  futtatási_mód(vip/rech)"_w) + "\n\n";
}

// The message must already be in the output encoding; the fixed tail ends with a space before the
// newline, and the tests compare these bytes exactly.
std::string stop_line(std::string_view message) {
    return "STOP HIBA ##15: " + std::string(message) +
           std::string("  A program futása NEM folytatható. "_w) + "\n";
}

// No arguments and an input file without a run mode end the same way: version, usage, nothing on
// stderr, exit code 1.
TEST(CommandLine, WithoutArgumentsPrintsVersionAndUsage) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{}, std::vector<std::string>{"site.inp"}}) {
        const auto result = run_velora4(arguments);
        EXPECT_EQ(result.out, version_line + usage_text());
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.exit_code, 1);
    }
}

TEST(CommandLine, TooManyArgumentsPrintsNoticeAndUsage) {
    // Four words are refused before any file is touched; a.inp does not exist, yet no missing-file
    // STOP line appears and the exit code is 1, not 3.
    const auto result = run_velora4({"a.inp", "vip", "teszt", "extra"});
    // The notice is followed by "\n\n" and usage starts with its own "\n", which gives the three
    // newlines written out by hand in the next test.
    EXPECT_EQ(result.out, version_line + std::string("Túl sok paramétert adott meg!"_w) +
                              "\n\n" + usage_text());
    EXPECT_EQ(result.exit_code, 1);
}

// Converted only for a person reading a UTF-8 terminal; anything reading
// through a pipe or file, or a terminal of another character set, gets the
// Windows-1250 bytes. An empty variable counts as unset, so every case sets
// all three and nothing depends on the machine's own locale.
TEST(CommandLine, ConsoleIsUtf8OnlyOnUtf8Terminal) {
    const std::vector<std::string> arguments = {"a.inp", "vip", "teszt", "extra"};
    // Written out by hand in UTF-8 so that the Windows-1250 version is derived from it, not from
    // the same _w pieces the program's output is compared with.
    const std::string utf8 = version_line + "Túl sok paramétert adott meg!\n\n\nHasználat:    " +
                             VELORA4_PROGRAM +
                             "  bemeneti_fájlnév  futtatási_mód(vip/rech)\n\n";
    const std::string windows1250 = convert_to_windows1250(utf8).text;
    // Fails if the text held no accented letter, since then both expectations would be equal and
    // every case would pass whatever encoding was printed.
    ASSERT_NE(windows1250, utf8);
    // expected refers to one of the two local strings above, which outlive the cases vector.
    struct Case {
        std::string name;
        bool terminal;
        testing::Environment locale;
        const std::string& expected;
    };
    // LC_CTYPE outranks LANG, so the Latin-2 case gets Windows-1250 despite its UTF-8 LANG; the
    // pipe case has a UTF-8 locale but no terminal.
    const std::vector<Case> cases = {
        {"UTF-8 terminal", true, {{"LC_ALL", "C.UTF-8"}, {"LC_CTYPE", ""}, {"LANG", ""}}, utf8},
        {"UTF-8 from LANG", true, {{"LC_ALL", ""}, {"LC_CTYPE", ""}, {"LANG", "hu_HU.utf8"}}, utf8},
        {"Latin-2 terminal",
         true,
         {{"LC_ALL", ""}, {"LC_CTYPE", "hu_HU.ISO-8859-2"}, {"LANG", "hu_HU.UTF-8"}},
         windows1250},
        {"pipe", false, {{"LC_ALL", "C.UTF-8"}, {"LC_CTYPE", ""}, {"LANG", ""}}, windows1250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result =
            c.terminal ? run_program_on_terminal(VELORA4_PROGRAM, arguments, c.locale)
                       : run_program(VELORA4_PROGRAM, arguments, {}, c.locale);
        EXPECT_EQ(result.out, c.expected);
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.exit_code, 1);
    }
}

TEST(CommandLine, RunErrorsEndWithStopLineAndExitCode3) {
    // The input has only a ZPRN line, which is enough because each error below is raised before
    // any source is needed.
    TempDir dir;
    const std::string input = dir.write("site.inp", "ZPRN demo\r\n").string();
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    // The mode word is case-sensitive ("VIP" fails), a missing file is named by its full quoted
    // path, and std::stoi failures from "--cpu=" or row words reach the STOP line with the text
    // "stoi".
    const std::vector<Case> cases = {
        {{input, "VIP"}, std::string("HIBA: nem értelmezhető a futtatási mód."_w)},
        {{(dir.path() / "missing.inp").string(), "vip"},
         std::string("Nem elérhető a '"_w) + (dir.path() / "missing.inp").string() +
             std::string("'  bemeneti fájl."_w)},
        {{input, "rech", "20-10"}, std::string("rosszul megadott sorszám határok!"_w)},
        {{input, "rech", "--cpu=abc"}, "stoi"},
        {{input, "rech", "0-5/../x"}, "stoi"},
        {{input, "rech", "--cpu=99999999999"}, "stoi"},
        {{input, "rech", "-5"}, "stoi"},
    };
    for (const Case& c : cases) {
        // The last argument is different in every case, so it is enough to tell the cases apart.
        SCOPED_TRACE(c.arguments.back());
        const auto result = run_velora4(c.arguments);
        // Asserted first, so that the tail offset below cannot go negative and make substr throw.
        ASSERT_GE(result.out.size(), stop_line(c.message).size());
        // The version line comes out even when the run then stops on an error.
        EXPECT_EQ(result.out.substr(0, version_line.size()), version_line);
        EXPECT_EQ(result.out.substr(result.out.size() - stop_line(c.message).size()),
                  stop_line(c.message));
        EXPECT_EQ(result.exit_code, 3);
    }
}

// A missing source is a readiness failure, not a STOP error: in both modes it ends with a plain
// notice and a blank line, and with exit code 1.
TEST(CommandLine, InputWithoutSourcesStopsWithExitCode1) {
    TempDir dir;
    const std::string input = dir.write("site.inp", "ZPRN demo\r\n").string();
    for (const char* mode : {"vip", "rech"}) {
        const auto result = run_velora4({input, mode});
        EXPECT_EQ(result.exit_code, 1);
        const std::string message =
            std::string("Hiányzik alapadat a zajszámításhoz:  forrás!"_w) + "\n\n";
        EXPECT_EQ(result.out.substr(result.out.size() - message.size()), message);
        EXPECT_EQ(result.out.find("STOP HIBA"), std::string::npos);
    }
}

}  // namespace
}  // namespace velora

// Reading input files: encodings, line ends, comments, command names, the
// wrapper of command errors, and the hash that decides about resuming.
#include <gtest/gtest.h>

#include <sstream>

#include "common/windows1250.hpp"
#include "diagnostics/vl_error.hpp"
#include "input/input_reader.hpp"
#include "support/read_input.hpp"
#include "support/run_program.hpp"

namespace velora {
namespace {

using namespace literals;
using testing::TempDir;

using ReadResult = testing::ReadInput;

// Wraps testing::read_input_file so every test reads a main file through the same path; callers
// look at its echo, error and model.input_hash.
ReadResult read_main_file(const std::string& path) { return testing::read_input_file(path); }

// The same site in UTF-8 source text; saved below in three encodings.
const std::string site_utf8 =
    "# Zajvédelmi vizsgálat, Győr\n"
    "ZPRN Győr-ipartelep\n"
    "ZPOF P1 650000 240000 1,5 90\n"
    "ZVIP V1 650100 240000 4\n";

// Replaces each '\n' byte with the given line end and copies every other byte unchanged, so "a\nb"
// with "\r\n" becomes "a\r\nb"; multibyte characters pass through because no byte of them equals
// '\n'.
std::string with_line_ends(std::string text, const std::string& line_end) {
    std::string converted;
    for (char c : text) {
        if (c == '\n') converted += line_end;
        else converted.push_back(c);
    }
    return converted;
}

// The Windows-1250 file with LF line ends is the reference; each variant below must give the same
// echo, the same hash and an empty error, so neither the encoding nor the kind of line end nor a
// missing final line end may reach the model.
TEST(InputReader, EncodingsAndLineEndsReadAlike) {
    TempDir dir;
    const ReadResult reference = read_main_file(dir.write("a.inp", testing::to_windows1250(site_utf8)).string());
    ASSERT_EQ(reference.error, "");
    ASSERT_NE(reference.echo.find("a.inp FÁJL FELDOLGOZÁSA"_w), std::string::npos);

    const std::vector<std::string> variants = {
        site_utf8,
        "\xEF\xBB\xBF" + site_utf8,
        with_line_ends(testing::to_windows1250(site_utf8), "\r\n"),
        with_line_ends(site_utf8, "\r"),
        site_utf8.substr(0, site_utf8.size() - 1),  // no line end after the last line
    };
    for (const std::string& bytes : variants) {
        const ReadResult result = read_main_file(dir.write("a.inp", bytes).string());
        EXPECT_EQ(result.echo, reference.echo);
        EXPECT_EQ(result.model.input_hash, reference.model.input_hash);
        EXPECT_EQ(result.error, "");
    }
}

// "\r\n", a lone "\r" and "\n" each end one line, and a final line end opens no extra line:
// "a\n\n" gives {"a", ""}, "\r\n\r" gives two empty lines, and an empty file gives none.
TEST(InputReader, SplitsLines) {
    TempDir dir;
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        {"a\n", {"a"}},
        {"a\n\n", {"a", ""}},
        {"\r\n\r", {"", ""}},
        {"", {}},
    };
    for (const auto& [bytes, lines] : cases) {
        EXPECT_EQ(read_input_lines(dir.write("l.inp", bytes).string()).lines, lines);
    }
}

// Blank lines, comment lines and leading whitespace leave the hash alone, while a changed value, a
// doubled space inside a line, or two commands in swapped order each change it.
TEST(InputReader, HashFollowsExecutedLinesOnly) {
    TempDir dir;
    const auto hash_of = [&](const std::string& text) {
        return read_main_file(dir.write("h.inp", text).string()).model.input_hash;
    };
    const std::uint64_t reference = hash_of(site_utf8);
    EXPECT_EQ(hash_of("\n   # megjegyzés\n" + site_utf8 + "\n\n"), reference);
    EXPECT_EQ(hash_of("  \t" + site_utf8), reference);
    EXPECT_NE(hash_of("ZPRN Győr-ipartelep\nZPOF P1 650000 240000 1,5 91\nZVIP V1 650100 240000 4\n"),
              reference);
    EXPECT_NE(hash_of("ZPRN Győr-ipartelep\nZPOF P1 650000  240000 1,5 90\nZVIP V1 650100 240000 4\n"),
              reference);
    EXPECT_NE(hash_of("ZPRN Győr-ipartelep\nZVIP V1 650100 240000 4\nZPOF P1 650000 240000 1,5 90\n"),
              reference);
    // FNV-1a of nothing is its offset basis.
    EXPECT_EQ(fnv1a_64(""), 0xCBF29CE484222325ull);
    EXPECT_EQ(fnv1a_64("a"), 0xAF63DC4C8601EC8Cull);
}

// Names are matched exactly, so lowercase and an extra letter are refused and echoed as written; a
// leading vertical tab makes the first token empty, as split_tokens shows below, so the name in
// the message is empty.
TEST(InputReader, CommandNamesAreExact) {
    TempDir dir;
    const struct {
        std::string line;
        std::string name;
    } cases[] = {{"zpof P1 0 0 1 90", "zpof"}, {"ZPOFX P1", "ZPOFX"}, {"\vZPOF P1", ""}};
    for (const auto& c : cases) {
        const ReadResult result = read_main_file(dir.write("c.inp", "ZPRN x\n" + c.line + "\n").string());
        EXPECT_EQ(result.error, "##bemenet  parancs=" + c.name + " : " + "Hibás parancsnév"_w.data() +
                                    " (" + c.name + "), kérem javítsa!"_w.data());
    }
}

// split_tokens treats '#' as an ordinary token and yields an empty first token for leading
// whitespace but none for trailing; the file reading then shows that lines starting with '#', even
// with no space before a command name, are skipped without error.
TEST(InputReader, CommentsAndHashesInsideLines) {
    EXPECT_EQ(split_tokens("ZPOF P1 # megjegyzes"),
              (std::vector<std::string>{"ZPOF", "P1", "#", "megjegyzes"}));
    EXPECT_EQ(split_tokens("\fZPOF\t\tP1 \v"), (std::vector<std::string>{"", "ZPOF", "P1"}));
    TempDir dir;
    const ReadResult result =
        read_main_file(dir.write("k.inp", "   # comment\n#ZPOF P1 0 0 1 90\n").string());
    EXPECT_EQ(result.error, "");
}

}  // namespace
}  // namespace velora

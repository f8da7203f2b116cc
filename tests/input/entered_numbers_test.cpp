// Where a source line wrote its sound power and operating ratio: the token
// indexes the reader records, turned into the words of the line by the same
// spans the reader splits it with, so a tool changing those numbers in place
// hits exactly them.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "input/input_reader.hpp"
#include "support/read_input.hpp"

namespace velora {
namespace {

using testing::read_input_text;
using testing::repeat;

// One source line with the words expected at its recorded places. `ratio` is nullopt when no ratio
// token is recorded. `ratio_left_out` tells a ratio omitted from a form that has one apart from a
// form with no ratio field at all, such as the old-format line source.
struct EnteredCase {
    const char* what;
    std::string line;
    std::vector<std::string> levels;  // the words at level_tokens
    std::optional<std::string> ratio;
    bool ratio_left_out = false;
};

// Turns a recorded token index back into text through line_token_spans, the spans the reader
// splits with. An index past the last span yields a marker string instead of throwing, so a wrong
// index fails the comparison and names the index.
std::string word_of(std::string_view line, std::size_t token) {
    const std::vector<TokenSpan> spans = line_token_spans(line);
    if (token >= spans.size()) return "<nincs " + std::to_string(token) + ">";
    return std::string(line.substr(spans[token].start, spans[token].length));
}

TEST(EnteredNumbers, TokensAreTheLevelAndRatioWords) {
    const std::vector<std::string> ground = {
        "ZEPT E1 10 4 0 0 10 0 10 10 0 10",
        "ZFAL W1 0 20 10 20 3 0",
    };
    // The loop pairs cases with read.model.sources by position, so the order here must be the
    // order the sources are read in. The ground lines come first so the facade sources can stand
    // on E1.
    const std::vector<EnteredCase> cases = {
        {"point source", "ZPOF P1 20 0 1,5 90 80", {"90"}, "80"},
        {"ratio left out", "ZPOF P2 20 0 1 92,5", {"92,5"}, std::nullopt, true},
        {"indented, tabs, a spectrum and a comment after it",
         " \t ZPOF\tP3  20 5 1 OA 80 81 82 83 84 85 86 87 88   40,5  # jobb oldal",
         {"80", "81", "82", "83", "84", "85", "86", "87", "88"}, "40,5"},
        {"line source", "ZVOF R1 0 30 10 30 0,5 80 2 60", {"80"}, "60"},
        {"line source without ratio", "ZVOF R2 0 32 10 32 0,5 80.5 2", {"80.5"}, std::nullopt, true},
        {"old-format line source has no ratio field", "ZVOF R3 0 34 10 34 0,5 70 7,5 2", {"70"},
         std::nullopt, false},
        {"area source", "ZVFF A1 3 30 0 40 0 40 10 0 70 50", {"70"}, "50"},
        {"area source with element size", "ZVFF A2 3 50 0 60 0 60 10 0 71 0 2", {"71"}, "0"},
        {"area source without ratio", "ZVFF A3 3 70 0 80 0 80 10 0 72", {"72"}, std::nullopt, true},
        {"facade source: the reduction is no level", "ZFFF F1 E1 2 1 2 2,5 3 85 OZ" + repeat("30", 9) + " 70",
         {"85"}, "70"},
        {"facade spectrum", "ZFFF F2 E1 3 1 2 2,5 3 TA" + repeat("60", 31) + " 25 100",
         std::vector<std::string>(31, "60"), "100"},
    };
    // Lines end in "\r\n", so the split below and the line numbers in source.origin must agree on
    // Windows line endings.
    std::string text;
    for (const std::string& line : ground) text += line + "\r\n";
    for (const EnteredCase& entered : cases) text += entered.line + "\r\n";
    // The barrier's load is no entered source.
    text += "ZGFF W1 25 P1\r\nZVIP V1 50 50 4\r\n";

    const testing::ReadInput read = read_input_text(text);
    ASSERT_EQ(read.error, "");
    // The text is split in the same windows1250 form the line is compared in below, so the spans
    // index the same bytes and an accented character cannot shift the offsets.
    const std::vector<std::string> lines = split_input_text(testing::to_windows1250(text), "").lines;
    // Stops before indexing if a case produced no source, or if the barrier load (ZGFF) was
    // counted as one.
    ASSERT_EQ(read.model.sources.size(), cases.size());
    for (std::size_t c = 0; c < cases.size(); ++c) {
        const EnteredCase& expected = cases[c];
        const Source& source = read.model.sources[c];
        // origin.line counts from 1, hence the -1; at() throws instead of reading past the end.
        const std::string& line = lines.at(source.origin.line - 1);
        EXPECT_EQ(line, testing::to_windows1250(expected.line)) << expected.what;
        std::vector<std::string> levels;
        for (const std::uint16_t token : source.entered_numbers.level_tokens) {
            levels.push_back(word_of(line, token));
        }
        EXPECT_EQ(levels, expected.levels) << expected.what;
        std::optional<std::string> ratio;
        // Only a recorded ratio token becomes a word; with no ratio token the value stays nullopt.
        if (source.entered_numbers.ratio_token) ratio = word_of(line, *source.entered_numbers.ratio_token);
        EXPECT_EQ(ratio, expected.ratio) << expected.what;
        EXPECT_EQ(source.entered_numbers.ratio_left_out, expected.ratio_left_out) << expected.what;
    }
}

// An area of more corners than 16-bit indexes reach records no places at
// all rather than wrapped ones.
TEST(EnteredNumbers, LineBeyondTheIndexesRecordsNothing) {
    // Each corner adds two tokens, so the level lands at token 66004 (3 head tokens, 66000
    // coordinates, then "0"). That is past the 65535 a std::uint16_t index holds.
    constexpr int corners = 33000;
    std::string line = "ZVFF A1 " + std::to_string(corners);
    for (int i = 0; i < corners; ++i) line += " " + std::to_string(i) + " " + std::to_string(i % 2);
    line += " 0 70 50\nZVIP V1 50 50 4\n";
    const testing::ReadInput read = read_input_text(line);
    ASSERT_EQ(read.error, "");
    ASSERT_EQ(read.model.sources.size(), 1u);
    const Source::EnteredNumbers& numbers = read.model.sources[0].entered_numbers;
    EXPECT_TRUE(numbers.level_tokens.empty());
    EXPECT_FALSE(numbers.ratio_token.has_value());
}

// Leading blanks, the double space and the tab between tokens are all skipped. "20" starts at 11:
// space 0, tab 1, ZPOF 2–5, two spaces 6–7, P1 8–9, tab 10. The trailing space is left out, so its
// length is 2.
TEST(EnteredNumbers, SpansSkipTheTrimmedEdges) {
    const std::string line = " \tZPOF  P1\t20 ";
    const std::vector<TokenSpan> spans = line_token_spans(line);
    ASSERT_EQ(spans.size(), 3u);
    EXPECT_EQ(line.substr(spans[0].start, spans[0].length), "ZPOF");
    EXPECT_EQ(line.substr(spans[1].start, spans[1].length), "P1");
    EXPECT_EQ(spans[2].start, 11u);
    EXPECT_EQ(spans[2].length, 2u);
    EXPECT_TRUE(line_token_spans(" \t ").empty());
}

}  // namespace
}  // namespace velora

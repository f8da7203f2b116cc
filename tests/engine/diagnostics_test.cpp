/*
 * Checks small engine pieces one at a time: how input text is decoded to the output code page and
 * where its first unmappable character sits, the warning that names that character, the default
 * and "--cpu=" worker counts, how one command-line word fills RunOptions, and how a failed
 * VELORA_CHECK ends the process. Each test builds its own input and RunOptions, so no state
 * carries from one test to the next. The row-range error text checked here is the same one the
 * command-line test expects to see inside the STOP line.
 */
#include <gtest/gtest.h>

#include <optional>

#include "common/windows1250.hpp"
#include "diagnostics/check.hpp"
#include "diagnostics/vl_error.hpp"
#include "input/input_encoding.hpp"
#include "program/command_line.hpp"

namespace velora {
namespace {

using namespace literals;

TEST(CodePage, FirstUnmappableCharacterAndItsLine) {
    // Line ends of all three kinds come before it: the line is counted as
    // the reader splits lines.
    const DecodedInput decoded = decode_input("a\r\nb\rc\n\xE2\x86\x92 \xE2\x87\x90");
    EXPECT_EQ(decoded.text, "a\r\nb\rc\n? ?");
    EXPECT_EQ(decoded.first_unmappable, U'\u2192');
    EXPECT_EQ(decoded.first_unmappable_line, 4u);
    // With nothing unmappable the reported character is 0.
    EXPECT_EQ(decode_input("ok").first_unmappable, 0u);
    EXPECT_EQ(unmappable_warning("a.inp", U'\u2192'),
              std::string("FIGYELEM: a(z) \"a.inp\" U+2192 karaktere nem ábrázolható a kimenet "
                          "kódlapján, a helyére \"?\" kerül. További ilyen karakterre már nem "
                          "figyelmeztetek."_w));
}

TEST(RunOptions, DefaultWorkerCount) {
    // The shown pairs fit "hardware count minus two, but at least one": 8 gives 6, 10 gives 8, and
    // 0, 1 or 2 all give 1.
    EXPECT_EQ(default_worker_count(0), 1u);
    EXPECT_EQ(default_worker_count(1), 1u);
    EXPECT_EQ(default_worker_count(2), 1u);
    EXPECT_EQ(default_worker_count(8), 6u);
    EXPECT_EQ(default_worker_count(10), 8u);
}

// "--cpu=N" as every program reads it.
TEST(RunOptions, CpuWorkerCount) {
    struct Case {
        std::string text;
        unsigned hardware;
        std::optional<unsigned> workers;
    };
    // Values above the hardware count, including negative ones down to -2147483648, come back as
    // the hardware count, and 0 or hardware 0 gives 0; a leading "+" is allowed, but empty text,
    // spaces, letters, exponents, decimal commas and numbers too large for an int give no value.
    const std::vector<Case> cases = {
        {"3", 8, 3},   {"8", 8, 8},        {"9", 8, 8},     {"999", 8, 8},  {"-1", 8, 8},
        {"-2147483648", 8, 8},             {"+2", 8, 2},    {"0", 8, 0},    {"4", 0, 0},
        {"", 8, std::nullopt},             {"abc", 8, std::nullopt},        {"4x", 8, std::nullopt},
        {" 4", 8, std::nullopt},           {"1e3", 8, std::nullopt},        {"2,0", 8, std::nullopt},
        {"99999999999", 8, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cpu_worker_count(c.text, c.hardware), c.workers) << c.text << " on " << c.hardware;
    }
}

TEST(RunOptions, OptionWords) {
    struct Case {
        std::string word;
        unsigned workers;
        bool row_range;
        int first, last, progress;
    };
    // A row range turns the run quiet, forces one worker over the preset 6 and sets progress_rows
    // from its length (11 or 1 rows give 5, 201 rows give 20); "--cpu=" words leave progress_rows
    // at 40.
    const std::vector<Case> cases = {
        {"--cpu=999", 8, false, 0, 0, 40}, {"--cpu=-1", 8, false, 0, 0, 40},
        {"--cpu=3", 3, false, 0, 0, 40},   {"--cpu=0", 0, false, 0, 0, 40},
        {"10-20", 1, true, 10, 20, 5},     {"7", 1, true, 7, 7, 5},
        {"0-200", 1, true, 0, 200, 20},    {"+3-+4", 1, true, 3, 4, 5},
    };
    for (const Case& c : cases) {
        RunOptions options;
        // Preset to a value no word produces, so each case shows whether the word overwrote it.
        options.worker_count = 6;
        apply_option_word(options, c.word, 8);
        EXPECT_EQ(options.worker_count, c.workers) << c.word;
        EXPECT_EQ(options.row_range_given, c.row_range) << c.word;
        EXPECT_EQ(options.quiet(), c.row_range) << c.word;
        EXPECT_EQ(options.row_first, c.first) << c.word;
        EXPECT_EQ(options.row_last, c.last) << c.word;
        EXPECT_EQ(options.progress_rows, c.progress) << c.word;
    }
    // The last three words are switches applied one after another to the same RunOptions.
    RunOptions options;
    apply_option_word(options, "--debug0", 8);
    EXPECT_TRUE(options.debug_detail);
    apply_option_word(options, "teszt", 8);
    EXPECT_TRUE(options.test_run);
    apply_option_word(options, "alapkiir", 8);
    EXPECT_TRUE(options.basic_print);
}

TEST(RunOptions, RejectsAnythingButSignAndDigits) {
    // Every word here must throw and leave row_range_given false; "-3" fails as a range with no
    // first bound.
    for (const char* word : {"--cpu=abc", "--cpu=", "--cpu=4x", "0-5/../x", "1-", "-3", "a-b",
                             "1--2", " 1", "1e3"}) {
        RunOptions options;
        EXPECT_ANY_THROW(apply_option_word(options, word, 8)) << word;
        EXPECT_FALSE(options.row_range_given) << word;
    }
    RunOptions options;
    try {
        // A reversed range throws VLError, whose text is the one the run prints in its STOP line.
        apply_option_word(options, "20-10", 8);
        FAIL();
    } catch (const VLError& error) {
        EXPECT_EQ(error.what(), std::string("rosszul megadott sorszám határok!"_w));
    }
}

TEST(CheckDeathTest, AFailedCheckNamesItselfAndWhereAndAborts) {
    // The "threadsafe" death-test style runs the child as a fresh start of the test binary rather
    // than a fork of the current process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const int corners = 0;
    // The pattern requires the message to carry the checked expression text and the source file
    // and line in parentheses.
    EXPECT_DEATH(VELORA_CHECK(corners > 0),
                 "PROGRAMHIBA, nem teljes.*: corners > 0 \\(.*diagnostics_test\\.cpp:[0-9]+\\)");
    VELORA_CHECK(corners == 0);  // a check that holds does nothing
}

}  // namespace
}  // namespace velora

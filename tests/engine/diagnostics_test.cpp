#include <gtest/gtest.h>

#include "code_page.hpp"
#include "number_text.hpp"
#include "paths.hpp"
#include "run_options.hpp"
#include "vl_error.hpp"
#include "windows1250.hpp"

namespace velora {
namespace {

using namespace literals;

TEST(FormatBound, WholeValuesHaveNoDecimalPoint) {
    const std::vector<std::pair<double, std::string>> cases = {
        {194, "194"},   {0, "0"},         {0.5, "0.5"},      {10000, "10000"},
        {-3, "-3"},     {-0.25, "-0.25"}, {1e20, "1e+20"},
        {1234567.5, "1.23457e+06"},       {1e300, "1e+300"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(format_bound(value), text) << value;
}

TEST(CodePage, ConvertsUtf8AndKeepsWindows1250) {
    struct Case {
        std::string input;
        std::string expected;
        char32_t unmappable;
    };
    const std::vector<Case> cases = {
        {"\xEF\xBB\xBF" "\xC5\x91", "\xF5", 0},       // ő with a byte-order mark
        {"\xE2\x82\xAC", "\x80", 0},                  // € without a mark
        {"a\xE2\x86\x92" "b\xE2\x87\x90", "a?b?", 0x2192},  // arrows: first one reported
        {"\xF5", "\xF5", 0},                          // Windows-1250 ő alone is no UTF-8
        {"x\xC3\xA1\xF5", "x\xC3\xA1\xF5", 0},        // mixed: not valid, kept as it is
        {"", "", 0},
        {"\xEF\xBB\xBF", "", 0},
        {"\xEF\xBB\xBF" "a\xC0\x80" "b", "a??b", 0},  // overlong after a mark: one '?' a byte
        {"\xED\xA0\x80", "\xED\xA0\x80", 0},          // a surrogate is not UTF-8
    };
    for (const Case& c : cases) {
        const CodePageConversion converted = convert_to_windows1250(c.input);
        EXPECT_EQ(converted.text, c.expected);
        EXPECT_EQ(converted.first_unmappable, c.unmappable);
    }
}

TEST(CodePage, WarnsOncePerProcess) {
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(to_output_code_page("\xE2\x86\x92", "a.inp"), "?");
    EXPECT_EQ(to_output_code_page("\xE2\x87\x90", "b.inp"), "?");
    const std::string printed = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed,
              std::string("FIGYELEM: a(z) \"a.inp\" U+2192 karaktere nem ábrázolható a kimenet "
                          "kódlapján, a helyére \"?\" kerül. További ilyen karakterre már nem "
                          "figyelmeztetek.\n"_w));
}

TEST(PathWithExt, DerivedNamesNeverHitTheInput) {
    const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
        {"site.inp", ".dat", "site.dat"},
        {"projekt/site.inp", ".bckd", "projekt/site.bckd"},
        {"site", ".vdat", "site.vdat"},
        {"dir.v2/site", ".csv", "dir.v2/site.csv"},
        {"C:\\proj.x\\site", ".mxc", "C:\\proj.x\\site.mxc"},
        {"a.b/c.d.inp", ".dat", "a.b/c.d.dat"},
        {"site.dat", ".dat", "site.dat.dat"},
        {"SITE.DAT", ".dat", "SITE.DAT.dat"},
    };
    for (const auto& [input, extension, expected] : cases) {
        EXPECT_EQ(path_with_ext(input, extension), expected) << input;
        EXPECT_NE(path_with_ext(input, extension), input);
    }
}

TEST(RunOptions, DefaultWorkerCount) {
    EXPECT_EQ(default_worker_count(0), 1u);
    EXPECT_EQ(default_worker_count(1), 1u);
    EXPECT_EQ(default_worker_count(2), 1u);
    EXPECT_EQ(default_worker_count(8), 6u);
    EXPECT_EQ(default_worker_count(10), 8u);
}

TEST(RunOptions, OptionWords) {
    struct Case {
        std::string word;
        unsigned workers;
        bool row_range;
        int first, last, progress;
    };
    const std::vector<Case> cases = {
        {"--cpu=999", 8, false, 0, 0, 40}, {"--cpu=-1", 8, false, 0, 0, 40},
        {"--cpu=3", 3, false, 0, 0, 40},   {"--cpu=0", 0, false, 0, 0, 40},
        {"10-20", 1, true, 10, 20, 5},     {"7", 1, true, 7, 7, 5},
        {"0-200", 1, true, 0, 200, 20},    {"+3-+4", 1, true, 3, 4, 5},
    };
    for (const Case& c : cases) {
        RunOptions options;
        options.worker_count = 6;
        apply_option_word(options, c.word, 8);
        EXPECT_EQ(options.worker_count, c.workers) << c.word;
        EXPECT_EQ(options.row_range_given, c.row_range) << c.word;
        EXPECT_EQ(options.quiet(), c.row_range) << c.word;
        EXPECT_EQ(options.row_first, c.first) << c.word;
        EXPECT_EQ(options.row_last, c.last) << c.word;
        EXPECT_EQ(options.progress_rows, c.progress) << c.word;
    }
    RunOptions options;
    apply_option_word(options, "--debug0", 8);
    EXPECT_TRUE(options.debug_detail);
    apply_option_word(options, "teszt", 8);
    EXPECT_TRUE(options.test_run);
    apply_option_word(options, "alapkiir", 8);
    EXPECT_TRUE(options.basic_print);
}

TEST(RunOptions, RejectsAnythingButSignAndDigits) {
    for (const char* word : {"--cpu=abc", "--cpu=", "--cpu=4x", "0-5/../x", "1-", "-3", "a-b",
                             "1--2", " 1", "1e3"}) {
        RunOptions options;
        EXPECT_ANY_THROW(apply_option_word(options, word, 8)) << word;
        EXPECT_FALSE(options.row_range_given) << word;
    }
    RunOptions options;
    try {
        apply_option_word(options, "20-10", 8);
        FAIL();
    } catch (const VLError& error) {
        EXPECT_EQ(error.what(), std::string("rosszul megadott sorszám határok!"_w));
    }
}

}  // namespace
}  // namespace velora

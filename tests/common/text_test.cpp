#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "common/console_text.hpp"
#include "common/file_names.hpp"
#include "common/number_text.hpp"
#include "common/text_encoding.hpp"
#include "common/text_lines.hpp"
#include "common/windows1250.hpp"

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

TEST(CodePage, BrokenBytesAfterAMarkCanBeKept) {
    const CodePageConversion converted =
        convert_to_windows1250("\xEF\xBB\xBF" "a\xC0\x80" "\xC5\x91", BrokenUtf8::kept);
    EXPECT_EQ(converted.text, "a\xC0\x80\xF5");
}

TEST(CodePage, EveryAssignedByteGoesToUtf8AndBack) {
    std::string all_bytes;
    for (int byte = 1; byte < 256; ++byte) {
        if (byte >= 0x80 && windows1250_upper_half[byte - 0x80] == 0) continue;
        all_bytes.push_back(static_cast<char>(byte));
    }
    const std::string utf8 = windows1250_to_utf8(all_bytes);
    EXPECT_TRUE(is_valid_utf8(utf8));
    EXPECT_EQ(convert_to_windows1250(utf8).text, all_bytes);
    EXPECT_EQ(windows1250_to_utf8("\x81"), "\xEF\xBF\xBD");  // unassigned: U+FFFD
    EXPECT_EQ(windows1250_to_utf8("Hiányzó"_w), "Hiányzó");
}

TEST(TextLines, EveryLineEndCountsOnce) {
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"a\n\nb\r\n", {"a", "", "b"}},
        {"\r\r\n\n", {"", "", ""}},
        {"a\n\r", {"a", ""}},
    };
    for (const auto& [text, lines] : cases) EXPECT_EQ(split_lines(text), lines) << text;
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

TEST(FileNames, PartsAndCaseOfNames) {
    EXPECT_EQ(file_name_part("C:\\proj\\site.inp"), "site.inp");
    EXPECT_EQ(directory_part("a/b\\c.inp"), "a/b\\");
    EXPECT_EQ(path_stem("dir.v2/site.inp"), "dir.v2/site");
    EXPECT_EQ(path_stem("dir.v2/site"), "dir.v2/site");
    EXPECT_TRUE(equal_ignoring_case("Site.INP", "site.inp"));
    // Only ASCII letters fold: the code page's accented letters stay apart.
    EXPECT_FALSE(equal_ignoring_case("\xC1", "\xE1"));
    EXPECT_TRUE(ends_with_ignoring_case("a-FORRASOK.DXF", "-forrasok.dxf"));
    EXPECT_FALSE(ends_with_ignoring_case("dxf", "-forrasok.dxf"));
}

TEST(ConsoleText, Utf8OnlyForUtf8Locales) {
    for (const char* name : {"hu_HU.UTF-8", "C.utf8", "en_US.UTF-8@euro", "hu_HU.utf-8"}) {
        EXPECT_TRUE(locale_names_utf8(name)) << name;
    }
    for (const char* name : {"", "C", "POSIX", "hu_HU.ISO-8859-2", "hu_HU", "utf8"}) {
        EXPECT_FALSE(locale_names_utf8(name)) << name;
    }
}

TEST(ConsoleText, ConvertingBufferPassesEveryByteOnAtOnce) {
    std::ostringstream terminal;
    Utf8ConsoleBuffer converter(terminal.rdbuf());
    std::ostream out(&converter);
    out << "Források száma: "_w << 3;
    out.put('\xF5');
    EXPECT_EQ(terminal.str(), "Források száma: 3ő");
}

}  // namespace
}  // namespace velora

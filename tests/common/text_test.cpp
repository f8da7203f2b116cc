/*
 * Checks small text helpers: formatting a bound, converting between UTF-8 and Windows-1250,
 * splitting lines, deriving result paths, splitting file names and folding their case, and writing
 * to the console. The _w literal turns this source's UTF-8 text into Windows-1250 bytes, which is
 * why "Hiányzó"_w converts back to the plain UTF-8 spelling.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "common/console_text.hpp"
#include "common/file_names.hpp"
#include "common/result_names.hpp"
#include "common/number_text.hpp"
#include "common/text_encoding.hpp"
#include "common/text_lines.hpp"
#include "common/windows1250.hpp"

namespace velora {
namespace {

using namespace literals;

TEST(FormatBound, WholeValuesHaveNoDecimalPoint) {
    // The expected texts match printf's %g: six significant digits, so 1234567.5 becomes
    // 1.23457e+06 and whole values lose the point.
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
    // A leading byte-order mark is dropped. Valid UTF-8 is converted, with unmappable characters
    // turned into '?' and the first one reported. Input that is not valid UTF-8 and has no mark is
    // returned untouched.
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
    // With BrokenUtf8::kept, the overlong bytes stay as they are, while the valid sequence after
    // them is still converted.
    const CodePageConversion converted =
        convert_to_windows1250("\xEF\xBB\xBF" "a\xC0\x80" "\xC5\x91", BrokenUtf8::kept);
    EXPECT_EQ(converted.text, "a\xC0\x80\xF5");
}

TEST(CodePage, EveryAssignedByteGoesToUtf8AndBack) {
    std::string all_bytes;
    // Byte 0 and the upper-half bytes whose table entry is zero are left out, since only assigned
    // bytes can round-trip.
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
    // CR LF is one line end, and a lone CR or LF is one each. A final line end adds no empty line,
    // so "\r\r\n\n" gives three empty lines and "a\n\r" gives two lines.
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

TEST(ResultPath, DerivedNamesNeverHitTheInput) {
    struct Case {
        std::string input;
        std::string_view suffix;
        std::string qualifier;
        std::string expected;
    };
    // A final .inp is replaced, dots in folders are ignored, and a name already ending in .dat
    // keeps it and gains another. The qualifier goes between the stem and the suffix.
    const std::vector<Case> cases = {
        {"site.inp", result_suffix::grid_levels, "", "site.dat"},
        {"projekt/site.inp", result_suffix::backup_data, "", "projekt/site.bckd"},
        {"site", result_suffix::observation_levels, "", "site.vdat"},
        {"dir.v2/site", result_suffix::detail_table, "", "dir.v2/site.csv"},
        {"C:\\proj.x\\site", result_suffix::grid_extents, "", "C:\\proj.x\\site.mxc"},
        {"a.b/c.d.inp", result_suffix::grid_levels, "", "a.b/c.d.dat"},
        {"site.dat", result_suffix::grid_levels, "", "site.dat.dat"},
        {"SITE.DAT", result_suffix::grid_levels, "", "SITE.DAT.dat"},
        {"site.inp", result_suffix::grid_levels, row_band_qualifier("10-20"), "site_10-20.dat"},
        {"site.inp", result_suffix::grid_levels, "-4", "site-4.dat"},
        {"site.inp", result_suffix::grid_extents, std::string(result_qualifier::night),
         "site-ejjel.mxc"},
        {"site.inp", result_suffix::sources_drawing, "", "site-forrasok.dxf"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(path_with_ext(c.input, c.suffix, c.qualifier), c.expected) << c.input;
    }
    // Whatever a user calls the input, with any reserved suffix and
    // qualifier, the result lands beside it.
    for (std::string_view suffix : reserved_suffixes) {
        for (std::string_view qualifier : reserved_qualifiers) {
            // Inputs are named as if they were results already, with a reserved suffix and even a
            // qualifier, to show that the derived path still differs from them.
            for (const std::string& input :
                 {"a" + std::string(suffix), "A" + std::string(qualifier) + std::string(suffix)}) {
                EXPECT_FALSE(equal_ignoring_case(path_with_ext(input, suffix, qualifier), input))
                    << input;
                EXPECT_FALSE(equal_ignoring_case(path_with_ext(input, suffix), input)) << input;
            }
        }
    }
}

TEST(FileNames, PartsAndCaseOfNames) {
    EXPECT_EQ(file_name_part("C:\\proj\\site.inp"), "site.inp");
    // Both '/' and '\' count as separators, and the directory part keeps its trailing one.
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
    // The names that count have a UTF-8 codeset after the dot, in either case, with or without the
    // hyphen, and possibly before an @ modifier; "utf8" with no dot does not count.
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
    // terminal is read without flushing out, so the buffer must convert and forward each byte as
    // it arrives, even a single put.
    EXPECT_EQ(terminal.str(), "Források száma: 3ő");
}

}  // namespace
}  // namespace velora

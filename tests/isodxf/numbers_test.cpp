// Numbers read from tokens, number texts of the drawings, and layer names.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "contour_drawing.hpp"
#include "numbers.hpp"

namespace isodxf {
namespace {

struct TokenCase {
    std::string token;
    double value;
};

// number_of reads the leading number with either ',' or '.' as the decimal sign and ignores what
// follows: "7abc" gives 7 and "1,5,7" gives 1.5. An unreadable token or one out of range, such as
// "1e999", gives 0.
TEST(IsodxfNumbers, TokensReadTheirLeadingNumberWithEitherDecimalSign) {
    const std::vector<TokenCase> cases = {
        {"95", 95},          {"0,5", 0.5},  {"12.5", 12.5},      {"545200,25", 545200.25},
        {"-3,5", -3.5},      {"7abc", 7},   {"abc", 0},          {"TA", 0},
        {"1e999", 0},        {"", 0},       {"1,5,7", 1.5},      {"80,5", 80.5},
    };
    for (const TokenCase& c : cases) EXPECT_DOUBLE_EQ(number_of(c.token), c.value) << c.token;
}

// Despite the test's name, fractions such as "47.5" are accepted. Any trailing text, an inner
// space, nan, inf or an empty token gives an empty optional.
TEST(IsodxfNumbers, LevelsMustBeWholeNumbers) {
    const std::vector<std::pair<std::string, std::optional<double>>> cases = {
        {"45", 45.0},  {"47.5", 47.5},       {"47,5", 47.5},       {"-5", -5.0},
        {"abc", {}},   {"45dB", {}},         {"", {}},             {"nan", {}},
        {"inf", {}},   {"4 5", {}},
    };
    for (const auto& [token, expected] : cases) {
        EXPECT_EQ(whole_number_of(token), expected) << token;
    }
}

TEST(IsodxfNumbers, CornerCountsAreLeadingIntegers) {
    EXPECT_EQ(integer_of("4"), 4);
    // The count stops at the comma, so "4,0" reads as 4.
    EXPECT_EQ(integer_of("4,0"), 4);
    EXPECT_EQ(integer_of("x"), 0);
    EXPECT_EQ(integer_of("-2"), -2);
}

struct TextCase {
    double value;
    std::string real;
    std::string level;
};

// real_text keeps up to eight significant digits and level_text six, and both drop trailing zeros.
// For example, 545287.76856 gives "545287.77" and "545288".
TEST(IsodxfNumbers, RealsHaveEightAndLevelsSixSignificantDigits) {
    const std::vector<TextCase> cases = {
        {545200, "545200", "545200"},
        {545287.76856, "545287.77", "545288"},
        {262150.456, "262150.46", "262150"},
        {0.5, "0.5", "0.5"},
        {47.5, "47.5", "47.5"},
        {45, "45", "45"},
        {187.768559, "187.76856", "187.769"},
        {-12.25, "-12.25", "-12.25"},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(real_text(c.value), c.real) << c.real;
        EXPECT_EQ(level_text(c.value), c.level) << c.level;
    }
}

TEST(IsodxfNumbers, LayerNamesJoinLevelAndUnitWithoutTheFirstDot) {
    EXPECT_EQ(layer_name(45, "dB"), "45_dB");
    EXPECT_EQ(layer_name(47.5, "dB"), "47_5_dB");
    EXPECT_EQ(layer_name(45, "ug_per_m3"), "45_ug_per_m3");
    // Only the first dot of the joined text becomes "_". With 45 that dot is in the unit, giving
    // "45_m_e.". With 52.25 it is the level's own dot, so the unit keeps its dots: "52_25_m.e.".
    EXPECT_EQ(layer_name(45, "m.e."), "45_m_e.");
    EXPECT_EQ(layer_name(52.25, "m.e."), "52_25_m.e.");
}

}  // namespace
}  // namespace isodxf

// The field readers' conversions, ranges and exact messages.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <sstream>

#include "common/windows1250.hpp"
#include "diagnostics/vl_error.hpp"
#include "input/field_reader.hpp"
#include "input/input_reader.hpp"
#include "input/level_reader.hpp"
#include "input/number_parsing.hpp"
#include "support/read_input.hpp"

namespace velora {
namespace {

using namespace literals;
using testing::repeat;

// Every expected message embeds this phrase after the field name. It is built from a _w literal so
// it compares byte for byte with the readers' windows1250 messages.
const std::string context = std::string(" a(z) P1 azonosítójú pontforrásnál"_w);

// Passes a null echo stream, so reads print nothing.
FieldReader reader_of(std::string_view line) { return FieldReader(split_tokens(line), context, nullptr); }

// The message a reader throws, or "" when it does not throw.
std::string message_of(const std::function<void()>& action) {
    // Only VLError is caught; any other exception escapes and fails the test.
    try {
        action();
    } catch (const VLError& error) {
        return error.what();
    }
    return "";
}

// Rebuilds the reader's message for an absent field: name, context, then the fixed ending.
std::string missing(std::string_view name) {
    return "Hiányzó "_w.data() + std::string(name) + context + ", kérem javítsa!"_w.data();
}
// Rebuilds the message for an unusable token: name, context, the token in parentheses, an optional
// ", detail", then the same ending as `missing`.
std::string bad(std::string_view name, std::string_view token, std::string_view detail = {}) {
    std::string text = "Hibás "_w.data() + std::string(name) + context + " (" + std::string(token) + ")";
    if (!detail.empty()) text += ", " + std::string(detail);
    return text + ", kérem javítsa!"_w.data();
}

// Comma or point both work as the decimal separator, and an exponent, a leading sign or a trailing
// point are accepted. A second separator, trailing letters, hex, inf/nan, overflow past a double
// (1e400), empty text, a lone sign or exponent, and leading whitespace all give nullopt.
TEST(NumberParsing, Decimals) {
    const std::vector<std::pair<std::string, std::optional<double>>> cases = {
        {"12,5", 12.5}, {"12.5", 12.5}, {"1e3", 1000.0}, {"+3", 3.0}, {"3.", 3.0},
        {"-0,25", -0.25}, {"1E-2", 0.01}, {"12,5,1", std::nullopt}, {"12a", std::nullopt},
        {"0x10", std::nullopt}, {"inf", std::nullopt}, {"nan", std::nullopt},
        {"1e400", std::nullopt}, {"-1e400", std::nullopt}, {"", std::nullopt},
        {"+", std::nullopt}, {"e", std::nullopt}, {" 1", std::nullopt},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(parse_decimal(text), expected) << text;
}

// Any point or exponent is rejected. Out-of-range values saturate to the int32 limits instead of
// failing: 99999999999 gives 2147483647, and -99999999999 gives the minimum.
TEST(NumberParsing, Integers) {
    const std::vector<std::pair<std::string, std::optional<std::int32_t>>> cases = {
        {"+3", 3}, {"-7", -7}, {"0", 0}, {"3.", std::nullopt}, {"3.0", std::nullopt},
        {"", std::nullopt}, {"-", std::nullopt}, {"1e3", std::nullopt},
        {"99999999999", 2147483647}, {"-99999999999", -2147483647 - 1},
        {"99999999999999999999999", 2147483647},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(parse_integer(text), expected) << text;
}

// A case with an empty expected message must not throw. The closed range 0..10 accepts 10 but
// rejects 12, and the open range (0, 0.5) rejects 0 itself. read_optional_number falls back to 100
// on an empty line but still range-checks a present token. number_from_text judges the text it is
// given, not the line's token: "" is missing though the line holds "-2", and "5a" is bad though
// the line holds "x".
TEST(FieldReader, MissingAndBadValues) {
    const std::string name = "relatív magasság"_w.data();
    struct Case {
        std::string line;
        std::function<void(FieldReader&)> read;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"", [&](FieldReader& r) { r.read_number(name); }, missing(name)},
        {"", [&](FieldReader& r) { r.read_text(name); }, missing(name)},
        {"", [&](FieldReader& r) { r.read_integer(name); }, missing(name)},
        {"1e400", [&](FieldReader& r) { r.read_number(name); }, bad(name, "1e400")},
        {"3.", [&](FieldReader& r) { r.read_integer(name); }, bad(name, "3.")},
        {"12", [&](FieldReader& r) { r.read_number_in(name, 0, 10, RangeKind::closed); },
         bad(name, "12", "a várt tartomány 0 és 10 között van"_w)},
        {"0", [&](FieldReader& r) { r.read_number_in(name, 0, 0.5, RangeKind::open); },
         bad(name, "0", "a várt érték nagyobb, mint 0 és kisebb, mint 0.5"_w)},
        {"10000", [&](FieldReader& r) { r.read_integer_in(name, 0, 10000, RangeKind::open); },
         bad(name, "10000", "a várt érték nagyobb, mint 0 és kisebb, mint 10000"_w)},
        {"101", [&](FieldReader& r) { r.read_optional_number(name, 100, 0, 100); },
         bad(name, "101", "a várt tartomány 0 és 100 között van"_w)},
        {"", [&](FieldReader& r) { EXPECT_EQ(r.read_optional_number(name, 100, 0, 100), 100); }, ""},
        {"10", [&](FieldReader& r) { EXPECT_EQ(r.read_number_in(name, 0, 10, RangeKind::closed), 10); }, ""},
        {"-2", [&](FieldReader& r) { EXPECT_EQ(r.number_from_text(name, ""), 0); }, missing(name)},
        {"x", [&](FieldReader& r) { r.number_from_text(name, "5a"); }, bad(name, "5a")},
    };
    for (const Case& c : cases) {
        FieldReader reader = reader_of(c.line);
        EXPECT_EQ(message_of([&] { c.read(reader); }), c.expected) << c.line;
    }
}

// The expected messages give X 400000–950000 and Y 30000–400000, plus a hint about swapped axes.
// For "240000 650000" the X check fires first, so Y is never reported.
TEST(FieldReader, PointsAndTheNationalGridCheck) {
    const std::string x = "X-koordináta"_w.data();
    const std::string y = "Y-koordináta"_w.data();
    const auto eov = [&](const std::string& name, const std::string& token, const char* lo,
                         const char* hi) {
        return "Hibás "_w.data() + name + context + " (" + token +
               "), az EOV tartományán kívül esik, a várt tartomány "_w.data() + lo + " és "_w.data() +
               hi + " m között van. Felcserélt tengelyekkel megadott koordináta? Kérem javítsa!"_w.data();
    };
    struct Case {
        std::string line;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"650000 240000", ""},
        {"650000,5 240000.25", ""},
        {"50 650000", ""},
        {"-150000 -150000", eov(x, "-150000", "400000", "950000")},
        {"240000 650000", eov(x, "240000", "400000", "950000")},
        {"650000 500000", eov(y, "500000", "30000", "400000")},
        {"650000", missing(y)},
        {"650000 a", bad(y, "a")},
    };
    for (const Case& c : cases) {
        FieldReader reader = reader_of(c.line);
        EXPECT_EQ(message_of([&] { reader.read_point(x, y); }), c.expected) << c.line;
    }
    // Comma and point decimals can mix within one point.
    FieldReader reader = reader_of("650000,5 240000.25");
    const Point point = reader.read_point(x, y);
    EXPECT_EQ(point.x, 650000.5);
    EXPECT_EQ(point.y, 240000.25);
    // point_text returns the two tokens as written, comma kept, not reformatted numbers.
    EXPECT_EQ(reader.point_text(), "650000,5 240000.25");
}

// The corner count must be a positive integer; "3.0" is rejected outright. A missing coordinate is
// named by its corner's ordinal. A count of 2147483647 fails at the 4th corner's X, the first
// value the line lacks. Strict mode rejects tokens left after the corners, lenient mode leaves
// them; a single corner is accepted.
TEST(FieldReader, Corners) {
    const std::string count = "sarokszám"_w.data();
    struct Case {
        std::string line;
        bool strict;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"0", false, bad(count, "0", "a várt érték 0-nál nagyobb"_w)},
        {"-2 1 1", false, bad(count, "-2", "a várt érték 0-nál nagyobb"_w)},
        {"3.0 1 1", false, bad(count, "3.0")},
        {"3 0 0 1 0 1", false, missing("3. sarokpont Y-koordinátája"_w)},
        {"2147483647 0 0 1 0 1 1", false, missing("4. sarokpont X-koordinátája"_w)},
        {"2 0 0 1 1 7", true, bad(count, "2", "a sarokpontok után még adat áll a soron"_w)},
        {"2 0 0 1 1 7", false, ""},
        {"1 5 5", true, ""},
    };
    for (const Case& c : cases) {
        FieldReader reader = reader_of(c.line);
        EXPECT_EQ(message_of([&] { reader.read_corners(c.strict); }), c.expected) << c.line;
    }
    // corners holds one more point than corner_count. The last one has x 0, as the first corner
    // (0,0) does.
    FieldReader reader = reader_of("3 0 0 10 0 10 5");
    const CornerRing ring = reader.read_corners(true);
    ASSERT_EQ(ring.corner_count, 3u);
    ASSERT_EQ(ring.corners.size(), 4u);
    EXPECT_EQ(ring.corners[3].x, 0.0);
    EXPECT_EQ(ring.corners[2].y, 5.0);
}

// echo_ok prints OK and then the tokens no read consumed, here "b, c". The second reader has no
// stream, and its echo_ok call must return without throwing.
TEST(FieldReader, EchoOkListsLeftovers) {
    std::ostringstream out;
    FieldReader reader(split_tokens("a b c"), context, &out);
    reader.read_token();
    reader.echo_ok();
    EXPECT_EQ(out.str(), "OK  (felesleges adatok: b, c)\n");
    FieldReader quiet(split_tokens("a"), context, nullptr);
    quiet.echo_ok();
}

// A single sound power lies in the open range (0, 194): 0 and 194 fail, 193.9 passes. A "TA"
// spectrum of 31 values is checked in the closed range instead, so 0 passes and 195 fails. "OA"
// needs 9 values, so 8 reports a missing level, and the prefix is case-sensitive ("ta" is a bad
// token). For reduction, -6 and -6.4 pass while -5.4 and -7 fail with the 0..100 message, and an
// "OZ" spectrum with 101 as its 9th value fails.
TEST(LevelReader, SingleValuesAndSpectra) {
    const std::string power = "hangteljesítményszint"_w.data();
    const std::string reduction = "hanggátlás"_w.data();
    struct Case {
        std::string line;
        LevelKind kind;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"", LevelKind::sound_power, missing(power)},
        {"abc", LevelKind::sound_power, bad(power, "abc")},
        {"194", LevelKind::sound_power, bad(power, "194", "a várt érték nagyobb, mint 0 és kisebb, mint 194"_w)},
        {"0", LevelKind::sound_power, bad(power, "0", "a várt érték nagyobb, mint 0 és kisebb, mint 194"_w)},
        {"193.9", LevelKind::sound_power, ""},
        {"TA" + repeat("194", 31), LevelKind::sound_power, ""},
        {"TA" + repeat("0", 31), LevelKind::sound_power, ""},
        {"TA" + repeat("195", 31), LevelKind::sound_power, bad(power, "195", "a várt tartomány 0 és 194 között van"_w)},
        {"OA" + repeat("80", 8), LevelKind::sound_power, missing(power)},
        {"ta" + repeat("80", 31), LevelKind::sound_power, bad(power, "ta")},
        {"-6", LevelKind::sound_reduction, ""},
        {"-6.4", LevelKind::sound_reduction, ""},
        {"-5.4", LevelKind::sound_reduction, bad(reduction, "-5.4", "a várt tartomány 0 és 100 között van"_w)},
        {"-7", LevelKind::sound_reduction, bad(reduction, "-7", "a várt tartomány 0 és 100 között van"_w)},
        {"100", LevelKind::sound_reduction, ""},
        {"OZ" + repeat("30", 8) + " 101", LevelKind::sound_reduction, bad(reduction, "101", "a várt tartomány 0 és 100 között van"_w)},
        {"OZ" + repeat("-6", 9), LevelKind::sound_reduction, ""},
    };
    for (const Case& c : cases) {
        FieldReader reader = reader_of(c.line);
        Source source;
        CalcSettings settings;
        EXPECT_EQ(message_of([&] { read_level_or_spectrum(reader, source, c.kind, settings); }),
                  c.expected)
            << c.line;
    }
}

// Nine 80 dB octaves expand to 31 bands with a total lw of 89.54, that is 80 + 10·log10(9). The
// reader returns the form prefix and leaves the following field unread.
TEST(LevelReader, SpectraSwitchBandModeAndStoreBands) {
    {
        FieldReader reader = reader_of("OA" + repeat("80", 9) + " 50");
        Source source;
        CalcSettings settings;
        EXPECT_EQ(read_level_or_spectrum(reader, source, LevelKind::sound_power, settings), "OA");
        EXPECT_TRUE(settings.band_mode);
        EXPECT_TRUE(source.has_bands);
        ASSERT_EQ(source.band_lw.size(), 31u);
        EXPECT_NEAR(source.band_lw[0], 75.23, 0.005);
        EXPECT_NEAR(source.band_lw[30], 72.22, 0.005);
        EXPECT_NEAR(source.lw, 89.54, 0.005);
        EXPECT_EQ(reader.read_token(), "50");  // the next field is untouched
    }
    {
        // A reduction spectrum sets band_mode but not has_bands, which only sound power bands set.
        // The single reduction is 30.
        FieldReader reader = reader_of("OZ" + repeat("30", 9));
        Source source;
        CalcSettings settings;
        read_level_or_spectrum(reader, source, LevelKind::sound_reduction, settings);
        EXPECT_TRUE(settings.band_mode);
        EXPECT_FALSE(source.has_bands);
        ASSERT_EQ(source.band_reduction.size(), 31u);
        for (double value : source.band_reduction) EXPECT_EQ(value, 30.0);
        EXPECT_EQ(source.reduction, 30.0);
    }
    {
        // A single level clears a has_bands left over from earlier and leaves band_mode off.
        FieldReader reader = reader_of("85,5");
        Source source;
        source.has_bands = true;
        CalcSettings settings;
        read_level_or_spectrum(reader, source, LevelKind::sound_power, settings);
        EXPECT_EQ(source.lw, 85.5);
        EXPECT_FALSE(source.has_bands);
        EXPECT_FALSE(settings.band_mode);
    }
}

}  // namespace
}  // namespace velora

/*
 * Reads numbers from input tokens through strtod and strtol after turning decimal commas into
 * points. Writes the numbers of the drawings through default_notation, with 8 significant digits
 * for coordinates and 6 for levels.
 */
#include "numbers.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "common/number_text.hpp"

namespace isodxf {
namespace {

std::string with_decimal_points(std::string_view token) {
    std::string text(token);
    std::replace(text.begin(), text.end(), ',', '.');
    return text;
}

}  // namespace

// strtod follows the C locale, which the converter never changes from "C",
// so the decimal sign is always '.'.
double number_of(std::string_view token) {
    const std::string text = with_decimal_points(token);
    const double value = std::strtod(text.c_str(), nullptr);
    // An infinite or NaN result, such as strtod's infinity for "1e999", becomes 0 and so never
    // reaches a drawing.
    return std::isfinite(value) ? value : 0.0;
}

long integer_of(std::string_view token) {
    const std::string text(token);
    // A value beyond the range of long comes back clamped by strtol to LONG_MAX or LONG_MIN.
    return std::strtol(text.c_str(), nullptr, 10);
}

std::optional<double> whole_number_of(std::string_view token) {
    const std::string text = with_decimal_points(token);
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // Any trailing byte gives nothing: "47.5dB" is refused here, while number_of would read it as
    // 47.5.
    if (end != text.c_str() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::string real_text(double value) { return velora::default_notation(value, 8); }

std::string level_text(double value) { return velora::default_notation(value, 6); }

}  // namespace isodxf

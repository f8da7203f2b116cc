#include "input/number_parsing.hpp"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>

namespace velora {

namespace {

// Whether a number text whose value is too far from 1 for a double is
// tiny rather than huge: the decimal exponent of its first significant
// digit is negative. Only asked of texts that parsed in full.
bool names_tiny_value(std::string_view text) {
    std::size_t at = 0;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    long long magnitude = 0;
    bool significant = false;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        if (significant) {
            ++magnitude;
        } else if (text[at] != '0') {
            significant = true;
        }
    }
    if (at < text.size() && text[at] == '.') {
        ++at;
        long long fraction_digits = 0;
        for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
            ++fraction_digits;
            if (!significant && text[at] != '0') {
                significant = true;
                magnitude = -fraction_digits;
            }
        }
    }
    long long exponent = 0;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        const bool negative = at < text.size() && text[at] == '-';
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
        // Saturates far beyond any exponent a double can hold.
        for (; at < text.size(); ++at) {
            if (exponent < 1'000'000'000) exponent = exponent * 10 + (text[at] - '0');
        }
        if (negative) exponent = -exponent;
    }
    return magnitude + exponent < 0;
}

}  // namespace

std::optional<double> parse_decimal(std::string_view text) {
    std::string normalised(text);
    for (char& c : normalised) {
        if (c == ',') c = '.';
        const bool allowed = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' ||
                             c == 'e' || c == 'E';
        if (!allowed) return std::nullopt;
    }
    // from_chars reads '.' whatever the process's locale (programs with a
    // user interface set the user's, where the decimal sign may be ','). It
    // takes no '+', which the input language has always allowed once.
    const char* first = normalised.data();
    const char* const last = first + normalised.size();
    if (last - first > 1 && first[0] == '+' && first[1] != '+' && first[1] != '-') ++first;
    if (first == last) return std::nullopt;
    double value = 0.0;
    const std::from_chars_result read = std::from_chars(first, last, value);
    if (read.ptr != last) return std::nullopt;
    if (read.ec == std::errc::result_out_of_range) {
        // A value too small for a double reads as zero of its sign, one too
        // large for it is refused, as it has always been.
        if (!names_tiny_value(std::string_view(first, static_cast<std::size_t>(last - first)))) {
            return std::nullopt;
        }
        return *first == '-' ? -0.0 : 0.0;
    }
    if (read.ec != std::errc() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<std::int32_t> parse_integer(std::string_view text) {
    std::size_t digits_from = (!text.empty() && (text[0] == '+' || text[0] == '-')) ? 1 : 0;
    if (text.size() == digits_from) return std::nullopt;
    for (std::size_t i = digits_from; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    }
    const std::string digits(text);
    errno = 0;
    // long is 64 bits on Linux and 32 on Windows: clamp to 32 bits on both.
    const long long value = std::strtoll(digits.c_str(), nullptr, 10);
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<std::int32_t>(value);
}

}  // namespace velora

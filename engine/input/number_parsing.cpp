#include "input/number_parsing.hpp"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

namespace velora {

std::optional<double> parse_decimal(std::string_view text) {
    std::string normalised(text);
    for (char& c : normalised) {
        if (c == ',') c = '.';
        const bool allowed = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' ||
                             c == 'e' || c == 'E';
        if (!allowed) return std::nullopt;
    }
    if (normalised.empty()) return std::nullopt;
    // The engine never changes the C locale, so strtod reads '.' here.
    const char* begin = normalised.c_str();
    char* end = nullptr;
    const double value = std::strtod(begin, &end);
    if (end != begin + normalised.size() || !std::isfinite(value)) return std::nullopt;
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

#include "common/number_text.hpp"

#include <cmath>
#include <cstdint>
#include <locale>
#include <sstream>

namespace velora {

std::string format_bound(double value) {
    // The integer test must not convert out-of-range values: that is
    // undefined behaviour, and such values are never whole 64-bit integers.
    constexpr double two_to_63 = 9223372036854775808.0;
    if (std::isfinite(value) && value >= -two_to_63 && value < two_to_63) {
        const auto whole = static_cast<std::int64_t>(value);
        if (static_cast<double>(whole) == value) return std::to_string(whole);
    }
    return default_notation(value, 6);
}

std::string default_notation(double value, int significant_digits) {
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text.precision(significant_digits);
    text << value;
    return text.str();
}

}  // namespace velora

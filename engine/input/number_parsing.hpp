// Number conversion rules of the input language. Nothing here throws.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace velora {

// Either ',' or '.' as decimal sign; only signs, digits, the decimal sign and
// an exponent letter may appear, the whole text must convert, and the value
// must be finite ("1e400" fails like "12a").
std::optional<double> parse_decimal(std::string_view text);

// An optional sign and base-10 digits, the whole text; values beyond the
// 32-bit range are clamped to its limits.
std::optional<std::int32_t> parse_integer(std::string_view text);

}  // namespace velora

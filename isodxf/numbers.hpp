// Numbers read from input tokens and number texts written into drawings.
// Nothing here throws except on allocation failure.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace isodxf {

// The C library's text-to-double conversion of the token's leading number,
// after every ',' became '.', so a decimal comma reads as the engine reads
// it. A token with no number, or one out of range, gives 0.
double number_of(std::string_view token);

// The leading decimal integer of the token; 0 when there is none.
long integer_of(std::string_view token);

// The token read as a whole (a decimal comma accepted), or nothing when any
// byte of it is not part of one finite number.
std::optional<double> whole_number_of(std::string_view token);

// Default notation with 8 significant digits and a decimal point: a
// national-grid coordinate of six integer digits keeps two decimals, a
// whole number shows none.
std::string real_text(double value);

// Default notation with 6 significant digits: 45 gives "45", 47.5 "47.5".
std::string level_text(double value);

}  // namespace isodxf

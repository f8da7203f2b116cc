// How numbers are written into message texts and drawings, always with the
// classic locale's '.' whatever the machine's locale. Nothing here throws
// except on allocation failure.
#pragma once

#include <string>

namespace velora {

// Whole values as plain integers (10000), others as a default-formatted
// classic-locale stream writes them (0.5): range bounds and row numbers.
std::string format_bound(double value);

// Default notation with `significant_digits` digits: 47.5 with 6 gives
// "47.5", 4000000.126 with 8 gives "4000000.1".
std::string default_notation(double value, int significant_digits);

}  // namespace velora

// How numbers are written into message texts. Nothing here throws.
#pragma once

#include <string>

namespace velora {

// Whole values as plain integers (10000), others as a default-formatted
// classic-locale stream writes them (0.5): range bounds and row numbers.
std::string format_bound(double value);

}  // namespace velora

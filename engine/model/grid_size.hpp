// Receptor counts of the grid, computed without overflow. Nothing throws.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace velora {

// round(extent / spacing + 1), halves away from zero. A tiny spacing gives a
// count far beyond any grid; it is held at 2^53 (still exact as a double)
// instead of overflowing, and the grid run refuses such grids before
// allocating.
inline std::uint64_t receptors_along(double extent_m, double spacing_m) {
    constexpr double largest_count = 9007199254740992.0;
    const double count = std::round(extent_m / spacing_m + 1.0);
    return static_cast<std::uint64_t>(std::clamp(count, 0.0, largest_count));
}

// columns × rows, held at the largest value instead of wrapping round.
inline std::uint64_t receptor_product(std::uint64_t columns, std::uint64_t rows) {
    if (columns != 0 && rows > std::numeric_limits<std::uint64_t>::max() / columns) {
        return std::numeric_limits<std::uint64_t>::max();
    }
    return columns * rows;
}

}  // namespace velora

/*
 * Plain numerics for the draft: coarse line indexes per axis, the test that sends a coarse cell to
 * exact computation, and bilinear filling of energies.
 */
#include "draft/refinement.hpp"

#include <algorithm>
#include <cmath>

namespace velora {

std::vector<std::uint64_t> coarse_lines(std::uint64_t count, std::uint64_t step) {
    std::vector<std::uint64_t> lines;
    if (count == 0) return lines;
    const std::uint64_t stride = std::max<std::uint64_t>(step, 1);
    for (std::uint64_t i = 0; i < count; i += stride) lines.push_back(i);
    // Count 10, step 4 gives 0, 4, 8, then 9; count 9 already ends at 8. Step 0 acts as 1.
    if (lines.back() != count - 1) lines.push_back(count - 1);
    return lines;
}

bool cell_needs_exact(const CellCorners& corners, double threshold_db,
                      bool holds_obstacle_or_source) {
    // An obstacle, a source or a missing corner level decides before the levels are compared.
    if (holds_obstacle_or_source) return true;
    for (const bool has : corners.has_level) {
        if (!has) return true;
    }
    const auto [lowest, highest] =
        std::minmax_element(corners.level_db.begin(), corners.level_db.end());
    // Strictly greater: a spread of exactly 0.5 dB at the default threshold is interpolated.
    return *highest - *lowest > threshold_db;
}

double interpolate_energy(const std::array<double, 4>& corner_energy, double across,
                          double down) {
    // std::lerp gives its ends exactly, so a receptor on the border of two
    // interpolated cells gets the same bits from either.
    const double top = std::lerp(corner_energy[0], corner_energy[1], across);
    // Corners 0 and 1 give the top edge, 2 and 3 the bottom.
    const double bottom = std::lerp(corner_energy[2], corner_energy[3], across);
    return std::lerp(top, bottom, down);
}

}  // namespace velora

// The draft map's refinement rule: which receptors of the grid are computed
// exactly at first (a coarse subgrid), which coarse cells must then be
// computed receptor by receptor, and how the others are filled in. Plain
// numerics on levels and energies; nothing here throws except on allocation
// failure.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace velora {

// The draft's defaults: every 4th receptor both ways, and cells whose corner
// levels differ by at most 0.5 dB interpolated. Four receptors keep a cell
// small against the distances over which a level changes by a decibel away
// from sources and obstacles (which force exact cells anyway). Between
// corners 1 dB apart the field can bend by more than the 0.2 dB a draft may
// miss by: on the error bench's built-up district 1 dB left 0.6 % of the
// receptors beyond 0.5 dB, 0.5 dB none, for under 1 % more pairs.
inline constexpr std::uint64_t default_draft_step = 4;
inline constexpr double default_draft_threshold_db = 0.5;

// The indexes of the coarse lines along an axis of `count` receptors: 0,
// step, 2·step, ... and always the last one (count - 1), so the last cell
// may be shorter than `step`. Empty for count 0.
std::vector<std::uint64_t> coarse_lines(std::uint64_t count, std::uint64_t step);

// A coarse cell's four corners: top-left, top-right, bottom-left,
// bottom-right. A corner without level is a covered receptor or one that
// received no sound (level 0 in the result file).
struct CellCorners {
    std::array<double, 4> level_db{};
    std::array<bool, 4> has_level{};
};

// Whether every receptor of the cell must be computed exactly: the corner
// levels differ by more than `threshold_db`, a corner has no level, or an
// obstacle or source lies in the cell (`holds_obstacle_or_source`).
bool cell_needs_exact(const CellCorners& corners, double threshold_db,
                      bool holds_obstacle_or_source);

// Bilinear interpolation of the four corner energies (same order as
// CellCorners) at fractions `across` (0 at the left, 1 at the right) and
// `down` (0 at the top, 1 at the bottom) of the cell.
//
// The draft interpolates energies, not decibels: energy is what the run sums
// over sources, so a receptor between two corners gets what each source's
// smooth share would give, and the band energies of a band-mode run stay
// consistent with the total. Within the 1 dB the rule allows between
// corners, energy and decibel interpolation differ by less than 0.03 dB.
double interpolate_energy(const std::array<double, 4>& corner_energy, double across,
                          double down);

}  // namespace velora

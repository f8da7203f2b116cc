// Directivity of point sources: the deviation Kir, in dB, that a source adds
// to every band depending on the compass bearing it radiates towards.
//
// directivity_table_of may throw std::bad_alloc; nothing else here throws,
// and directivity_at, which runs for every path, never allocates.
#pragma once

#include <cstddef>
#include <cstdint>

#include <span>
#include <vector>

namespace velora {

// One entered point of a directivity: a deviation at a whole degree.
struct DirectivityPair {
    std::int64_t degree = 0;  // absolute bearing index 0..359
    double deviation_db = 0.0;
};

inline constexpr std::size_t directivity_table_size = 360;  // one entry per whole degree

// The absolute degree index 0..359 of an entered pair: the relative direction
// turned by the source's orientation, cut to whole degrees downwards. Any
// finite direction and orientation give a valid index, however large; a
// non-finite one gives 0.
std::int64_t directivity_index(double relative_direction_deg, double orientation_deg) noexcept;

// x + t·(y - x) between two levels in dB, for t in [0, 1]. The ends are exact
// (t = 0 gives x, t = 1 gives y) and strictly between them an end at minus
// infinity gives minus infinity: a degree without radiation next to one with
// it must yield no energy, never NaN, which would spoil a receiver's sum.
double lerp_db(double x_db, double y_db, double t) noexcept;

// The 360 deviations of a directivity, one per whole degree: each pair sets
// its own degree; the degrees between one pair and the next (and from the
// last back to the first, round the circle) are interpolated linearly.
// Degrees no interpolation reaches stay at minus infinity (no radiation), so
// a single pair radiates at its own degree only.
std::vector<double> directivity_table_of(std::span<const DirectivityPair> pairs);

// Kir in dB towards `bearing_deg`, interpolated between the two whole degrees
// around it; 0 for a table that is not a full circle (no directivity).
// Bearings outside [0, 360) are first brought into it; a non-finite bearing
// gives 0.
double directivity_at(std::span<const double> table, double bearing_deg) noexcept;

}  // namespace velora

// The noise bands of the map: classes of `step_db` from `lowest_db` up to
// `highest_db`, with an open band below the lowest level and one from the
// highest upwards, so that every level belongs to exactly one band and the
// bands tile the map. Nothing here throws except on allocation failure.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velora {

struct BandLevels {
    double lowest_db = 30.0;
    double highest_db = 90.0;
    double step_db = 5.0;
};

// The workbench's contour boxes start at 30 and end at 90 dB; the bands of
// a noise map go in 5 dB steps.
inline constexpr BandLevels default_band_levels{};

struct NoiseBand {
    double lower_db = 0.0;           // included
    std::optional<double> upper_db;  // excluded; none for the open top band
    std::string label;               // UTF-8, "45–50 dB"
};

// "MIN:MAX:STEP", numbers with a decimal point or comma ("47,5:72,5:5").
// Nothing when the text is not that, the step is not positive, the lowest
// level is not below the highest, or it would make more than 200 bands.
std::optional<BandLevels> parse_band_levels(std::string_view text);

// From 0 dB (no level in the results is below it) up to the open top band.
std::vector<NoiseBand> noise_bands(const BandLevels& levels);

// The band a level belongs to, as an index into `noise_bands(levels)`.
std::size_t band_index(const BandLevels& levels, double level_db);

}  // namespace velora

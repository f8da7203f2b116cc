// Reading a sound power level or a sound reduction: one number, or a
// spectrum tag ("TA", "TZ", "OA", "OZ") followed by its band values.
// Throws VLError through the FieldReader's messages.
#pragma once

#include <string>

#include "input/field_reader.hpp"
#include "model/model.hpp"

namespace velora {

enum class LevelKind { sound_power, sound_reduction };

// The sound power levels the reader accepts, in dB: a single value lies
// strictly between 0 and 194, a band value of a spectrum may touch them.
struct LevelLimits {
    double lo_db = 0.0;
    double hi_db = 0.0;
    RangeKind range = RangeKind::closed;
};
LevelLimits sound_power_limits(bool band_value) noexcept;

// Whether the reader accepts `level_db` as a single value or a band value.
bool sound_power_accepted(double level_db, bool band_value) noexcept;

// Fills `lw`, `band_lw`, `has_bands` (sound power) or `reduction`,
// `band_reduction` (sound reduction) of `source`; a spectrum switches the
// whole run to band mode. Sound power values are marked as levels for
// geometry_hash; the spectrum tag and sound reductions are not, as they
// change the run's band mode or the facade itself. Returns the first token read, for later messages.
std::string read_level_or_spectrum(FieldReader& fields, Source& source, LevelKind kind,
                                   CalcSettings& settings);

}  // namespace velora

// How an entered level becomes 31 band levels.
//
// Nothing here throws. The field reader hands over only the four form tags,
// each with its own count of values; anything else is a failed check.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "acoustics/bands.hpp"

namespace velora {

// How many values follow a form tag: 31 after "TA" and "TZ" (third octaves,
// A-weighted or unweighted), 9 after "OA" and "OZ" (octaves 31.5 Hz to
// 8 kHz). 0 means the token is no tag (tags are exact upper case) and the
// field holds one plain number.
std::size_t spectrum_value_count(std::string_view form_tag) noexcept;

// The 31 band values of an entered spectrum. A sound power spectrum
// (`is_power`) comes out A-weighted whatever form it was entered in, and an
// octave's power is shared equally among the bands it covers; a sound
// reduction spectrum is never weighted and an octave value is copied into
// every band it covers.
Spectrum expand_spectrum(std::string_view form_tag, std::span<const double> values,
                         bool is_power);

// The single number stored beside an entered spectrum: for sound power the
// energetic sum of the values as entered (before weighting and sharing), for
// sound reduction the 500 Hz band of the expanded spectrum.
double entered_single_level_db(std::string_view form_tag, std::span<const double> values,
                               bool is_power);

// An A-weighted level spread over the bands with the shape of the A-weighting
// itself, so that the bands add up to `lwa_db` within 0.005 dB.
Spectrum spread_to_bands(double lwa_db) noexcept;

}  // namespace velora

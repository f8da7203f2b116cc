#include "acoustics/spectrum.hpp"

#include <cmath>

#include "diagnostics/check.hpp"

namespace velora {

namespace {

constexpr std::size_t third_octave_values = band_count;
constexpr std::size_t octave_values = 9;

struct SpectrumForm {
    bool octaves = false;
    bool unweighted = false;
};

// The field reader accepts only the four tags, each with its own count of
// values.
SpectrumForm form_of(std::string_view form_tag, std::size_t value_count) {
    VELORA_CHECK(spectrum_value_count(form_tag) != 0);
    VELORA_CHECK(value_count == spectrum_value_count(form_tag));
    return {form_tag[0] == 'O', form_tag[1] == 'Z'};
}

}  // namespace

std::size_t spectrum_value_count(std::string_view form_tag) noexcept {
    if (form_tag == "TA" || form_tag == "TZ") return third_octave_values;
    if (form_tag == "OA" || form_tag == "OZ") return octave_values;
    return 0;
}

Spectrum expand_spectrum(std::string_view form_tag, std::span<const double> values,
                         bool is_power) {
    const SpectrumForm form = form_of(form_tag, values.size());
    // Weighting turns unweighted power into the A-weighted levels every source
    // carries; sharing splits an octave's power among its thirds. Neither
    // makes sense for a sound reduction, which is a property of each band.
    const double weighting = form.unweighted && is_power ? 1.0 : 0.0;
    const double sharing = is_power ? 1.0 : 0.0;

    Spectrum bands{};
    if (!form.octaves) {
        for (std::size_t k = 0; k < band_count; ++k) {
            bands[k] = values[k] + weighting * a_weights[k];
        }
        return bands;
    }

    const double third_of_octave_db = 10.0 * std::log10(3.0);
    const double half_db = 10.0 * std::log10(2.0);
    const double sixth_of_octave_db = 10.0 * std::log10(6.0);

    // The lowest octave (31.5 Hz) also supplies the 20 Hz band, at the level
    // of its own thirds.
    bands[0] = values[0] - sharing * third_of_octave_db + weighting * a_weights[0];
    for (std::size_t octave = 0; octave < octave_values; ++octave) {
        for (std::size_t k = 3 * octave + 1; k <= 3 * octave + 3; ++k) {
            bands[k] = values[octave] - sharing * third_of_octave_db + weighting * a_weights[k];
        }
    }
    // The 8 kHz octave is shared among six bands, 6.3 kHz to 20 kHz.
    const double top = values[octave_values - 1];
    for (std::size_t k = 25; k <= 27; ++k) bands[k] -= sharing * half_db;
    for (std::size_t k = 28; k < band_count; ++k) {
        bands[k] = top - sharing * sixth_of_octave_db + weighting * a_weights[k];
    }
    return bands;
}

double entered_single_level_db(std::string_view form_tag, std::span<const double> values,
                               bool is_power) {
    if (!is_power) return expand_spectrum(form_tag, values, false)[band_index_500_hz];
    form_of(form_tag, values.size());
    double energy = 0.0;
    for (double level_db : values) energy += std::pow(10.0, level_db / 10.0);
    return 10.0 * std::log10(energy);
}

// 10·lg Σ 10^(a_weights[k]/10), rounded to two decimals: the level by which
// the A-weighted bands of a flat spectrum exceed each band at 1 kHz.
constexpr double a_weighting_sum_db = 11.94;

Spectrum spread_to_bands(double lwa_db) noexcept {
    Spectrum bands{};
    for (std::size_t k = 0; k < band_count; ++k) {
        bands[k] = lwa_db - a_weighting_sum_db + a_weights[k];
    }
    return bands;
}

}  // namespace velora

/*
 * Reads one sound power or sound reduction field into a Source. A plain number sets the single
 * value. A spectrum tag is followed by as many band values as spectrum_value_count gives; each is
 * checked, and together they are expanded to a full spectrum and summarised into the single value.
 * Power values are checked against sound_power_limits and marked. Reductions are checked against
 * 0..100 dB unless they round to the -6 dB marker.
 */
#include "input/level_reader.hpp"

#include <cmath>
#include <vector>

#include "acoustics/spectrum.hpp"
#include "common/windows1250.hpp"
#include "input/number_parsing.hpp"

namespace velora {
using namespace literals;

namespace {

constexpr double reduction_max_db = 100.0;
// A reduction of -6 dB is a marker, not a value: it is accepted as it is.
constexpr double reduction_marker_db = -6.0;

// std::round takes halves away from zero, so -5.6 and -6.4 count as the marker while -6.5 does
// not.
bool is_reduction_marker(double value_db) { return std::round(value_db) == reduction_marker_db; }

}  // namespace

LevelLimits sound_power_limits(bool band_value) noexcept {
    // So 194.0 is accepted as a band value but refused as a single value, and 0.0 likewise.
    return {0.0, 194.0, band_value ? RangeKind::closed : RangeKind::open};
}

bool sound_power_accepted(double level_db, bool band_value) noexcept {
    const LevelLimits limits = sound_power_limits(band_value);
    return in_range(level_db, limits.lo_db, limits.hi_db, limits.range);
}

std::string read_level_or_spectrum(FieldReader& fields, Source& source, LevelKind kind,
                                   CalcSettings& settings) {
    const bool is_power = kind == LevelKind::sound_power;
    const std::string_view name = is_power ? "hangteljesítményszint"_w : "hanggátlás"_w;

    const std::string first_token = fields.read_token();
    if (first_token.empty()) fields.fail_missing(name);

    // Zero means the token is no spectrum tag, so it is read as a single number.
    const std::size_t count = spectrum_value_count(first_token);
    if (count == 0) {
        const std::optional<double> value = parse_decimal(first_token);
        if (!value) fields.fail_bad(name, first_token);
        if (is_power) {
            source.lw = *value;
            source.has_bands = false;
            const LevelLimits limits = sound_power_limits(false);
            fields.check_range(name, *value, limits.lo_db, limits.hi_db, limits.range);
            fields.mark_level_or_ratio();
        } else {
            source.reduction = *value;
            if (!is_reduction_marker(*value)) {
                fields.check_range(name, *value, 0.0, reduction_max_db, RangeKind::closed);
            }
        }
        return first_token;
    }

    // Set before the band values are read and never cleared here, so a single spectrum line
    // switches the whole run.
    settings.band_mode = true;
    if (is_power) source.has_bands = true;
    std::vector<double> entered_db;
    entered_db.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double value = fields.read_number(name);
        if (is_power) {
            const LevelLimits limits = sound_power_limits(true);
            fields.check_range(name, value, limits.lo_db, limits.hi_db, limits.range);
            fields.mark_level_or_ratio();
        } else if (!is_reduction_marker(value)) {
            fields.check_range(name, value, 0.0, reduction_max_db, RangeKind::closed);
        }
        entered_db.push_back(value);
    }

    const Spectrum bands = expand_spectrum(first_token, entered_db, is_power);
    // The single value is recomputed from the entered bands and overwrites lw or reduction, so it
    // follows the bands just read.
    const double single_db = entered_single_level_db(first_token, entered_db, is_power);
    if (is_power) {
        source.band_lw.assign(bands.begin(), bands.end());
        source.lw = single_db;
    } else {
        source.band_reduction.assign(bands.begin(), bands.end());
        source.reduction = single_db;
    }
    return first_token;
}

}  // namespace velora

/*
 * Parses the band levels from the command line, builds the labelled band list and maps a level to
 * its band. Edges lie at lowest + i·step, and edge_count fixes how many of them fit up to the
 * highest level. noise_bands and band_index both build on that count, so a level's band index is
 * one plus the index of the highest edge at or below it. Index 0 is the open band below the lowest
 * level.
 */
#include "gis/noise_bands.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace velora {

namespace {

constexpr std::size_t max_band_count = 200;
// Edges are multiples of the step counted from the lowest level; a level
// this close below an edge is taken as lying on it.
constexpr double edge_tolerance_db = 1e-9;

// A comma or a point may be the decimal sign; the whole text must be one fixed-notation number, so
// "", "5 " or "5e1" give nothing.
std::optional<double> parse_level(std::string_view text) {
    std::string plain(text);
    for (char& c : plain) {
        if (c == ',') c = '.';
    }
    double value = 0.0;
    const auto [end, error] =
        std::from_chars(plain.data(), plain.data() + plain.size(), value, std::chars_format::fixed);
    if (plain.empty() || error != std::errc() || end != plain.data() + plain.size() ||
        !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// 30:90:5 gives floor(12 + 1e-9) + 1 = 13 edges; 30:92:5 also gives 13, so 90 is the top edge and
// 92 is never reached. With 0.1:0.3:0.1 the division falls just below 2, and the tolerance still
// counts 3 edges.
std::size_t edge_count(const BandLevels& levels) {
    return static_cast<std::size_t>(std::floor(
               (levels.highest_db - levels.lowest_db) / levels.step_db + edge_tolerance_db)) +
           1;
}

double edge_db(const BandLevels& levels, std::size_t i) {
    return levels.lowest_db + static_cast<double>(i) * levels.step_db;
}

// Hungarian number text: whole numbers without decimals, others with a
// decimal comma.
std::string level_text(double level_db) {
    char text[32];
    if (level_db == std::round(level_db)) {
        std::snprintf(text, sizeof text, "%.0f", level_db);
    } else {
        std::snprintf(text, sizeof text, "%.2f", level_db);
    }
    std::string result(text);
    // "%.2f" of 47.5 gives "47.50", which the trim makes "47.5" and the comma "47,5"; whole levels
    // never reach this branch.
    if (result.find('.') != std::string::npos) {
        while (result.back() == '0') result.pop_back();
        result[result.find('.')] = ',';
    }
    return result;
}

}  // namespace

std::optional<BandLevels> parse_band_levels(std::string_view text) {
    const std::size_t first = text.find(':');
    if (first == std::string_view::npos) return std::nullopt;
    const std::size_t second = text.find(':', first + 1);
    if (second == std::string_view::npos) return std::nullopt;
    const std::optional<double> lowest = parse_level(text.substr(0, first));
    const std::optional<double> highest = parse_level(text.substr(first + 1, second - first - 1));
    const std::optional<double> step = parse_level(text.substr(second + 1));
    if (!lowest || !highest || !step) return std::nullopt;
    const BandLevels levels{*lowest, *highest, *step};
    // A lowest level above 0 keeps the bottom band, which runs from 0 dB, from being empty.
    if (levels.lowest_db <= 0.0 || levels.step_db <= 0.0 || levels.lowest_db >= levels.highest_db) {
        return std::nullopt;
    }
    // The bands are the edges minus one plus the two open bands, that is floor(ratio) + 2; 30:90:5
    // makes 14, well under 200.
    if ((levels.highest_db - levels.lowest_db) / levels.step_db + 2.0 > max_band_count) {
        return std::nullopt;
    }
    return levels;
}

std::vector<NoiseBand> noise_bands(const BandLevels& levels) {
    const std::size_t edges = edge_count(levels);
    std::vector<NoiseBand> bands;
    // With 30:90:5 this gives "< 30 dB", twelve 5 dB bands from "30–35 dB" to "85–90 dB", and "≥
    // 90 dB": 14 bands in all.
    bands.push_back({0.0, levels.lowest_db, "< " + level_text(levels.lowest_db) + " dB"});
    for (std::size_t i = 0; i + 1 < edges; ++i) {
        const double lower = edge_db(levels, i);
        const double upper = edge_db(levels, i + 1);
        bands.push_back({lower, upper, level_text(lower) + "\u2013" + level_text(upper) + " dB"});
    }
    const double top = edge_db(levels, edges - 1);
    bands.push_back({top, std::nullopt, "\u2265 " + level_text(top) + " dB"});
    return bands;
}

std::size_t band_index(const BandLevels& levels, double level_db) {
    if (level_db < levels.lowest_db) return 0;
    const std::size_t edges = edge_count(levels);
    // 47.5 with 30:90:5: floor(3.5) = 3, edge 3 is 45 ≤ 47.5 < 50, so the result is 4, the "45–50
    // dB" band. Levels of 90 and more are clamped to edge 12 and return 13, the open top band.
    double steps = std::floor((level_db - levels.lowest_db) / levels.step_db);
    std::size_t i =
        steps >= static_cast<double>(edges - 1) ? edges - 1 : static_cast<std::size_t>(steps);
    // The division may land a hair off an edge; the edges themselves decide.
    if (i > 0 && level_db < edge_db(levels, i)) --i;
    if (i + 1 < edges && level_db >= edge_db(levels, i + 1)) ++i;
    return i + 1;
}

}  // namespace velora

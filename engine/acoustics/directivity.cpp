#include "acoustics/directivity.hpp"

#include <cmath>
#include <limits>
#include <vector>

namespace velora {

namespace {

constexpr std::int64_t full_circle_deg = 360;

std::size_t wrap_index(std::int64_t degree) noexcept {
    return static_cast<std::size_t>((degree % full_circle_deg + full_circle_deg) %
                                    full_circle_deg);
}

}  // namespace

std::int64_t directivity_index(double relative_direction_deg, double orientation_deg) noexcept {
    // Reducing each term first keeps the sum small, so neither the addition
    // nor the conversion to an integer can overflow. The +720 keeps the value
    // positive, so cutting towards zero always rounds down.
    const double turned_deg = std::fmod(
        std::fmod(relative_direction_deg, 360.0) + std::fmod(orientation_deg, 360.0), 360.0);
    if (!std::isfinite(turned_deg)) return 0;
    const auto whole_deg = static_cast<std::int64_t>(std::trunc(turned_deg + 720.0));
    return (whole_deg % full_circle_deg + full_circle_deg) % full_circle_deg;
}

double lerp_db(double x_db, double y_db, double t) noexcept {
    if (t == 0.0) return x_db;
    if (t == 1.0) return y_db;
    constexpr double silent_db = -std::numeric_limits<double>::infinity();
    if (x_db == silent_db || y_db == silent_db) return silent_db;
    return x_db + t * (y_db - x_db);
}

std::vector<double> directivity_table_of(std::span<const DirectivityPair> pairs) {
    std::vector<double> table(directivity_table_size, -std::numeric_limits<double>::infinity());

    // Pairs are expected in increasing order round the circle; entered
    // degrees (duplicates included) are kept in input order so that each is
    // joined to the next one entered.
    std::vector<std::int64_t> degrees;
    degrees.reserve(pairs.size());
    for (const DirectivityPair& pair : pairs) {
        const std::size_t degree = wrap_index(pair.degree);
        table[degree] = pair.deviation_db;
        degrees.push_back(static_cast<std::int64_t>(degree));
    }

    for (std::size_t i = 0; i < degrees.size(); ++i) {
        const std::int64_t from_deg = degrees[i];
        std::int64_t to_deg = degrees[i + 1 < degrees.size() ? i + 1 : 0];
        if (to_deg < from_deg) to_deg += full_circle_deg;
        // Both ends lie outside the open span (it is shorter than a circle),
        // so reading them once is the same as reading them per degree.
        const double from_db = table[wrap_index(from_deg)];
        const double to_db = table[wrap_index(to_deg)];
        const double span_deg = static_cast<double>(to_deg - from_deg);
        for (std::int64_t j = from_deg + 1; j < to_deg; ++j) {
            const double t = static_cast<double>(j - from_deg) / span_deg;
            table[wrap_index(j)] = lerp_db(from_db, to_db, t);
        }
    }
    return table;
}

double directivity_at(std::span<const double> table, double bearing_deg) noexcept {
    if (table.size() != directivity_table_size) return 0.0;
    if (!(bearing_deg >= 0.0 && bearing_deg < 360.0)) {
        if (!std::isfinite(bearing_deg)) return 0.0;
        bearing_deg = std::fmod(bearing_deg, 360.0);
        if (bearing_deg < 0.0) bearing_deg += 360.0;
        // A tiny negative remainder plus 360 rounds to 360 itself.
        if (bearing_deg >= 360.0) bearing_deg = 0.0;
    }
    const auto degree = static_cast<std::size_t>(bearing_deg);
    const std::size_t next = (degree + 1) % directivity_table_size;
    return lerp_db(table[degree], table[next], bearing_deg - static_cast<double>(degree));
}

}  // namespace velora

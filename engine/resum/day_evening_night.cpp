/*
 * Parses the two period options into PeriodWeights and combines day, evening and night energies
 * slot by slot into day-evening-night energies. Each period is weighted by its hours and its
 * penalty, and the sum is spread over 24 hours.
 */
#include "resum/day_evening_night.hpp"

#include <charconv>
#include <cmath>
#include <string>

#include "common/windows1250.hpp"
#include "diagnostics/vl_error.hpp"

namespace velora {
using namespace literals;

namespace {

// The three comma-separated numbers of an option's value.
std::array<double, 3> three_numbers(std::string_view word, std::string_view value) {
    // The first two numbers end at a comma and the third runs to the end; from_chars must take
    // each one whole and finite. So "12,4" fails on the missing comma, and "12,4,8,1" fails
    // because "8,1" is not taken whole. Any failure throws with the option name and a sample
    // value.
    std::array<double, 3> numbers{};
    std::size_t at = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        const std::size_t end = i < 2 ? value.find(',', at) : value.size();
        if (end == std::string_view::npos || end == at) break;
        const char* first = value.data() + at;
        const char* last = value.data() + end;
        const auto [stop, error] = std::from_chars(first, last, numbers[i]);
        if (error != std::errc() || stop != last || !std::isfinite(numbers[i])) break;
        at = end + 1;
        if (i == 2) return numbers;
    }
    throw VLError(cat({"a(z) '", word,
                       "' kapcsoló értéke három, vesszővel elválasztott szám legyen "
                       "(tizedespont), például "_w,
                       word.substr(0, word.find('=') + 1),
                       word.starts_with(period_hours_option) ? "12,4,8" : "0,5,10"}));
}

}  // namespace

bool apply_period_option(std::string_view word, PeriodWeights& weights) {
    if (word.starts_with(period_hours_option)) {
        const std::array<double, 3> hours =
            three_numbers(word, word.substr(period_hours_option.size()));
        // The sum is compared exactly, so hours such as 12.5,3.5,8 pass while a sum off 24 by any
        // rounding does not. Penalties get no range check.
        if (hours[0] < 0.0 || hours[1] < 0.0 || hours[2] < 0.0 ||
            hours[0] + hours[1] + hours[2] != 24.0) {
            throw VLError(cat({"a(z) '", word,
                               "' kapcsoló óraszámai ne legyenek negatívak, és együtt 24 órát adjanak"_w}));
        }
        weights.hours = hours;
        return true;
    }
    if (word.starts_with(period_penalty_option)) {
        weights.penalty_db = three_numbers(word, word.substr(period_penalty_option.size()));
        return true;
    }
    return false;
}

double day_evening_night_energy(double day, double evening, double night,
                                const PeriodWeights& weights) noexcept {
    const std::array<double, 3> energies{day, evening, night};
    double weighted = 0.0;
    for (std::size_t p = 0; p < 3; ++p) {
        // With the default weights and all three energies 1, the sum is 12 + 4·10^0.5 + 8·10 ≈
        // 104.6. That gives 4.36, which is 6.4 dB above each period.
        weighted += weights.hours[p] * energies[p] * std::pow(10.0, weights.penalty_db[p] / 10.0);
    }
    return weighted / 24.0;
}

ResummedEnergies day_evening_night_energies(const std::vector<ResummedEnergies>& periods,
                                           const PeriodWeights& weights) {
    // The size and slot count come from the day. periods must hold at least three entries of that
    // same size.
    ResummedEnergies lden{std::vector<double>(periods[0].energies.size()), periods[0].slot_count};
    for (std::size_t i = 0; i < lden.energies.size(); ++i) {
        lden.energies[i] = day_evening_night_energy(periods[0].energies[i], periods[1].energies[i],
                                                    periods[2].energies[i], weights);
    }
    return lden;
}

}  // namespace velora

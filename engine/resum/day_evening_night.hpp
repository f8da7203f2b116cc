// The day-evening-night level from the three periods' energies: their
// hours weight them, each after its penalty, over the whole day:
//   Lden = 10·lg((12·10^(Ld/10) + 4·10^((Le+5)/10) + 8·10^((Ln+10)/10)) / 24)
// with the usual hours and penalties. Band energies are weighted the same
// way. apply_period_option throws VLError on a malformed option; the rest
// throws nothing.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "resum/resummed_results.hpp"

namespace velora {

struct PeriodWeights {
    // Day, evening, night; the hours make up the whole day.
    std::array<double, 3> hours{12.0, 4.0, 8.0};
    std::array<double, 3> penalty_db{0.0, 5.0, 10.0};
};

inline constexpr std::string_view period_hours_option = "--napszak-orak=";
inline constexpr std::string_view period_penalty_option = "--potlek-db=";

// Takes "--napszak-orak=12,4,8" or "--potlek-db=0,5,10" (three numbers,
// decimals with a point, the hours adding up to 24). False for any other
// word.
bool apply_period_option(std::string_view word, PeriodWeights& weights);

// One slot's day-evening-night energy.
double day_evening_night_energy(double day, double evening, double night,
                                const PeriodWeights& weights) noexcept;

// The day-evening-night energies of the day's, the evening's and the night's
// (`periods` in that order, alike in size).
ResummedEnergies day_evening_night_energies(const std::vector<ResummedEnergies>& periods,
                                           const PeriodWeights& weights);

}  // namespace velora

// The periods of a day: each source as the periods' CSV runs it by day, in
// the evening and at night, re-summed from every contribution store beside
// the input, and the day-evening-night level of the three. Writes
// "telep-nappal", "telep-este", "telep-ejjel" and "telep-Lden" with each
// store's suffixes. Every check comes before the first file is written.
// Returns 0, or 1 after a refusal printed on `out`; throws nothing but
// std::bad_alloc.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "resum/day_evening_night.hpp"
#include "resum/resummed_results.hpp"
#include "resum/source_changes.hpp"

namespace velora {

int run_period_rows(const std::string& input_path, const std::vector<PeriodRow>& rows,
                    const PeriodWeights& weights, std::ostream& out);

// Reads `csv_path` and runs its periods: the program's "--idoszakok", with
// the weights its "--napszak-orak=" and "--potlek-db=" set.
int run_periods(const std::string& input_path, const std::string& csv_path,
                const PeriodWeights& weights, std::ostream& out);

}  // namespace velora

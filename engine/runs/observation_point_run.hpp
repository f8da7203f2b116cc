// The "vip" run: levels at every observation point, reported source by
// source on the console and, when asked for, in the detail table. Throws
// VLError ("##14: Számítási hiba: ...") when a point cannot be calculated.
#pragma once

#include <ostream>
#include <vector>

#include "acoustics/bands.hpp"
#include "model/model.hpp"

namespace velora {

class RunObserver;

// One energy vector per observation point, in input order. `csv` is the open
// detail table or null; `observer`, when given, sees every pair and point.
std::vector<EnergyVector> run_observation_points(const Model& model, bool debug_detail,
                                                 std::ostream& out, std::ostream* csv,
                                                 RunObserver* observer = nullptr);

}  // namespace velora

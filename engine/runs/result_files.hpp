// Result files next to the input, named after it, and their names on the
// console. Files are Windows-1250 text with CR LF line ends and decimal
// points. Throws VLError ("##5: ...") when a result file cannot be written:
// a lost result must never look like a finished run.
#pragma once

#include <ostream>
#include <vector>

#include "model/model.hpp"
#include "propagation/bands.hpp"
#include "run_options.hpp"

namespace velora {

// ".vdat": one line per observation point.
void write_observation_results(const Model& model, const RunOptions& options,
                               const std::vector<EnergyVector>& results, std::ostream& out);

// "EREDMÉNYEK FÁJLBA ÍRÁSA" and its rule, unless the run is quiet.
void print_result_heading(const RunOptions& options, std::ostream& out);

}  // namespace velora

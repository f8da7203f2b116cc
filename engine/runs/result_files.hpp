// Result files next to the input, named after it, and their names on the
// console. Files are Windows-1250 text with CR LF line ends and decimal
// points. Throws VLError ("##5: ...") when a result file cannot be written:
// a lost result must never look like a finished run.
#pragma once

#include <ostream>
#include <vector>

#include "acoustics/bands.hpp"
#include "model/model.hpp"
#include "model/run_options.hpp"
#include "runs/grid_run.hpp"

namespace velora {

// ".vdat": one line per observation point.
void write_observation_results(const Model& model, const RunOptions& options,
                               const std::vector<EnergyVector>& results, std::ostream& out);

// ".dat" (levels in grid blocks for the contouring) and ".mxc" (maximum and
// grid bounds); a row-limited run writes only its own "_a-b.dat". Throws
// "##6: " and "##7: " errors.
void write_grid_results(const Model& model, const RunOptions& options, const GridResults& grid,
                        std::ostream& out);

// "EREDMÉNYEK FÁJLBA ÍRÁSA" and its rule, unless the run is quiet.
void print_result_heading(const RunOptions& options, std::ostream& out);

}  // namespace velora

// Result files next to the input, named after it, and their names on the
// console. Files are Windows-1250 text with CR LF line ends and decimal
// points. Throws VLError ("##5: ...") when a result file cannot be written:
// a lost result must never look like a finished run.
//
// Each file is written whole or not at all (common/whole_file.hpp): a run
// that fails or is killed while writing keeps the previous results. The
// ".dat" and ".mxc" of a grid are one result in two files: both are written
// complete first, then the ".dat" is renamed into place and the ".mxc"
// last. A ".mxc" thus never stands beside an older ".dat"; a run stopped
// between the two renames leaves a new ".dat" beside the old ".mxc", a pair
// that does not belong together, which the ".dat" reader refuses.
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

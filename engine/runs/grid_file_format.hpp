// The lines of the grid result files. The engine's result writer and the
// merge of row bands both write through these, so a merged map and a whole
// run agree to the byte. Nothing here throws.
#pragma once

#include <ostream>

#include "model/model.hpp"

namespace velora {

// The output coordinate factor; 0 or less means "not given", that is 1.
double output_coord_factor(const CalcSettings& settings);

// One receptor's ".dat" line: the scaled coordinates with 2 decimals and the
// level, never below 0, in 9 characters padded with zeros. The stream must
// be in the classic locale with fixed notation.
void write_grid_line(std::ostream& file, double coord_factor, Point position, double level_db);

// The ".mxc" file's five lines: the maximum and the centres of the outermost
// receptors, unscaled, as the contouring wants them.
void write_grid_extents(std::ostream& file, const ReceptorGrid& grid, double max_level_db);

}  // namespace velora

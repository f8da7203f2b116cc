/*
 * Writes the grid result lines through stream manipulators: each receptor as scaled coordinates
 * with a zero-padded level, and the extents block derived from the grid's centre, extent and
 * spacing.
 */
#include "runs/grid_file_format.hpp"

#include <algorithm>
#include <iomanip>

#include "propagation/detail_table.hpp"

namespace velora {

double output_coord_factor(const CalcSettings& settings) {
    return settings.coord_factor > 0.0 ? settings.coord_factor : 1.0;
}

void write_grid_line(std::ostream& file, double coord_factor, Point position, double level_db) {
    // The fill goes back to a space after the level because setw applies to one value only, while
    // the fill stays set. For example, 45.678 dB is written as 00045.678.
    file << std::setprecision(2) << coord_factor * position.x << '\t' << coord_factor * position.y
         << '\t' << std::setprecision(3) << std::setw(9) << std::setfill('0')
         << std::max(0.0, level_db) << std::setfill(' ') << file_line_end;
}

void write_grid_extents(std::ostream& file, const ReceptorGrid& grid, double max_level_db) {
    const double x_min = grid.centre.x - static_cast<double>(grid.x_extent) / 2.0;
    const double y_max = grid.centre.y + static_cast<double>(grid.y_extent) / 2.0;
    file << std::setprecision(3) << max_level_db << file_line_end << x_min << file_line_end
         << x_min + static_cast<double>(grid.columns - 1) * grid.dx << file_line_end
         << y_max - static_cast<double>(grid.rows - 1) * grid.dy << file_line_end << y_max
         << file_line_end;
}

}  // namespace velora

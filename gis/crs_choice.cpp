/*
 * Decides whether the receptor grid's four corners, scaled as the files write them, all read as
 * national-grid coordinates. If they do, the map is declared in EOV. Otherwise it is local, with
 * the unit length and a warning that names it.
 */
#include "gis/crs_choice.hpp"

#include <array>
#include <cmath>

#include "common/number_text.hpp"
#include "common/windows1250.hpp"
#include "diagnostics/vl_error.hpp"
#include "model/national_grid.hpp"
#include "model/receptor_layout.hpp"

namespace velora {
using namespace literals;

namespace {

// What the reader would accept as a national-grid coordinate.
bool in_national_grid_as_read(Point point) {
    return meant_as_national_grid(point) && inside_national_grid(point);
}

}  // namespace

CrsChoice choose_crs(const ReceptorGrid& grid, double coord_factor) {
    const ReceptorLayout layout = receptor_layout(grid);
    const std::uint64_t last_row = grid.rows - 1;
    const std::uint64_t last_column = grid.columns - 1;
    const std::array<Point, 4> corners = {layout.position(0, 0), layout.position(0, last_column),
                                          layout.position(last_row, 0),
                                          layout.position(last_row, last_column)};
    bool national = true;
    for (const Point corner : corners) {
        // Scaled by coord_factor because the files carry the ".dat" coordinates; for example, with
        // a factor of 1000 a model x of 650 is written as 650000.
        const Point as_written = {coord_factor * corner.x, coord_factor * corner.y};
        national = national && in_national_grid_as_read(as_written);
    }
    CrsChoice choice;
    if (national) {
        choice.national_grid = true;
        return choice;
    }
    // One written unit is 1 / coord_factor metres; for example, a factor of 100 makes the unit
    // 0.01 m.
    choice.unit_m = 1.0 / coord_factor;
    // Only a factor of exactly 1 gets the plain metres warning; any other factor gets a warning
    // that names the unit.
    if (coord_factor != 1.0) {
        choice.warning =
            cat({"FIGYELEM: a ZKRV váltószám miatt a koordináták nem EOV méterek; a "
                 "térkép helyi koordináta-rendszerű, egysége "_w,
                 format_bound(choice.unit_m), " m. A GIS-ben kézzel kell a helyére tenni."_w});
    } else {
        choice.warning =
            "FIGYELEM: a receptorháló koordinátái nem EOV koordináták; a térkép helyi "
            "(mérnöki) koordináta-rendszerű, méterben. A GIS-ben kézzel kell a helyére tenni."_w;
    }
    return choice;
}

}  // namespace velora

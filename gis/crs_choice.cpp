#include "gis/crs_choice.hpp"

#include <array>
#include <cmath>

#include "common/number_text.hpp"
#include "common/windows1250.hpp"
#include "diagnostics/vl_error.hpp"
#include "model/receptor_layout.hpp"

namespace velora {
using namespace literals;

namespace {

// The reader's national grid test (field_reader.cpp) and extents, m.
constexpr double eov_check_from_m = 100000.0;
constexpr double eov_x_min_m = 400000.0;
constexpr double eov_x_max_m = 950000.0;
constexpr double eov_y_min_m = 30000.0;
constexpr double eov_y_max_m = 400000.0;

bool in_national_grid(Point point) {
    return std::abs(point.x) >= eov_check_from_m && std::abs(point.y) >= eov_check_from_m &&
           point.x >= eov_x_min_m && point.x <= eov_x_max_m && point.y >= eov_y_min_m &&
           point.y <= eov_y_max_m;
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
        national = national && in_national_grid({coord_factor * corner.x, coord_factor * corner.y});
    }
    CrsChoice choice;
    if (national) {
        choice.national_grid = true;
        return choice;
    }
    choice.unit_m = 1.0 / coord_factor;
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

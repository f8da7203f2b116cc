// Where the receptors of the grid stand: row 0 along the top (north edge),
// each row from west to east, spaced dx and dy, the whole grid centred on
// the grid's centre. The grid run, the reflection search and the bench all
// lay receptors out with this, so they agree to the last bit.
#pragma once

#include <cstdint>

#include "model/model.hpp"

namespace velora {

struct ReceptorLayout {
    double x_west_m = 0.0;
    double y_top_m = 0.0;
    double dx_m = 0.0;
    double dy_m = 0.0;

    Point position(std::uint64_t row, std::uint64_t column) const {
        return {x_west_m + static_cast<double>(column) * dx_m,
                y_top_m - static_cast<double>(row) * dy_m};
    }
};

// Needs the grid's centre settled first.
inline ReceptorLayout receptor_layout(const ReceptorGrid& grid) {
    return {grid.centre.x - static_cast<double>(grid.x_extent) / 2.0,
            grid.centre.y + static_cast<double>(grid.y_extent) / 2.0, grid.dx, grid.dy};
}

}  // namespace velora

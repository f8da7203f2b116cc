// Which coordinate reference system the map's files declare. The input
// reader takes a coordinate pair for the Hungarian national grid (EOV) when
// both coordinates are at least 100 km from zero, and then holds it to the
// grid's extents; this decides the same way on the coordinates the files
// carry, which are the ".dat" coordinates (scaled by ZKRV). Nothing here
// throws except on allocation failure.
#pragma once

#include <string>

#include "model/model.hpp"

namespace velora {

inline constexpr int eov_epsg_code = 23700;  // HD72 / EOV

struct CrsChoice {
    bool national_grid = false;
    // Local coordinates: the length of one coordinate unit in metres (1
    // unless ZKRV scales the coordinates).
    double unit_m = 1.0;
    std::string warning;  // Windows-1250; empty for the national grid
};

// `grid` needs its centre settled; `coord_factor` as the ".dat" applies it.
CrsChoice choose_crs(const ReceptorGrid& grid, double coord_factor);

}  // namespace velora

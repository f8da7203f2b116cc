/*
 * Maps a point on the noise map to the grid receptor nearest it, using the raster's origin and
 * signed steps, and gives that receptor's index in the contribution store.
 */
#include "core/grid_receptor.h"

#include <cmath>

std::optional<GridReceptor> gridReceptorAt(const GridRaster &raster, QPointF at_m)
{
    // A zero step would divide by zero below.
    if (raster.columns <= 0 || raster.rows <= 0 || raster.dx_m == 0.0 || raster.dy_m == 0.0)
        return std::nullopt;
    // Each receptor is the middle of its cell, so the nearest one owns the point.
    const double column = std::round((at_m.x() - raster.x0_m) / raster.dx_m);
    // With y0 = 500 and dy = -10, a point at y = 487 gives 1.3 and rounds to row 1.
    const double row = std::round((at_m.y() - raster.y0_m) / raster.dy_m);
    // Written negated so that a NaN quotient is also refused.
    if (!(column >= 0.0 && column < raster.columns && row >= 0.0 && row < raster.rows))
        return std::nullopt;
    GridReceptor receptor;
    receptor.column = int(column);
    receptor.row = int(row);
    // Computed in 64 bits so that a large grid cannot overflow int.
    receptor.storeIndex =
        std::uint64_t(receptor.row) * std::uint64_t(raster.columns) + std::uint64_t(receptor.column);
    receptor.position_m = raster.position(receptor.column, receptor.row);
    return receptor;
}

/*
 * Turns the grid's levels into a north-up raster with one pixel per receptor, centred on it and
 * scaled by the site's coordinate factor. Covered receptors get nodata_level in place of their
 * level.
 */
#include "gis/map_raster.hpp"

#include "model/receptor_layout.hpp"

namespace velora {

MapRaster map_raster(const GisSite& site, const std::vector<double>& levels_db) {
    const ReceptorGrid& grid = site.model.grid;
    const ReceptorLayout layout = receptor_layout(grid);
    const double f = site.coord_factor;
    MapRaster raster;
    raster.columns = static_cast<int>(grid.columns);
    raster.rows = static_cast<int>(grid.rows);
    // The receptor is the pixel's centre, half a spacing from its edges.
    raster.geotransform = {f * (layout.x_west_m - grid.dx / 2.0), f * grid.dx, 0.0,
                           f * (layout.y_top_m + grid.dy / 2.0),  0.0,         -f * grid.dy};
    raster.covered = site.covered;
    // levels_db and site.covered are indexed together, so both must follow the same grid order and
    // covered must hold at least as many entries as there are levels.
    raster.levels_db.resize(levels_db.size());
    for (std::size_t i = 0; i < levels_db.size(); ++i) {
        raster.levels_db[i] = raster.covered[i] ? nodata_level : static_cast<float>(levels_db[i]);
    }
    return raster;
}

}  // namespace velora

// The noise map as a raster: one pixel per receptor, its centre on the
// receptor, north up, in the coordinates the ".dat" gives (scaled by ZKRV).
// Nothing here throws except on allocation failure.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "gis/gis_site.hpp"

namespace velora {

// Covered receptors: well below any level, and what GIS programs expect.
inline constexpr float nodata_level = -9999.0f;

struct MapRaster {
    int columns = 0;
    int rows = 0;
    // GDAL's affine transform: x of the west edge, pixel width, 0, y of the
    // north edge, 0, minus the pixel height.
    std::array<double, 6> geotransform{};
    std::vector<float> levels_db;       // row by row from the top; nodata_level where covered
    std::vector<std::uint8_t> covered;  // 1 where an obstacle covers the receptor

    std::size_t pixel_count() const { return levels_db.size(); }
};

// `levels_db` in grid order, one per receptor.
MapRaster map_raster(const GisSite& site, const std::vector<double>& levels_db);

}  // namespace velora

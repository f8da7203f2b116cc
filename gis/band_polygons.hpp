// The layer of noise bands: one multipolygon per band that occurs on the
// map, with its lower and upper level and its label.
//
// The bands are the receptors' pixels classified by band and traced with
// GDAL's polygonizer, not contour lines of GDAL's contour generator. Traced
// pixels tile exactly the map's pixels that have a level: no gap, no
// overlap, every covered receptor left out as its own pixel, the same area
// the GeoTIFF shows. Contours interpolate between pixel centres, so they end
// half a pixel inside the map's edge and cut away a ring of cells around
// every building: their bands would not add up to the map.
//
// Throws VLError when the layer cannot be written.
#pragma once

#include <gdal_priv.h>
#include <ogr_spatialref.h>

#include "gis/map_raster.hpp"
#include "gis/noise_bands.hpp"

namespace velora {

inline constexpr const char* band_layer_name = "zajsavok";
inline constexpr const char* lower_level_field = "also_db";
inline constexpr const char* upper_level_field = "felso_db";
inline constexpr const char* label_field = "felirat";

void write_band_layer(GDALDataset& package, const MapRaster& raster, const BandLevels& levels,
                      const OGRSpatialReference& reference);

}  // namespace velora

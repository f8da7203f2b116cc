// SITE.tif: the levels as one Float32 band in dB(A), covered receptors as
// nodata, compressed, with overviews for viewing the whole map at once.
// Throws VLError when the file cannot be written.
#pragma once

#include <string>

#include <ogr_spatialref.h>

#include "gis/map_raster.hpp"

namespace velora {

void write_geotiff(const std::string& path, const MapRaster& raster,
                   const OGRSpatialReference& reference);

}  // namespace velora

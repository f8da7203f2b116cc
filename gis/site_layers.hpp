// The site drawn under and over the bands: buildings as polygons, walls as
// lines, and the sources (point, line and area sources as they were
// entered, facade sources at the mean of their radiating points), all in
// the map's coordinates. Throws VLError when a layer cannot be written.
#pragma once

#include <gdal_priv.h>
#include <ogr_spatialref.h>

#include "gis/gis_site.hpp"

namespace velora {

inline constexpr const char* building_layer_name = "epuletek";
inline constexpr const char* wall_layer_name = "falak";
inline constexpr const char* source_layer_name = "forrasok";

void write_site_layers(GDALDataset& package, const GisSite& site,
                       const OGRSpatialReference& reference);

}  // namespace velora

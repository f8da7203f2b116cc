// The bands' default look, stored in the GeoPackage the way QGIS stores
// styles there (the table layer_styles), so that QGIS opens the bands in
// the noise-map colours and with their labels in the legend. A QML
// categorised renderer on the band's lower level, and the same as an SLD
// for programs that read that. Throws VLError when the table cannot be
// written.
#pragma once

#include <string>
#include <vector>

#include <gdal_priv.h>

#include "gis/noise_bands.hpp"

namespace velora {

inline constexpr const char* style_table_name = "layer_styles";

std::string band_style_qml(const std::vector<NoiseBand>& bands);
// The GeoTIFF's look in the same colours, for SITE.qml beside SITE.tif: QGIS
// loads a style of the raster's name with it, and a GeoTIFF holds none.
std::string raster_style_qml(const std::vector<NoiseBand>& bands);
std::string band_style_sld(const std::vector<NoiseBand>& bands);

void write_band_style(GDALDataset& package, const std::vector<NoiseBand>& bands);

}  // namespace velora

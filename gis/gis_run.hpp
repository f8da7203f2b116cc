// The whole job of velora4-gis on a read site: check its grid results and
// write SITE.tif with its QGIS style SITE.qml and SITE-zajsavok.gpkg (and,
// when asked, the colour table for gdaldem) beside the input. Every file is
// written under a temporary name and renamed only when all are complete, so
// a failed run leaves none of them half written and keeps those of an
// earlier run. Throws VLError with the reason.
#pragma once

#include <ostream>
#include <string>

#include "gis/gis_site.hpp"
#include "gis/noise_bands.hpp"

namespace velora {

struct GisOptions {
    std::string input_path;
    BandLevels levels = default_band_levels;
    bool colour_table = false;  // SITE-szinskala.txt for gdaldem color-relief
};

// The files' names, for the messages and the tests.
std::string geotiff_path(const std::string& input_path);
std::string band_package_path(const std::string& input_path);
std::string colour_table_path(const std::string& input_path);
std::string raster_style_path(const std::string& input_path);

// Reading the input (read_gis_site) is a step of its own: its errors are
// the engine's.
void make_gis_map(const GisSite& site, const GisOptions& options, std::ostream& out);

}  // namespace velora

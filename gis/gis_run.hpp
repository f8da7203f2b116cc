// The whole job of velora4-gis on a read site: check its grid results and
// write SITE.tif with its QGIS style SITE.qml and SITE-zajsavok.gpkg (and,
// when asked, the colour table for gdaldem) beside the input; for a draft
// map SITE-vazlat.tif and so on, from SITE-vazlat.dat. Every file is
// written under a temporary name and renamed only when all are complete, so
// a failed run leaves none of them half written and keeps those of an
// earlier run. Throws VLError with the reason.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "gis/gis_site.hpp"
#include "gis/noise_bands.hpp"

namespace velora {

struct GisOptions {
    std::string input_path;
    BandLevels levels = default_band_levels;
    bool colour_table = false;  // SITE-szinskala.txt for gdaldem color-relief
    bool draft = false;         // the draft map's results (SITE-vazlat.dat)
};

// The files' names, for the messages and the tests; a draft map's carry
// its qualifier ("-vazlat").
std::string geotiff_path(const std::string& input_path, std::string_view qualifier = {});
std::string band_package_path(const std::string& input_path, std::string_view qualifier = {});
std::string colour_table_path(const std::string& input_path, std::string_view qualifier = {});
std::string raster_style_path(const std::string& input_path, std::string_view qualifier = {});

// Reading the input (read_gis_site) is a step of its own: its errors are
// the engine's.
void make_gis_map(const GisSite& site, const GisOptions& options, std::ostream& out);

}  // namespace velora

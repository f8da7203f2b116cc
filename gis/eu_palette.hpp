// The colour table GDAL paints the noise bands with, in the shared 5 dB
// class colours of common/noise_palette.hpp. Nothing here throws except on
// allocation failure.
#pragma once

#include <string>
#include <vector>

#include "common/noise_palette.hpp"
#include "gis/noise_bands.hpp"

namespace velora {

// A colour table for `gdaldem color-relief` that paints each band flat in
// the colour of its lower level and leaves covered points transparent.
// ASCII lines ending in CR LF.
std::string gdaldem_colour_table(const std::vector<NoiseBand>& bands);

}  // namespace velora

// The colours of noise maps in 5 dB classes, as ISO 1996-2 and DIN 18005
// give them and most European strategic noise maps draw them. The map
// picture of scripts/noise-map.sh uses the same twelve. Nothing here throws
// except on allocation failure.
#pragma once

#include <string>
#include <vector>

#include "gis/noise_bands.hpp"

namespace velora {

struct Colour {
    int red = 0;
    int green = 0;
    int blue = 0;
};

// The colour of the 5 dB class a level falls in; every level below 35 dB
// is the palest class, every level from 85 dB up the darkest.
Colour noise_colour(double level_db);

// "#rrggbb".
std::string colour_hex(Colour colour);

// A colour table for `gdaldem color-relief` that paints each band flat in
// the colour of its lower level and leaves covered points transparent.
// ASCII lines ending in CR LF.
std::string gdaldem_colour_table(const std::vector<NoiseBand>& bands);

}  // namespace velora

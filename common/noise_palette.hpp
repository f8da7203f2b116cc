// The colours of noise maps in 5 dB classes, as ISO 1996-2 and DIN 18005
// give them and most European strategic noise maps draw them. The GIS
// layers, the map picture of scripts/noise-map.sh and the workbench's map
// all paint with these twelve. Nothing here throws except on allocation
// failure.
#pragma once

#include <string>

namespace velora {

struct Colour {
    int red = 0;
    int green = 0;
    int blue = 0;
};

// The colour of the 5 dB class a level falls in; every level below 35 dB
// is the palest class, every level from 85 dB up the darkest. A class holds
// its lower level: 35.0 is already the 35-40 class.
Colour noise_colour(double level_db);

// "#rrggbb".
std::string colour_hex(Colour colour);

}  // namespace velora

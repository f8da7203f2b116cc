// The colour of a level's 5 dB class on the noise map: the palette the GIS
// layers and the map picture use. Nothing here throws.
#pragma once

struct BandColour {
    int red = 0;
    int green = 0;
    int blue = 0;
    friend bool operator==(const BandColour &, const BandColour &) = default;
};

// Below 35 dB the palest class, from 85 dB the darkest; a class holds its
// lower level (35.0 is in 35-40).
BandColour bandColour(double level_db);

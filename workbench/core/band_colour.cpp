/*
 * Copies the shared noise palette's colour for a level into BandColour.
 */
#include "core/band_colour.h"

#include "common/noise_palette.hpp"

BandColour bandColour(double level_db) {
    const velora::Colour colour = velora::noise_colour(level_db);
    return {colour.red, colour.green, colour.blue};
}

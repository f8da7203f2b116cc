#include "gis/eu_palette.hpp"

#include <cstdio>

namespace velora {

namespace {

// The band's highest value that still takes its colour, short of the next
// band's lower level: color-relief interpolates between entries.
constexpr double flat_margin_db = 1e-4;

void append_entry(std::string& table, double level_db, Colour colour) {
    char line[96];
    std::snprintf(line, sizeof line, "%.4f %d %d %d 255\r\n", level_db, colour.red, colour.green,
                  colour.blue);
    table += line;
}

}  // namespace

std::string gdaldem_colour_table(const std::vector<NoiseBand>& bands) {
    std::string table = "nv 0 0 0 0\r\n";
    for (const NoiseBand& band : bands) {
        const Colour colour = noise_colour(band.lower_db);
        append_entry(table, band.lower_db, colour);
        // The open top band reaches as far as any level can.
        append_entry(table, band.upper_db ? *band.upper_db - flat_margin_db : 1000.0, colour);
    }
    return table;
}

}  // namespace velora

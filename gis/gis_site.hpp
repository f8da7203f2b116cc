// The site as the engine's grid run sees it: the input read and prepared
// the engine's way, the grid with its settled centre, and which receptors
// stand inside a building or other obstacle (the run computes no level for
// those and writes 0). Throws VLError when the input cannot be read (the
// engine's own messages) and ProcessExit{1} when it has no grid or source.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "model/model.hpp"

namespace velora {

struct GisSite {
    std::string input_path;
    // Empty for the grid run's results; the draft's "-vazlat" for a draft
    // map, whose results are read and whose layers are written under names
    // that carry it.
    std::string qualifier;
    Model model;  // prepared; the grid's centre settled
    double coord_factor = 1.0;
    // One flag per receptor in grid order (row by row from the top, west to
    // east): 1 when an obstacle covers it.
    std::vector<std::uint8_t> covered;
};

// Warnings of the reader go to `out`.
GisSite read_gis_site(const std::string& input_path, std::ostream& out);

// The grid run's own rule (runs/receptor_cover.hpp): a receptor stands at
// the grid's height above the terrain under it and is covered when an
// obstacle's ring holds it below the obstacle's top.
std::vector<std::uint8_t> covered_receptors(const Model& model);

}  // namespace velora

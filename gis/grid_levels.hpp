// The levels of a finished grid run, read from SITE.dat and SITE.mxc by the
// grid file reader (a pair of one run) and checked against the grid of the
// input, so that no map is drawn from a file cut short, from another grid
// or from another input's run. Throws VLError with a message naming the
// file and what is wrong with it.
#pragma once

#include <string>
#include <vector>

#include "gis/gis_site.hpp"

namespace velora {

// One level per receptor in grid order, in dB as the ".dat" gives it
// (covered receptors read 0).
std::vector<double> read_grid_levels(const GisSite& site);

}  // namespace velora

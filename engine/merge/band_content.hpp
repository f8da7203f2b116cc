// Whether a band file the grid file reader accepted holds exactly what a
// row-limited run of this grid writes: every row of the band, every column,
// each line with the receptor's own coordinates, nothing after the last row.
// The reader has refused what no grid run writes; a file of another grid or
// of an edited input has other coordinates or sizes, and a run killed at
// the end of a row leaves fewer rows than the band's name says.
// Nothing here throws except on allocation failure.
#pragma once

#include <string>
#include <string_view>

#include "common/grid_result_file.hpp"
#include "merge/row_bands.hpp"
#include "model/model.hpp"

namespace velora {

struct BandContent {
    std::string problem;        // Windows-1250, empty when the band is sound
    double max_level_db = 0.0;  // largest level read, 0 without any

    bool sound() const { return problem.empty(); }
};

// `grid` needs its centre settled.
BandContent check_band_content(const GridLevelsFile& file, const ReceptorGrid& grid,
                               double coord_factor, RowBand band);

}  // namespace velora

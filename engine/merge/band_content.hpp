// Whether a band file holds exactly what a row-limited run of this grid
// writes: every row of the band, every column, each line with the receptor's
// own coordinates and a level, each row closed by an empty line, nothing
// after the last. A run killed while writing leaves a short file; a file of
// another grid or of an edited input has other coordinates or sizes.
// Nothing here throws except on allocation failure.
#pragma once

#include <string>
#include <string_view>

#include "merge/row_bands.hpp"
#include "model/model.hpp"

namespace velora {

struct BandContent {
    std::string problem;        // Windows-1250, empty when the band is sound
    double max_level_db = 0.0;  // largest level read, 0 without any

    bool sound() const { return problem.empty(); }
};

// `grid` needs its centre settled.
BandContent check_band_content(std::string_view content, const ReceptorGrid& grid,
                               double coord_factor, RowBand band);

}  // namespace velora

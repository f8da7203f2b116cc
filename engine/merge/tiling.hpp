// Whether bands cover the rows of a grid once each: no row missing, none
// computed twice, none beyond the grid. Nothing here throws except on
// allocation failure.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "merge/row_bands.hpp"

namespace velora {

// One Windows-1250 line per problem, naming the files and rows; empty when
// the bands tile rows 0 to rows - 1 exactly. `bands` in row order; a gap is
// named with the band file of the input that would fill it.
std::vector<std::string> tiling_problems(const std::string& input_path,
                                         const std::vector<BandFile>& bands, std::uint64_t rows);

// The rows of `rows` that no band covers, as bands.
std::vector<RowBand> uncovered_rows(const std::vector<RowBand>& bands, std::uint64_t rows);

}  // namespace velora

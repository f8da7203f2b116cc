// The detail table of an observation-point run: a semicolon-separated file,
// one line per propagation path (and band). Written through a stream with
// the decimal comma; nothing here throws.
#pragma once

#include <ostream>

#include "propagation/path_evaluation.hpp"

namespace velora {

// Band index of a line that belongs to no band.
inline constexpr int no_band = 100;

// The column titles, with 31 band columns in band mode.
void write_detail_header(std::ostream& csv, bool band_mode);

// One path line; a band index 0..30 repeats the level under its band column.
void write_detail_line(std::ostream& csv, const PathTerms& terms, int band_index);

// The line end of every file the engine writes for other programs.
inline constexpr const char* file_line_end = "\r\n";

}  // namespace velora

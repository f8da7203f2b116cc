// Row bands of a split grid and the files the engine writes for them.
//
// A row-limited run "velora4 SITE.inp rech a-b" writes SITE_a-b.dat beside
// the input, its name made with the range text exactly as it was given, so
// "07-9" is rows 7 to 9 as well. Nothing here throws except on allocation
// failure and file-system errors of the directory listing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velora {

// Grid rows first_row..last_row, both included, counted from 0 at the top.
struct RowBand {
    std::uint64_t first_row = 0;
    std::uint64_t last_row = 0;

    std::uint64_t row_count() const { return last_row - first_row + 1; }
};

// "a-b" without leading zeros: the argument the scripts give the engine.
std::string band_range_text(RowBand band);

// The rows of a range text of digits, '-' and digits; nothing for any other
// text or a reversed range.
std::optional<RowBand> parse_band_range(std::string_view text);

// The file the engine writes for `range_text` (SITE_a-b.dat beside SITE.inp).
std::string band_file_path(const std::string& input_path, std::string_view range_text);

struct BandFile {
    RowBand band;
    std::string path;
};

// The band files of the input found beside it, in row order (by first row,
// then by last row).
std::vector<BandFile> find_band_files(const std::string& input_path);

}  // namespace velora

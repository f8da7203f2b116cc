// The plan of a split grid (SITE.bands): which input it was made for, the
// grid's size and the bands to compute. The scripts run what it lists and
// the merge takes only those bands, so band files of an earlier split or of
// an earlier input are never mixed in. Windows-1250 text with CR LF:
//
//   VELORA-4 sávterv
//   bemenet <TAB> hash of the executed lines (the engine's input hash)
//   fájl <TAB> hash of the bytes <TAB> name, one line per file read
//   háló <TAB> columns <TAB> rows
//   sáv <TAB> a-b <TAB> band file name, one line per band in row order
//
// Nothing here throws except on allocation failure.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "merge/merge_site.hpp"
#include "merge/row_bands.hpp"

namespace velora {

struct PlannedFile {
    std::string name;  // Windows-1250, relative to the input's folder
    std::uint64_t content_hash = 0;
};

struct BandPlan {
    std::uint64_t input_hash = 0;
    std::vector<PlannedFile> files;
    std::uint64_t columns = 0;
    std::uint64_t rows = 0;
    std::vector<RowBand> bands;
};

// Bands of `rows_per_band` rows from the top, the last one shorter.
BandPlan make_band_plan(const MergeSite& site, std::uint64_t rows_per_band);

std::string band_plan_text(const BandPlan& plan, const std::string& input_path);

// Nothing when the text is not a plan.
std::optional<BandPlan> parse_band_plan(std::string_view text);

// Names of the files of the plan whose bytes differ now, or which are no
// longer read or newly read.
std::vector<std::string> changed_input_files(const BandPlan& plan, const MergeSite& site);

}  // namespace velora

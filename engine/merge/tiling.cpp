/*
 * Checks that bands cover a grid's rows exactly once each. `tiling_problems` walks the bands in
 * the given row order: bands that run past the grid are reported and left out, and bands that
 * overlap are reported in pairs. The remaining bands go to `uncovered_rows`, and each gap it
 * returns is reported with the band file name that would fill it.
 */
#include "merge/tiling.hpp"

#include <algorithm>

#include "common/file_names.hpp"
#include "common/text_encoding.hpp"
#include "common/windows1250.hpp"
#include "diagnostics/vl_error.hpp"

namespace velora {
using namespace literals;

namespace {

std::string shown_name(const std::string& path) {
    return convert_to_windows1250(file_name_part(path)).text;
}

}  // namespace

// Sorts its own copy of the bands, so the input order does not matter here.
std::vector<RowBand> uncovered_rows(const std::vector<RowBand>& bands, std::uint64_t rows) {
    std::vector<RowBand> sorted = bands;
    std::sort(sorted.begin(), sorted.end(),
              [](RowBand a, RowBand b) { return a.first_row < b.first_row; });
    std::vector<RowBand> gaps;
    std::uint64_t next_row = 0;  // the first row not covered so far
    for (const RowBand& band : sorted) {
        // Stops as soon as every row is covered.
        if (next_row >= rows) break;
        // A gap is clipped to the grid. For example, bands 0-4 and 8-9 in a grid of 12 rows leave
        // the gaps 5-7 and 10-11.
        if (band.first_row > next_row) gaps.push_back({next_row, std::min(band.first_row, rows) - 1});
        // A band that lies entirely inside rows already covered does not move `next_row` back.
        if (band.last_row >= next_row) next_row = band.last_row + 1;
    }
    if (next_row < rows) gaps.push_back({next_row, rows - 1});
    return gaps;
}

std::vector<std::string> tiling_problems(const std::string& input_path,
                                         const std::vector<BandFile>& bands, std::uint64_t rows) {
    std::vector<std::string> problems;
    std::vector<RowBand> inside;
    const BandFile* reaching_furthest = nullptr;
    for (const BandFile& file : bands) {
        // A band that reaches past the last row is reported and left out of the coverage, so it
        // does not also hide a gap.
        if (file.band.last_row >= rows) {
            problems.push_back(cat({shown_name(file.path), ": a háló csak "_w, std::to_string(rows),
                                    " sorból áll (0-"_w, std::to_string(rows - 1),
                                    "), ez a sáv túlnyúlik rajta: más háló eredménye"_w}));
            continue;
        }
        // Each band is compared with the band that reaches furthest so far, which relies on row
        // order. For example, after 0-9, a band 5-7 overlaps on rows 5-7 and a band 8-12 overlaps
        // on rows 8-9.
        if (reaching_furthest != nullptr && file.band.first_row <= reaching_furthest->band.last_row) {
            const RowBand twice{file.band.first_row,
                                std::min(file.band.last_row, reaching_furthest->band.last_row)};
            problems.push_back(cat({shown_name(reaching_furthest->path), " és "_w,
                                    shown_name(file.path), " átfedik egymást: a(z) "_w,
                                    band_range_text(twice),
                                    " sorok kétszer szerepelnének; az egyiket tegye félre"_w}));
        }
        if (reaching_furthest == nullptr || file.band.last_row > reaching_furthest->band.last_row) {
            reaching_furthest = &file;
        }
        inside.push_back(file.band);
    }
    // A gap is named with the file that a run of exactly that range would write.
    for (const RowBand& gap : uncovered_rows(inside, rows)) {
        problems.push_back(cat({"hiányzó sorok: "_w, band_range_text(gap), " (nincs meg a(z) "_w,
                                shown_name(band_file_path(input_path, band_range_text(gap))),
                                ", vagy az ezeket a sorokat tartalmazó sávfájl)"_w}));
    }
    return problems;
}

}  // namespace velora

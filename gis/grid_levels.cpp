/*
 * Reads the grid run's levels and extents files for the site, with the qualifier choosing the
 * draft's pair, and returns the levels only when both fit this input's grid. read_grid_levels lets
 * read_grid_result parse the pair and checks the levels as one band of every row. It then compares
 * the extents file with what write_grid_extents writes for this grid now. refuse turns any
 * mismatch into a VLError asking for a new run.
 */
#include "gis/grid_levels.hpp"

#include <locale>
#include <optional>
#include <sstream>
#include <string_view>
#include <utility>

#include "common/file_names.hpp"
#include "common/grid_result_file.hpp"
#include "common/result_names.hpp"
#include "common/text_encoding.hpp"
#include "common/text_lines.hpp"
#include "common/windows1250.hpp"
#include "diagnostics/vl_error.hpp"
#include "merge/band_content.hpp"
#include "runs/grid_file_format.hpp"

namespace velora {
using namespace literals;

namespace {

std::string shown_name(const std::string& path) {
    return convert_to_windows1250(file_name_part(path)).text;
}

[[noreturn]] void refuse(const std::string& path, std::string_view problem) {
    throw VLError(cat({"A(z) '", shown_name(path), "' eredményfájl nem használható: "_w, problem,
                       ". Futtassa újra a receptorháló számítást (rech)!"_w}));
}

std::string read_result_file(const std::string& path) {
    std::optional<std::string> content = read_whole_file(path);
    // No content is reported as a missing result, with the same request to run rech first.
    if (!content) {
        throw VLError(cat({"Nincs meg a(z) '"_w, shown_name(path),
                           "' eredményfájl: előbb futtassa a receptorháló számítást (rech)!"_w}));
    }
    return std::move(*content);
}

// The extents a run of this grid writes; the maximum line is the run's own.
void check_extents(const GisSite& site, const std::string& path) {
    const std::vector<std::string> lines = split_lines(read_result_file(path));
    std::ostringstream expected;
    // Classic locale and fixed notation, so the numbers are formatted the same way whatever the
    // user's locale.
    expected.imbue(std::locale::classic());
    expected << std::fixed;
    write_grid_extents(expected, site.model.grid, 0.0);
    const std::vector<std::string> expected_lines = split_lines(expected.str());
    if (lines.size() != expected_lines.size()) refuse(path, "nem öt sorból áll"_w);
    // Comparison starts at index 1, so the first line is never compared; only the line count above
    // covers it.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (lines[i] != expected_lines[i]) {
            refuse(path,
                   "a háló határai nem ennek a bemenetnek a hálóját adják: más háló vagy azóta "
                   "módosított bemenet eredménye"_w);
        }
    }
}

}  // namespace

std::vector<double> read_grid_levels(const GisSite& site) {
    const ReceptorGrid& grid = site.model.grid;
    const std::string dat_path =
        path_with_ext(site.input_path, result_suffix::grid_levels, site.qualifier);
    const std::string mxc_path =
        path_with_ext(site.input_path, result_suffix::grid_extents, site.qualifier);
    GridFileRead read = read_grid_result(dat_path, mxc_path);
    if (!read.ok()) throw VLError(read.message());
    // A whole run's file is laid out as a band of every row.
    const BandContent checked =
        check_band_content(read.levels, grid, site.coord_factor, RowBand{0, grid.rows - 1});
    if (!checked.sound()) refuse(dat_path, checked.problem);
    check_extents(site, mxc_path);
    return std::move(read.levels.levels_db);
}

}  // namespace velora

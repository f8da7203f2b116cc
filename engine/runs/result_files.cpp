#include "runs/result_files.hpp"

#include <cmath>
#include <fstream>
#include <iomanip>
#include <locale>

#include "common/file_names.hpp"
#include "common/result_names.hpp"
#include "common/windows1250.hpp"
#include "diagnostics/console.hpp"
#include "diagnostics/vl_error.hpp"
#include "propagation/detail_table.hpp"
#include "runs/grid_file_format.hpp"

namespace velora {
using namespace literals;

namespace {

[[noreturn]] void fail_result_file(std::string_view tag, const std::string& path) {
    throw VLError(cat({tag, "A(z) '", path, "' eredményfájl nem írható, az eredmény elveszne."_w}));
}

std::ofstream open_result_file(std::string_view tag, const std::string& path) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) fail_result_file(tag, path);
    file.imbue(std::locale::classic());
    file << std::fixed;
    return file;
}

void close_result_file(std::ofstream& file, std::string_view tag, const std::string& path) {
    file.close();
    if (file.fail()) fail_result_file(tag, path);
}

}  // namespace

void print_result_heading(const RunOptions& options, std::ostream& out) {
    if (options.quiet()) return;
    end_line(out);
    out << "EREDMÉNYEK FÁJLBA ÍRÁSA"_w;
    end_line(out);
    out << "-----------------------";
    end_line(out);
}

void write_observation_results(const Model& model, const RunOptions& options,
                               const std::vector<EnergyVector>& results, std::ostream& out) {
    print_result_heading(options, out);
    const std::string path = path_with_ext(options.input_path, result_suffix::observation_levels,
                                           options.result_qualifier);
    out << file_name_part(path);
    end_line(out);

    std::ofstream file = open_result_file("##5: ", path);
    for (std::size_t i = 0; i < model.observation_points.size(); ++i) {
        const ObservationPoint& point = model.observation_points[i];
        const EnergyVector& energy = results[i];
        // No zero guard: a point inside a building reads minus infinity.
        file << point.id << '\t' << std::setprecision(2) << point.position.x << ' '
             << point.position.y << '\t' << std::setprecision(1) << point.abs_height << '\t'
             << std::setprecision(2) << 10.0 * std::log10(energy.slots[0]);
        if (model.settings.band_mode) {
            file << "  (";
            for (std::size_t k = 1; k < energy.slot_count; ++k) {
                file << ' ' << 10.0 * std::log10(energy.slots[k]);
            }
            file << " )";
        }
        file << file_line_end;
    }
    close_result_file(file, "##5: ", path);

    if (model.settings.csv_detail) {
        out << file_name_part(path_with_ext(options.input_path, result_suffix::detail_table));
        end_line(out);
    }
    end_line(out);
}

}  // namespace velora

namespace velora {

void write_grid_results(const Model& model, const RunOptions& options, const GridResults& grid,
                        std::ostream& out) {
    const bool quiet = options.quiet();
    print_result_heading(options, out);
    const std::string dat_path =
        path_with_ext(options.input_path, result_suffix::grid_levels,
                    options.row_range_given ? row_band_qualifier(options.row_range_text)
                                            : options.result_qualifier);
    if (!quiet) out << file_name_part(dat_path) << "\t\t |";

    const ReceptorGrid& layout = model.grid;
    const double factor = output_coord_factor(model.settings);
    // About ten marks over the file; at least one point between two marks.
    const std::uint64_t mark_every = std::max<std::uint64_t>(
        1, static_cast<std::uint64_t>(std::llround(static_cast<double>(layout.columns * layout.rows) / 10.0)));
    std::ofstream file = open_result_file("##6: ", dat_path);
    for (std::size_t i = 0; i < grid.points.size(); ++i) {
        const ReceptorPoint& point = grid.points[i];
        write_grid_line(file, factor, point.position, grid.level_db(i));
        if ((i + 1) % layout.columns == 0) file << file_line_end;
        if (!quiet && (i + 1) % mark_every == 0) out << '>';
    }
    close_result_file(file, "##6: ", dat_path);
    if (quiet) return;

    out << '|';
    end_line(out);
    const std::string mxc_path =
        path_with_ext(options.input_path, result_suffix::grid_extents, options.result_qualifier);
    out << file_name_part(mxc_path);
    end_line(out);
    std::ofstream mxc = open_result_file("##7: ", mxc_path);
    write_grid_extents(mxc, layout, grid.max_level_db);
    close_result_file(mxc, "##7: ", mxc_path);
    end_line(out);
}

}  // namespace velora

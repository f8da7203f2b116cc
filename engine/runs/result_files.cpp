/*
 * Writes the observation-point ".vdat" and the grid ".dat" and ".mxc" through WholeFileWriter.
 * Each file is opened with the classic locale and fixed notation, finished, and then moved into
 * its final place. A failure at any of these steps throws a VLError tagged with that file's error
 * code. The console gets a common heading, the name of each file and, for the grid, a progress bar
 * of about ten marks. A quiet grid run writes only the ".dat" and prints nothing.
 */
#include "runs/result_files.hpp"

#include <cmath>
#include <iomanip>
#include <locale>

#include "common/file_names.hpp"
#include "common/result_names.hpp"
#include "common/whole_file.hpp"
#include "common/windows1250.hpp"
#include "diagnostics/console.hpp"
#include "diagnostics/vl_error.hpp"
#include "propagation/detail_table.hpp"
#include "runs/grid_file_format.hpp"

namespace velora {
using namespace literals;

namespace {

// Every result-file failure ends here: the tag, followed by a message naming the final path,
// thrown as VLError.
[[noreturn]] void fail_result_file(std::string_view tag, const std::string& path) {
    throw VLError(cat({tag, "A(z) '", path, "' eredményfájl nem írható, az eredmény elveszne."_w}));
}

// The file is written under a temporary name and replaces the final one
// only when complete: a failed or killed run keeps the previous results.
void open_result_file(WholeFileWriter& file, std::string_view tag) {
    if (!file.is_open()) fail_result_file(tag, file.final_path());
    // The classic locale gives decimal points and no digit grouping whatever the global locale is,
    // and fixed makes the later setprecision calls count decimal places.
    file.stream().imbue(std::locale::classic());
    file.stream() << std::fixed;
}

void finish_result_file(WholeFileWriter& file, std::string_view tag) {
    if (!file.finish()) fail_result_file(tag, file.final_path());
}

// A failed rename throws as well, so a result that never reached its final name cannot pass
// unnoticed.
void move_result_file_into_place(WholeFileWriter& file, std::string_view tag) {
    if (!file.move_into_place()) fail_result_file(tag, file.final_path());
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
    // The name is printed even when a quiet run suppresses the heading.
    out << file_name_part(path);
    end_line(out);

    WholeFileWriter vdat(path);
    open_result_file(vdat, "##5: ");
    std::ostream& file = vdat.stream();
    // results is indexed by point position and so needs at least one entry per observation point,
    // which is what run_observation_points returns.
    for (std::size_t i = 0; i < model.observation_points.size(); ++i) {
        const ObservationPoint& point = model.observation_points[i];
        const EnergyVector& energy = results[i];
        // No zero guard: a point inside a building reads minus infinity.
        file << point.id << '\t' << std::setprecision(2) << point.position.x << ' '
             << point.position.y << '\t' << std::setprecision(1) << point.abs_height << '\t'
             << std::setprecision(2) << 10.0 * std::log10(energy.slots[0]);
        // In band mode, slots 1 onwards follow the overall level, in parentheses on the same line.
        if (model.settings.band_mode) {
            file << "  (";
            for (std::size_t k = 1; k < energy.slot_count; ++k) {
                file << ' ' << 10.0 * std::log10(energy.slots[k]);
            }
            file << " )";
        }
        file << file_line_end;
    }
    finish_result_file(vdat, "##5: ");
    move_result_file_into_place(vdat, "##5: ");

    // Only the detail table's name is printed here; this function does not write that file.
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
    WholeFileWriter dat(dat_path);
    open_result_file(dat, "##6: ");
    for (std::size_t i = 0; i < grid.points.size(); ++i) {
        const ReceptorPoint& point = grid.points[i];
        write_grid_line(dat.stream(), factor, point.position, grid.level_db(i));
        // A line end after every `columns` points makes each grid row one line, so the points must
        // come in row order.
        if ((i + 1) % layout.columns == 0) dat.stream() << file_line_end;
        if (!quiet && (i + 1) % mark_every == 0) out << '>';
    }
    finish_result_file(dat, "##6: ");
    // A quiet run stops after the ".dat", with no closing bar and no ".mxc".
    if (quiet) {
        move_result_file_into_place(dat, "##6: ");
        return;
    }

    out << '|';
    end_line(out);
    const std::string mxc_path =
        path_with_ext(options.input_path, result_suffix::grid_extents, options.result_qualifier);
    out << file_name_part(mxc_path);
    end_line(out);
    WholeFileWriter mxc(mxc_path);
    // A failure opening or finishing the ".mxc" throws before either rename, so neither final file
    // is replaced.
    open_result_file(mxc, "##7: ");
    write_grid_extents(mxc.stream(), layout, grid.max_level_db);
    finish_result_file(mxc, "##7: ");
    // Both complete before either is renamed, the ".mxc" last (see the
    // header).
    move_result_file_into_place(dat, "##6: ");
    move_result_file_into_place(mxc, "##7: ");
    end_line(out);
}

}  // namespace velora

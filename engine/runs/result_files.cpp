#include "runs/result_files.hpp"

#include <cmath>
#include <fstream>
#include <iomanip>
#include <locale>

#include "console.hpp"
#include "paths.hpp"
#include "propagation/detail_table.hpp"
#include "vl_error.hpp"
#include "windows1250.hpp"

namespace velora {
using namespace literals;

namespace {

[[noreturn]] void fail_result_file(std::string_view tag, const std::string& path) {
    throw VLError(cat({tag, "A(z) '", path, "' eredményfájl nem írható, az eredmény elveszne."_w}));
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
    const std::string path = path_with_ext(options.input_path, ".vdat");
    out << file_name_part(path);
    end_line(out);

    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) fail_result_file("##5: ", path);
    file.imbue(std::locale::classic());
    file << std::fixed;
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
    file.close();
    if (file.fail()) fail_result_file("##5: ", path);

    if (model.settings.csv_detail) {
        out << file_name_part(path_with_ext(options.input_path, ".csv"));
        end_line(out);
    }
    end_line(out);
}

}  // namespace velora

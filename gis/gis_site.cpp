#include "gis/gis_site.hpp"

#include <sstream>

#include "common/windows1250.hpp"
#include "diagnostics/vl_error.hpp"
#include "input/site_reading.hpp"
#include "model/receiver_preparation.hpp"
#include "model/receptor_layout.hpp"
#include "runs/grid_file_format.hpp"
#include "runs/grid_run.hpp"
#include "runs/receptor_cover.hpp"
#include "runs/site_preparation.hpp"

namespace velora {
using namespace literals;

GisSite read_gis_site(const std::string& input_path, std::ostream& out) {
    GisSite site;
    site.input_path = input_path;
    Model& model = site.model;
    model = read_site_for_console(input_path, out);

    // Obstacle tops, terrain levels and the sources' radiating points (which
    // place a grid without an entered centre) exist only once prepared.
    std::ostringstream unheard;
    prepare_site(model, ObstacleSearch::indexed, unheard);
    model.grid.centre = grid_centre(model);
    site.coord_factor = output_coord_factor(model.settings);
    // A grid the engine could not hold in memory has no results to map.
    const std::uint64_t receptors = model.grid.columns * model.grid.rows;
    if (receptors > max_receptors_in_memory(false)) {
        throw VLError(cat(
            {"A receptorháló túl nagy a térképhez: "_w, std::to_string(receptors), " pont."_w}));
    }
    site.covered = covered_receptors(model);
    return site;
}

std::vector<std::uint8_t> covered_receptors(const Model& model) {
    const ReceptorGrid& grid = model.grid;
    const ReceptorLayout layout = receptor_layout(grid);
    std::vector<std::uint8_t> covered;
    covered.reserve(grid.columns * grid.rows);
    for (std::uint64_t row = 0; row < grid.rows; ++row) {
        for (std::uint64_t column = 0; column < grid.columns; ++column) {
            const Point position = layout.position(row, column);
            const double height_m = receptor_abs_height_m(model, position);
            covered.push_back(receptor_is_covered(model, position, height_m) ? 1 : 0);
        }
    }
    return covered;
}

}  // namespace velora

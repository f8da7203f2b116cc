#include "resum/site_model.hpp"

#include <sstream>

#include "diagnostics/vl_error.hpp"
#include "input/site_reading.hpp"
#include "model/receiver_preparation.hpp"
#include "runs/site_preparation.hpp"

namespace velora {

Model read_contrib_model(const std::string& input_path) {
    SiteReadOptions read_options;
    read_options.mode = RunMode::vip;
    read_options.report_missing_data = false;
    SiteReading reading = read_site_file(input_path, read_options);
    if (reading.error) throw located(reading.error->message, reading.error->origin);
    Model model = std::move(reading.model);
    // The preparation's own account of the sources belongs to a run.
    std::ostringstream unheard;
    prepare_site(model, ObstacleSearch::indexed, unheard);
    model.grid.centre = grid_centre(model);
    // The detail table belongs to the engine's run; a re-sum has no paths.
    model.settings.csv_detail = false;
    return model;
}

}  // namespace velora

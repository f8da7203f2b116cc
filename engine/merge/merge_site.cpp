#include "merge/merge_site.hpp"

#include <sstream>

#include "input/input_reader.hpp"
#include "input/input_session.hpp"
#include "model/receiver_preparation.hpp"
#include "model/run_options.hpp"
#include "runs/grid_file_format.hpp"
#include "runs/site_preparation.hpp"

namespace velora {

MergeSite read_merge_site(const std::string& input_path, std::ostream& out) {
    Model model;
    RunOptions options;
    options.input_path = input_path;
    options.run_mode = RunMode::rech;
    // Read as a band run of the first row reads it: quiet, and every grid
    // has a row 0.
    options.row_range_given = true;
    InputCounts counts;
    InputSession session{model, counts, options, out, {}};
    parse_input(session, read_input_lines(input_path), input_path, false);

    if (!model.grid.centre_given) {
        // The centre is the mean of the sources' radiating points, which
        // exist only once the sources are prepared.
        std::ostringstream unheard;
        prepare_site(model, ObstacleSearch::indexed, unheard);
        model.grid.centre = grid_centre(model);
    }
    return {input_path, model.grid, output_coord_factor(model.settings), model.input_hash,
            model.input_files};
}

}  // namespace velora

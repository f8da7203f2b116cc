#include "merge/merge_site.hpp"

#include <sstream>

#include "input/site_reading.hpp"
#include "model/receiver_preparation.hpp"
#include "runs/grid_file_format.hpp"
#include "runs/site_preparation.hpp"

namespace velora {

MergeSite read_merge_site(const std::string& input_path, std::ostream& out) {
    Model model = read_site_for_console(input_path, out);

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

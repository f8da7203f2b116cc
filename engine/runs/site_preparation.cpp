/*
 * Prepares a loaded model for calculation in place, in two calls. prepare_site builds the
 * attenuation tables, obstacles, an optional spatial index, reflectors and sources, and places the
 * observation points. prepare_for_runs then settles the grid centre, reports barrier loads when
 * the settings ask for them, and groups the reflecting sources. Both calls take the console stream
 * to print to.
 */
#include "runs/site_preparation.hpp"

#include <iomanip>

#include "common/windows1250.hpp"
#include "diagnostics/console.hpp"
#include "model/obstacle_preparation.hpp"
#include "model/obstacle_search.hpp"
#include "model/receiver_preparation.hpp"
#include "model/source_preparation.hpp"
#include "propagation/attenuation.hpp"
#include "propagation/reflection_candidates.hpp"
#include "runs/barrier_loads.hpp"

namespace velora {
using namespace literals;

namespace {

// The grid is centred on the entered point, or else on the mean position of
// the sources that radiate from a point of their own.
void settle_grid_centre(Model& model, const RunOptions& options, std::ostream& out) {
    ReceptorGrid& grid = model.grid;
    // The centre is set even in a quiet run; only the report below is skipped.
    grid.centre = grid_centre(model);
    if (options.quiet()) return;
    out << std::setprecision(1);
    // The two wordings tell a centre computed from the sources apart from one that was entered.
    if (!grid.centre_given) {
        out << "Receptorhálózat és egyben a források súlypontja (X,Y): "_w << grid.centre.x << "m "
            << grid.centre.y << "m";
    } else {
        out << "Receptorhálózat középpontja:  "_w << grid.centre.x << "m  " << grid.centre.y << "m";
    }
    end_line(out);
    end_line(out);
}

}  // namespace

void prepare_site(Model& model, ObstacleSearch search, std::ostream& out) {
    prepare_attenuation_tables(model);
    prepare_obstacles(model);
    // The index is built only for indexed search, and only after prepare_obstacles has run.
    if (search == ObstacleSearch::indexed) build_spatial_index(model);
    prepare_reflectors(model);
    prepare_sources(model, out);
    place_observation_points(model);
}

void prepare_for_runs(Model& model, const RunOptions& options, std::ostream& out,
                      BarrierLoadObserver* loads) {
    settle_grid_centre(model, options, out);
    // Barrier loads are reported only when the model's settings ask for them.
    if (model.settings.barrier_loads) report_barrier_loads(model, options, out, loads);
    group_reflecting_sources(model);
}

}  // namespace velora

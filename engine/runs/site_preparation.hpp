// The one order in which a read site is made ready for its runs. The engine,
// the bench and the tests that run whole sites all go through it, since
// every step depends on the ones before it (the index on the prepared
// obstacles, the reflection groups on the barrier loads' elements).
#pragma once

#include <ostream>

#include "model/model.hpp"
#include "model/run_options.hpp"

namespace velora {
class BarrierLoadObserver;
}

namespace velora {

// How a run finds the obstacles, faces and vegetation near a path. The
// plain way visits every one of them for every path; it gives the same bytes
// as the index and stays only so that tests can prove that.
enum class ObstacleSearch { indexed, plain };

// From the read input up to what the input summary shows: the attenuation
// tables, the obstacles and their index, the horizontal reflectors, the
// sources and their elements (said on `out`), the observation points.
void prepare_site(Model& model, ObstacleSearch search, std::ostream& out);

// After the summary: the grid's centre (said on `out` unless the run is
// quiet), the barrier loads, whose radiating elements join the sources, and
// then the groups of sources that share their reflecting faces.
// `loads`, when given, sees how each barrier is loaded.
void prepare_for_runs(Model& model, const RunOptions& options, std::ostream& out,
                      BarrierLoadObserver* loads = nullptr);

}  // namespace velora

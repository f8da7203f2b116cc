// The sound a noise barrier lets through: the levels arriving at its surface
// from the sources named for it, and the radiating elements that carry the
// transmitted sound into the later runs. Throws VLError when a named source
// does not exist.
#pragma once

#include <ostream>

#include "model/model.hpp"
#include "model/run_options.hpp"

namespace velora {

void report_barrier_loads(Model& model, const RunOptions& options, std::ostream& out);

}  // namespace velora

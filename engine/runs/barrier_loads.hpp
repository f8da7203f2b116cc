// The sound a noise barrier lets through: the levels arriving at its surface
// from the sources named for it, and the radiating elements that carry the
// transmitted sound into the later runs. Throws VLError when a named source
// does not exist.
#pragma once

#include <ostream>

#include "acoustics/bands.hpp"
#include "model/model.hpp"
#include "model/run_options.hpp"
#include "propagation/path_evaluation.hpp"

namespace velora {

// What a companion program sees of the loads: the energy each selected
// source brings to a patch, then whether that patch became a radiating
// element. The patch's level is linear in the sum of those energies.
class BarrierLoadObserver {
public:
    virtual ~BarrierLoadObserver() = default;
    // `source_position` in the model's sources, as the load evaluated it.
    virtual void incident(std::size_t source_position, const EnergyVector& energy) = 0;
    // The incidents since the last call made the element now last in the
    // model's sources; `where` is the point they were evaluated at.
    virtual void patch_made(const Model& model, std::size_t element_position,
                            const Receiver& where) = 0;
    // The incidents since the last call made no element.
    virtual void patch_dropped() = 0;
};

void report_barrier_loads(Model& model, const RunOptions& options, std::ostream& out,
                          BarrierLoadObserver* observer = nullptr);

}  // namespace velora

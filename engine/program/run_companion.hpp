// A program that runs the engine's own calculation and keeps more of it
// than the result files: it is told of the read input, of the prepared site
// and of the run, and observes them without changing a byte of what the
// engine prints or writes. Its functions may throw VLError, which ends the
// run as any engine error does.
#pragma once

#include "model/model.hpp"
#include "model/run_options.hpp"
#include "runs/barrier_loads.hpp"
#include "runs/run_observer.hpp"

namespace velora {

class RunCompanion {
public:
    virtual ~RunCompanion() = default;

    // The input is read and checked; nothing is prepared yet, so the
    // sources are those entered.
    virtual void input_read(const Model& model) = 0;
    // The sources and their elements are prepared; the barrier loads come
    // next and are observed through the returned observer (or none).
    virtual BarrierLoadObserver* site_prepared(const Model& model) = 0;
    // The observer of the run about to start on the ready model.
    virtual RunObserver& run_starts(const Model& model, const RunOptions& options) = 0;
    // The run's result files are written.
    virtual void results_written() = 0;
};

}  // namespace velora

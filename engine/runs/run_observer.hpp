// What a companion program sees of a run beyond its totals: every pair the
// run evaluates and every receiver it finishes. The engine's own runs go
// without one; the observed code paths are separate instantiations, so the
// plain run pays nothing for them. Nothing here throws; an observer's own
// functions may throw VLError, which ends the run like any calculation error.
#pragma once

#include <cstddef>

#include "acoustics/bands.hpp"
#include "propagation/path_evaluation.hpp"

namespace velora {

class RunObserver {
public:
    virtual ~RunObserver() = default;

    // Before the first receiver: the run's receiver count and, for the grid,
    // its task count and worker count (one task and one worker for the
    // observation points).
    virtual void run_starts(std::size_t receivers, std::size_t tasks, std::size_t workers) = 0;
    // A worker takes up task `task`, receivers [begin, end).
    virtual void task_starts(std::size_t task, std::size_t begin, std::size_t end) = 0;
    // The energy `source_position` (in the model's sources) delivers to the
    // receiver the worker is on.
    virtual void pair(std::size_t worker, std::size_t source_position, const EnergyVector& energy) = 0;
    // The worker's receiver `receiver` of task `task` is done with `total`;
    // receivers inside an obstacle get no call (they stay all zero).
    virtual void receiver_done(std::size_t worker, std::size_t task, std::size_t receiver,
                               const Receiver& where, const EnergyVector& total) = 0;
    // Task `task` and all before it are final; called in task order, on the
    // run's own thread.
    virtual void task_final(std::size_t task) = 0;
};

}  // namespace velora

/*
 * Lays out every receptor of the grid and computes chosen ones exactly on a thread pool.
 * lay_out_draft_receptors fills the arrays in row-major grid order with energies and flags zeroed;
 * compute_exactly splits the chosen indexes into chunks and hands each to compute_range with the
 * running thread's own evaluation context. Workers read the model and write only the slots of
 * their own chunk's receptors, which stay disjoint as long as `which` holds no index twice.
 */
#include "draft/exact_receptors.hpp"

#include <algorithm>
#include <future>

#include "diagnostics/vl_error.hpp"
#include "model/plan_geometry.hpp"
#include "model/receptor_layout.hpp"
#include "propagation/evaluate_pair.hpp"
#include "propagation/screening.hpp"
#include "runs/grid_run.hpp"
#include "runs/radiating_sources.hpp"
#include "runs/receptor_cover.hpp"
#include "runs/task_thread_pool.hpp"

namespace velora {

namespace {

// Enough tasks that a slow stretch of the grid (near many sources) does not
// hold one worker while the others wait.
constexpr std::size_t tasks_per_worker = 16;

void compute_range(const Model& model, DraftReceptors& receptors,
                   const std::vector<std::size_t>& which, ChunkRange range,
                   EvaluationContext& context) {
    for (std::size_t k = range.begin; k < range.end; ++k) {
        const std::size_t i = which[k];
        const Point position = receptors.positions[i];
        const double abs_height_m = receptors.abs_heights_m[i];
        // Set before the cover test, so a covered receptor also counts as exact and keeps the
        // energy 0 it was laid out with.
        receptors.exact[i] = 1;
        if (receptor_is_covered(model, position, abs_height_m)) {
            receptors.covered[i] = 1;
            continue;
        }
        const Receiver receiver{position, abs_height_m, model.grid.receptor_height, {}};
        EnergyVector sum = zero_energy(model.settings.band_mode);
        // One thread sums one receptor's sources in the model's order, so its floating-point total
        // is the same whichever chunk or worker computes it.
        for (const Source& source : model.sources) {
            if (!is_evaluated(source)) continue;
            sum += evaluate_pair(context, source, receiver);
        }
        receptors.energies[i] = sum.slots[0];
    }
}

}  // namespace

DraftReceptors lay_out_draft_receptors(const Model& model) {
    const ReceptorGrid& grid = model.grid;
    const std::size_t count = static_cast<std::size_t>(grid.columns * grid.rows);
    const ReceptorLayout layout = receptor_layout(grid);
    DraftReceptors receptors;
    receptors.positions.resize(count);
    receptors.abs_heights_m.assign(count, grid.receptor_height);
    receptors.energies.assign(count, 0.0);
    receptors.covered.assign(count, 0);
    receptors.exact.assign(count, 0);
    for (std::size_t i = 0; i < count; ++i) {
        // Row-major: with 10 columns, index 23 is row 2, column 3.
        receptors.positions[i] = layout.position(i / grid.columns, i % grid.columns);
        // Off terrain the grid run keeps the grid's height as it is.
        if (model.settings.terrain_present) {
            receptors.abs_heights_m[i] = receptor_abs_height_m(model, receptors.positions[i]);
        }
    }
    return receptors;
}

void compute_exactly(const Model& model, DraftReceptors& receptors,
                     const std::vector<std::size_t>& which, unsigned workers) {
    if (which.empty()) return;
    with_error_tag("##13:  ", [&] {
        // Declared before the pool, so the pool (and every task) ends first.
        std::vector<ScreeningContext> scratches;
        std::vector<EvaluationContext> contexts;
        // At least one thread, even when workers is 0.
        TTP::task_thread_pool pool(std::max(1u, workers));
        scratches.reserve(pool.thread_count());
        for (std::size_t w = 0; w < pool.thread_count(); ++w) {
            // One screening scratch per pool thread, so each task can take the context of the
            // worker index it is handed.
            scratches.push_back(reserved_screening_context());
        }
        contexts.reserve(scratches.size());
        for (ScreeningContext& scratch : scratches) contexts.emplace_back(model, scratch);

        // With 8 threads and 10,000 receptors this gives 128 chunks; with 50 receptors, 50 chunks.
        const std::size_t tasks = std::min(which.size(), pool.thread_count() * tasks_per_worker);
        std::vector<std::future<void>> futures;
        futures.reserve(tasks);
        for (std::size_t k = 0; k < tasks; ++k) {
            const ChunkRange range = chunk_range(which.size(), tasks, k);
            futures.push_back(pool.submit([&, range](std::size_t worker) {
                compute_range(model, receptors, which, range, contexts[worker]);
            }));
        }
        // Waits for every task in turn; get() rethrows here, within with_error_tag, an exception a
        // task threw.
        for (std::future<void>& future : futures) future.get();
    });
}

}  // namespace velora

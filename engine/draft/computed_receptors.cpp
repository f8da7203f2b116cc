/*
 * Computes the draft's chosen receptors on a thread pool, each pool thread with its own evaluation
 * context, view test and pair counts. compute_receptors splits the index list into chunks.
 * compute_range flags covered receptors and gives the rest receptor_energy. That function walks
 * the exact source records in order, handing a cluster group or a line's spans to the choosers and
 * then skipping past them. Each receptor writes only its own slots, and the worker counts are
 * summed after every task.
 */
#include "draft/computed_receptors.hpp"

#include <algorithm>
#include <future>

#include "diagnostics/vl_error.hpp"
#include "draft/span_view.hpp"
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
// hold one worker while the others wait, and that a progress bar moves in
// steps of its own size.
constexpr std::size_t tasks_per_worker = 16;
// The fewest chunks even on one thread, unless fewer receptors remain.
constexpr std::size_t least_tasks = 20;

// What one worker keeps between receptors.
struct DraftWorker {
    // Owned by compute_receptors' vectors and reached by one pool thread at a time through its
    // worker index.
    EvaluationContext& context;
    SpanViewTest& view;
    DraftPairCounts counts;
};

// Without either, line elements are evaluated one by one and clusters are ignored too.
bool merges(const DraftMethod& method) {
    return method.spans != nullptr && method.limits.max_angle_rad > 0.0;
}

// The receptor's energy from every radiating source; a line source's
// elements by the spans chosen for this receptor when merging is on.
double receptor_energy(const Model& model, const DraftMethod& method, const Receiver& receiver,
                       DraftWorker& worker) {
    EnergyVector sum = zero_energy(model.settings.band_mode);
    // A record a span or cluster choice settled on: one element, or a merged
    // span or cluster standing for several.
    const auto evaluate_record = [&](std::size_t record, bool merged) {
        // record indexes model.sources, so a choice may land on a span or cluster appended past
        // the exact records.
        sum += evaluate_pair(worker.context, model.sources[record], receiver);
        ++worker.counts.pairs;
        if (merged) ++worker.counts.merged_pairs;
    };
    const std::size_t exact_records = exact_record_count(model, method);
    for (std::size_t position = 0; position < exact_records; ++position) {
        const Source& source = model.sources[position];
        if (merges(method) && method.clusters != nullptr) {
            // Tested before is_evaluated; jumping to the group's last record lets the loop's
            // increment step past the whole group.
            if (const ElementGroup* group = method.clusters->group_at(position)) {
                choose_clusters(
                    *method.clusters, *group, receiver.position, receiver.abs_height_m, method.limits,
                    [&](const BoundingBox& area) { worker.view.gather(area); },
                    [&](Point a, Point b) { return worker.view.clear(receiver.position, a, b); },
                    evaluate_record);
                position = group->last_record;
                continue;
            }
        }
        if (!is_evaluated(source)) continue;
        const LineSpans* line = nullptr;
        if (merges(method) && source.kind == SourceKind::line_element && !source.parent_is_barrier) {
            line = method.spans->spans_of(source.parent);
        }
        // Spans are chosen only at a line's first element; any other element reaching here is
        // evaluated alone.
        if (line == nullptr || position != line->first_element) {
            sum += evaluate_pair(worker.context, source, receiver);
            ++worker.counts.pairs;
            continue;
        }
        choose_spans(
            model.sources, *line, receiver.position, receiver.abs_height_m, method.limits,
            [&](Point a, Point b) { worker.view.gather(receiver.position, a, b); },
            [&](Point a, Point b) { return worker.view.clear(receiver.position, a, b); },
            evaluate_record);
        position = line->first_element + line->element_count - 1;
    }
    // Only the first slot is kept, the value stored in energies.
    return sum.slots[0];
}

void compute_range(const Model& model, const DraftMethod& method, DraftReceptors& receptors,
                   const std::vector<std::size_t>& which, ChunkRange range, DraftWorker& worker) {
    for (std::size_t k = range.begin; k < range.end; ++k) {
        const std::size_t i = which[k];
        const Point position = receptors.positions[i];
        const double abs_height_m = receptors.abs_heights_m[i];
        // Set before the cover test, so a covered receptor, left at energy 0, also counts as
        // computed and later passes leave it alone.
        receptors.computed[i] = 1;
        if (receptor_is_covered(model, position, abs_height_m)) {
            receptors.covered[i] = 1;
            continue;
        }
        const Receiver receiver{position, abs_height_m, model.grid.receptor_height, {}};
        receptors.energies[i] = receptor_energy(model, method, receiver, worker);
    }
}

}  // namespace

DraftReceptors lay_out_draft_receptors(const Model& model) {
    const ReceptorGrid& grid = model.grid;
    // Row-major: index i is row i / columns and column i % columns.
    const std::size_t count = static_cast<std::size_t>(grid.columns * grid.rows);
    const ReceptorLayout layout = receptor_layout(grid);
    DraftReceptors receptors;
    receptors.positions.resize(count);
    receptors.abs_heights_m.assign(count, grid.receptor_height);
    receptors.energies.assign(count, 0.0);
    receptors.covered.assign(count, 0);
    receptors.computed.assign(count, 0);
    for (std::size_t i = 0; i < count; ++i) {
        receptors.positions[i] = layout.position(i / grid.columns, i % grid.columns);
        // Off terrain the grid run keeps the grid's height as it is.
        if (model.settings.terrain_present) {
            receptors.abs_heights_m[i] = receptor_abs_height_m(model, receptors.positions[i]);
        }
    }
    return receptors;
}

DraftPairCounts compute_receptors(const Model& model, const DraftMethod& method,
                                  DraftReceptors& receptors, const std::vector<std::size_t>& which,
                                  unsigned workers, const TaskProgress& progress) {
    DraftPairCounts total;
    if (which.empty()) {
        if (progress) progress(0, 0);
        return total;
    }
    // A standard exception from setup or from a task, rethrown by get, leaves as a VLError with
    // this tag.
    with_error_tag("##13:  ", [&] {
        // Declared before the pool, so the pool (and every task) ends first.
        std::vector<ScreeningContext> scratches;
        std::vector<EvaluationContext> contexts;
        std::vector<SpanViewTest> views;
        std::vector<DraftWorker> draft_workers;
        // One thread at least, even for 0 workers.
        TTP::task_thread_pool pool(std::max(1u, workers));
        scratches.reserve(pool.thread_count());
        for (std::size_t w = 0; w < pool.thread_count(); ++w) {
            scratches.push_back(reserved_screening_context());
        }
        // Reserving first keeps these vectors from reallocating, which would leave each
        // DraftWorker's references, and each context's reference to its scratch, dangling.
        contexts.reserve(scratches.size());
        views.reserve(scratches.size());
        draft_workers.reserve(scratches.size());
        for (ScreeningContext& scratch : scratches) {
            contexts.emplace_back(model, scratch);
            views.emplace_back(model);
            draft_workers.push_back({contexts.back(), views.back(), {}});
        }

        // Example: 4 threads give max(20, 64) = 64 tasks; 30 receptors would cap that at 30.
        const std::size_t tasks =
            std::min(which.size(), std::max(least_tasks, pool.thread_count() * tasks_per_worker));
        std::vector<std::future<void>> futures;
        futures.reserve(tasks);
        for (std::size_t k = 0; k < tasks; ++k) {
            const ChunkRange range = chunk_range(which.size(), tasks, k);
            futures.push_back(pool.submit([&, range](std::size_t worker) {
                compute_range(model, method, receptors, which, range, draft_workers[worker]);
            }));
        }
        if (progress) progress(0, tasks);
        // Waited on in submission order, so progress counts tasks in that order and a task's
        // exception surfaces at its own get.
        for (std::size_t k = 0; k < tasks; ++k) {
            futures[k].get();
            if (progress) progress(k + 1, tasks);
        }
        // Read only once every task has finished, when nothing else touches the counts.
        for (const DraftWorker& worker : draft_workers) total += worker.counts;
    });
    return total;
}

}  // namespace velora

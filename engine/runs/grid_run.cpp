/*
 * Computes the level at each receptor by summing the energy evaluate_pair returns for every
 * evaluated source. zajmod_rechalo lays the receptors out, restores finished ones from a backup,
 * raises them onto terrain, and cuts them into contiguous chunks submitted as pool tasks. Each
 * task writes only its own points and slots, using the EvaluationContext of the worker that runs
 * it. The calling thread waits for the tasks in submission order, which lets it move the progress
 * bar and save backups of a finished prefix of points. The runtime test instead runs one task for
 * a fixed time, prints an estimate and ends the process.
 */
#include "runs/grid_run.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <future>
#include <iomanip>
#include <type_traits>

#include "common/number_text.hpp"
#include "common/windows1250.hpp"
#include "diagnostics/console.hpp"
#include "diagnostics/vl_error.hpp"
#include "model/plan_geometry.hpp"
#include "model/receptor_layout.hpp"
#include "propagation/evaluate_pair.hpp"
#include "runs/backup.hpp"
#include "runs/radiating_sources.hpp"
#include "runs/receptor_cover.hpp"
#include "runs/run_observer.hpp"
#include "runs/task_thread_pool.hpp"

namespace velora {
using namespace literals;

namespace {

// Receptor records beyond this would crowd out everything else in memory.
constexpr double max_receptor_bytes = 8.0 * 1024 * 1024 * 1024;
// The runtime test measures for this long and scales up to the whole grid.
constexpr std::int64_t test_run_seconds = 14;
// Seconds the measured evaluations are taken to have lasted. compute_receptor_chunk divides the
// elapsed nanoseconds into whole seconds and stops only once more than 14 have passed, that is,
// after at least 15.
constexpr double test_run_scale = 15.0;

struct TestCounters {
    std::atomic<std::uint64_t> inside{0};
    std::atomic<std::uint64_t> evaluations{0};
};

// Frames 39 columns with a tick at every tenth one, printed above the progress marks.
std::string ruler_text() {
    std::string ruler = " |";
    for (int i = 1; i <= 39; ++i) ruler += (i % 10 == 0) ? '\'' : ' ';
    return ruler + "|";
}

void fill_receptor_heights(const Model& model, GridResults& grid, ChunkRange range) {
    for (std::size_t i = range.begin; i < range.end; ++i) {
        ReceptorPoint& point = grid.points[i];
        if (point.done) continue;
        point.abs_height = terrain_height(model, point.position) + model.grid.receptor_height;
    }
}

// Shared by every task of one run. The tasks write disjoint ranges of grid.points and grid.slots,
// and each task reaches only the context at its own worker index.
struct ChunkJob {
    const Model& model;
    const RunOptions& options;
    GridResults& grid;
    TestCounters counters;
    std::int64_t calculation_start_ns = 0;
    // One screening work area per worker, made for this run and so for this
    // model alone, and the context each worker evaluates with; by worker
    // index.
    std::vector<ScreeningContext> scratches;
    std::vector<EvaluationContext> contexts;
};

// Before the first task: the work areas are made here, not on a worker's
// first pair, and every worker's context starts on the run's model.
void prepare_worker_contexts(ChunkJob& job, std::size_t workers) {
    // All scratches are pushed before any context is made, so the scratch each context receives no
    // longer moves. Reserving the contexts keeps them in place as well.
    job.scratches.reserve(workers);
    for (std::size_t w = 0; w < workers; ++w) job.scratches.push_back(reserved_screening_context());
    job.contexts.reserve(workers);
    for (ScreeningContext& scratch : job.scratches) job.contexts.emplace_back(job.model, scratch);
}

// The plain run's observer: every call inlines to nothing.
struct NoObserver {
    void task_starts(std::size_t, ChunkRange) {}
    void pair(std::size_t, std::size_t, const EnergyVector&) {}
    void receiver_done(std::size_t, std::size_t, std::size_t, const Receiver&, const EnergyVector&) {}
};

// Adapts RunObserver to the calls compute_receptor_chunk makes, passing the chunk range as its two
// ends.
struct ForwardingObserver {
    RunObserver& observer;
    void task_starts(std::size_t task, ChunkRange range) {
        observer.task_starts(task, range.begin, range.end);
    }
    void pair(std::size_t worker, std::size_t source_position, const EnergyVector& energy) {
        observer.pair(worker, source_position, energy);
    }
    void receiver_done(std::size_t worker, std::size_t task, std::size_t receiver,
                       const Receiver& where, const EnergyVector& total) {
        observer.receiver_done(worker, task, receiver, where, total);
    }
};

// Observer is a template parameter so that the plain run compiles with no observer calls at all. A
// task fills receptors [range.begin, range.end) and marks each one done once its slots are
// written.
template <class Observer>
void compute_receptor_chunk(ChunkJob& job, ChunkRange range, std::size_t worker, std::size_t task,
                            Observer observer) {
    observer.task_starts(task, range);
    const Model& model = job.model;
    const bool test_run = job.options.test_run;
    EvaluationContext& context = job.contexts[worker];
    EnergyVector sum;
    for (std::size_t i = range.begin; i < range.end; ++i) {
        ReceptorPoint& point = job.grid.points[i];
        // raise_receptors_onto_terrain skips the runtime test, so its single task sets the heights
        // itself, including for points that are already done.
        if (test_run && model.settings.terrain_present) {
            point.abs_height = terrain_height(model, point.position) + model.grid.receptor_height;
        }
        if (point.done) continue;
        // A covered receptor stays not done, and its slots keep the zeros they were laid out with.
        if (receptor_is_covered(model, point.position, point.abs_height)) {
            if (test_run) ++job.counters.inside;
            continue;
        }
        // Every receptor stands at the grid's height above its own ground.
        const Receiver receiver{point.position, point.abs_height, model.grid.receptor_height, {}};
        sum = zero_energy(model.settings.band_mode);
        for (std::size_t s = 0; s < model.sources.size(); ++s) {
            const Source& source = model.sources[s];
            if (test_run && (steady_now_ns() - job.calculation_start_ns) / 1000000000 > test_run_seconds) {
                return;
            }
            if (!is_evaluated(source)) continue;
            // Only the observer's pair call needs each energy on its own, so only that branch
            // keeps it before adding.
            if constexpr (std::is_same_v<Observer, NoObserver>) {
                sum += evaluate_pair(context, source, receiver);
            } else {
                const EnergyVector energy = evaluate_pair(context, source, receiver);
                sum += energy;
                observer.pair(worker, s, energy);
            }
            if (test_run) ++job.counters.evaluations;
        }
        observer.receiver_done(worker, task, i, receiver, sum);
        // Slot 0 takes the total converted by level_of, while the other slots take the band
        // energies as summed. The observer saw the total before this conversion. If the test run
        // returns mid-receptor, that receptor stays not done.
        double* slots = &job.grid.slots[i * job.grid.slot_count];
        slots[0] = level_of(sum.slots[0]);
        for (std::size_t k = 1; k < job.grid.slot_count; ++k) slots[k] = sum.slots[k];
        point.done = true;
    }
}

// Scales the test's evaluations up to the pairs of every uncovered receptor and prints the
// estimate and the raw counts. It then leaves through ProcessExit{0} instead of returning.
[[noreturn]] void finish_runtime_test(const Model& model, const TestCounters& counters,
                                      std::clock_t setup_ticks, std::ostream& out) {
    const std::uint64_t receptors = model.grid.columns * model.grid.rows;
    // Clamped so that more covered receptors than the grid holds gives 0 rather than wrapping
    // around.
    const std::uint64_t outside = receptors - std::min(receptors, counters.inside.load());
    const std::uint64_t sources = model.sources.size();
    const std::uint64_t evaluations = counters.evaluations.load();
    const double pair_count = static_cast<double>(outside) * static_cast<double>(sources);
    // For example, 200,000 uncovered receptors and 50 sources make 10,000,000 pairs. With 500,000
    // evaluations in the test, that gives 20 × 15 = 300 s, which goes to the minutes branch as 300
    // / 60 = 5. When nothing was evaluated, the estimate is 0.
    const double estimate_s =
        evaluations == 0 ? 0.0
                         : std::trunc(pair_count / static_cast<double>(evaluations) * test_run_scale);
    end_line(out);
    out << std::fixed;
    if (estimate_s > 3600.0) {
        out << std::setprecision(2) << estimate_s / 3600.0 << " óra"_w;
    } else {
        out << std::setprecision(1) << estimate_s / 60.0 << " perc";
    }
    end_line(out);
    out << std::setprecision(0) << "15";
    end_line(out);
    out << evaluations;
    end_line(out);
    out << outside * sources;
    end_line(out);
    out << static_cast<long long>(setup_ticks) << ':' << format_bound(estimate_s) << ':' << sources;
    end_line(out);
    throw ProcessExit{0};
}

}  // namespace

std::int64_t steady_now_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Divides the fixed byte budget by one point's record plus its result slots: 32 doubles in band
// mode and 1 otherwise, the same slot counts lay_out_receptors uses.
std::uint64_t max_receptors_in_memory(bool band_mode) {
    const double slot_count = band_mode ? 32.0 : 1.0;
    return static_cast<std::uint64_t>(max_receptor_bytes /
                                      (sizeof(ReceptorPoint) + slot_count * sizeof(double)));
}

// For example, 10 points in 3 chunks give size 3 and remainder 1, so the chunks are [0,4), [4,7)
// and [7,10). The last chunk always ends at points.
ChunkRange chunk_range(std::size_t points, std::size_t chunks, std::size_t k) {
    const std::size_t size = points / chunks;
    const std::size_t remainder = points % chunks;
    ChunkRange range{k * size + std::min(k, remainder), (k + 1) * size + std::min(k + 1, remainder)};
    if (k + 1 == chunks) range.end = points;
    return range;
}

std::size_t grid_task_count(std::size_t points, std::size_t progress_rows, std::size_t threads,
                            bool test_run) {
    // For example, 40 progress rows and 4 threads want 40 tasks, while 8 threads want 64. A grid
    // of 10 points gets at most 10, and an empty grid gets none.
    const std::size_t wanted = test_run ? 1 : std::max(progress_rows, threads * threads);
    return std::min(wanted, points);
}

namespace {

void ensure_grid_fits_in_memory(const Model& model) {
    const std::uint64_t count = model.grid.receptor_count;
    const std::uint64_t most = max_receptors_in_memory(model.settings.band_mode);
    if (count > most) {
        throw VLError(cat({"A receptorháló "_w, std::to_string(count),
                           " pontja nem fér el a memóriában (egy futásban legfeljebb "_w,
                           std::to_string(most), " pont számolható), kérem javítsa!"_w}));
    }
}

void print_run_banner(std::ostream& out, unsigned threads) {
    end_line(out);
    out << "     ZAJSZÁMÍTÁS RECEPTORHÁLÓRA ("_w << threads << " szálon)"_w;
    end_line(out);
    out << "------------------------------------------------";
    end_line(out);
    out << "\t\t\t" << ruler_text();
    end_line(out);
}

// The receptors of this run (all rows, or the requested band of rows) at
// the grid's height above zero ground, with their result slots.
void lay_out_receptors(const Model& model, const RunOptions& options, GridResults& results) {
    const ReceptorGrid& grid = model.grid;
    const bool quiet = options.quiet();
    // In a quiet run, only rows row_first through row_last are counted; for example, rows 5 to 7
    // give 3 rows.
    results.slot_count = model.settings.band_mode ? 32 : 1;
    const std::uint64_t first_row = quiet ? static_cast<std::uint64_t>(options.row_first) : 0;
    results.rows = quiet ? static_cast<std::uint64_t>(options.row_last - options.row_first) + 1
                         : grid.rows;
    const std::uint64_t count = grid.receptor_count;
    const ReceptorLayout layout = receptor_layout(grid);
    results.points.resize(count);
    results.slots.assign(count * results.slot_count, 0.0);
    for (std::uint64_t i = 0; i < count; ++i) {
        // Point i lies at row first_row + i / columns and column i % columns. With 100 columns and
        // first_row 5, point 250 sits at row 7, column 50.
        results.points[i].position = layout.position(first_row + i / grid.columns, i % grid.columns);
        results.points[i].abs_height = grid.receptor_height;
    }
}

// Points restored from a backup are final from the start; the others
// become final as their tasks are waited for.
std::vector<bool> restore_from_backup(const GridBackups& backups, GridResults& results,
                                      std::ostream& out) {
    std::vector<bool> restored(results.points.size(), false);
    // Without resume, or when read_backup_data reports failure, no point counts as restored.
    if (backups.resume && read_backup_data(backups.data_path, results, out)) {
        for (std::size_t i = 0; i < restored.size(); ++i) restored[i] = results.points[i].done;
    }
    return restored;
}

// On terrain, every receptor stands at the grid's height above its own
// ground; the runtime test leaves that to its single task.
void raise_receptors_onto_terrain(const Model& model, const RunOptions& options,
                                  TTP::task_thread_pool& pool, GridResults& results) {
    const std::size_t count = results.points.size();
    if (!model.settings.terrain_present || options.test_run || count == 0) return;
    // There are never more chunks than points, so no chunk is empty. The by-reference captures
    // stay valid because the pool is waited on before returning.
    const std::size_t chunks = std::min<std::size_t>(options.worker_count, count);
    for (std::size_t k = 0; k < chunks; ++k) {
        pool.submit([&, range = chunk_range(count, chunks, k)] {
            fill_receptor_heights(model, results, range);
        });
    }
    pool.wait_until_idle();
}

std::vector<std::future<void>> submit_receptor_tasks(ChunkJob& job, TTP::task_thread_pool& pool,
                                                     std::size_t tasks, RunObserver* observer) {
    const std::size_t count = job.grid.points.size();
    std::vector<std::future<void>> futures;
    futures.reserve(tasks);
    for (std::size_t k = 0; k < tasks; ++k) {
        const ChunkRange range = chunk_range(count, tasks, k);
        if (observer == nullptr) {
            futures.push_back(pool.submit([&job, range, k](std::size_t worker) {
                compute_receptor_chunk(job, range, worker, k, NoObserver{});
            }));
        } else {
            futures.push_back(pool.submit([&job, range, k, observer](std::size_t worker) {
                compute_receptor_chunk(job, range, worker, k, ForwardingObserver{*observer});
            }));
        }
    }
    return futures;
}

// Waits for the tasks in order, moving the progress bar (or printing the
// percentage in a quiet run) and saving backups at their interval.
void follow_progress(std::vector<std::future<void>>& futures, const RunOptions& options,
                     const GridBackups& backups, const std::vector<bool>& restored,
                     GridTimers& timers, GridResults& results, RunObserver* observer,
                     std::ostream& out) {
    const std::size_t tasks = futures.size();
    const std::size_t count = results.points.size();
    long marks = 1;
    // Futures are taken in submission order, so after each one every point before the end of that
    // chunk is final. get also rethrows any exception the task raised.
    for (std::size_t finished = 0; finished < tasks;) {
        futures[finished].get();
        if (observer != nullptr) observer->task_final(finished);
        ++finished;
        // Marks start at 1 and stop below due, so a whole run prints progress_rows − 1 of them.
        // For example, with 40 progress rows and 80 tasks, after task 10 due is 5 and marks 1 to 4
        // are printed.
        const long due = std::lround(static_cast<double>(finished) / static_cast<double>(tasks) *
                                     options.progress_rows);
        for (; marks < due; ++marks) {
            if (!options.quiet()) {
                out << '>';
                out.flush();
            } else {
                // A quiet run prints each mark as a percentage, for example mark 4 of 40 as 10.
                // finish_grid then supplies the final 100.
                out << std::fixed << std::setprecision(0)
                    << static_cast<double>(marks) / options.progress_rows * 100.0;
                end_line(out);
            }
        }
        if (backups.enabled && steady_now_ns() - timers.last_backup_ns >= backups.interval_ns) {
            // The chunk of the task just waited for bounds the points the backup saves as final.
            // restored tells which of those points were done before this run.
            const std::size_t final_points = chunk_range(count, tasks, finished - 1).end;
            write_backup_data(backups.data_path, results, final_points, restored);
            write_backup_index(backups.index_path,
                               {options.worker_count, steady_now_ns(), backups.input_hash});
            timers.last_backup_ns = steady_now_ns();
        }
    }
}

void finish_grid(GridResults& results, bool quiet, std::ostream& out) {
    for (std::size_t i = 0; i < results.points.size(); ++i) {
        // max_level_db starts at 0, so the reported maximum is never below 0. Covered receptors
        // count with the 0 in their untouched slot.
        results.max_level_db = std::max(results.max_level_db, results.level_db(i));
    }
    if (!quiet) {
        out << "|\tmax. dB = " << std::setprecision(1) << results.max_level_db << " dB";
        end_line(out);
        end_line(out);
    } else {
        out << "100";
        end_line(out);
    }
}

}  // namespace

GridResults zajmod_rechalo(const Model& model, RunOptions& options, GridTimers& timers,
                           const GridBackups& backups, std::ostream& out, RunObserver* observer) {
    const bool quiet = options.quiet();
    // options is changed in place. A quiet run, the runtime test and a worker count of 0 all run
    // on one worker, and the banner prints that count.
    if (options.test_run || quiet || options.worker_count == 0) options.worker_count = 1;
    ensure_grid_fits_in_memory(model);

    GridResults results;
    // Declared before the pool: the pool is destroyed first, so no task can
    // outlive what it works on, also when an error leaves early.
    ChunkJob job{model, options, results, {}, 0, {}, {}};
    TTP::task_thread_pool pool(options.worker_count);
    prepare_worker_contexts(job, pool.thread_count());
    if (!quiet) print_run_banner(out, options.worker_count);
    lay_out_receptors(model, options, results);
    const std::vector<bool> restored = restore_from_backup(backups, results, out);

    // Only the steps inside this lambda run under the error tag. The memory check, layout and
    // backup restore above it do not.
    return with_error_tag("##13:  ", [&]() -> GridResults {
        raise_receptors_onto_terrain(model, options, pool, results);

        const std::clock_t setup_ticks = std::clock() - timers.process_start_clock;
        timers.calculation_start_ns = steady_now_ns();
        job.calculation_start_ns = timers.calculation_start_ns;
        if (!quiet) {
            out << "\treceptorháló\t |"_w;
            out.flush();
        }

        const std::size_t tasks =
            grid_task_count(results.points.size(), static_cast<std::size_t>(options.progress_rows),
                            options.worker_count, options.test_run);
        if (observer != nullptr) observer->run_starts(results.points.size(), tasks, pool.thread_count());
        std::vector<std::future<void>> futures = submit_receptor_tasks(job, pool, tasks, observer);
        // The test waits for its one task, and finish_runtime_test never returns, so
        // follow_progress and the backups are skipped. With no points, there is no task to wait
        // for.
        if (options.test_run) {
            if (!futures.empty()) futures.front().get();
            finish_runtime_test(model, job.counters, setup_ticks, out);
        }
        follow_progress(futures, options, backups, restored, timers, results, observer, out);
        pool.wait_until_idle();
        finish_grid(results, quiet, out);
        return std::move(results);
    });
}

}  // namespace velora

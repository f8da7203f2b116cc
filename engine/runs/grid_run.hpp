// The "rech" run: levels on every receptor of the grid, computed on the
// worker pool, with the progress bar, the runtime test and row-limited runs.
// Throws VLError ("##13:  ...") when the grid cannot be calculated, and
// ProcessExit{0} after the runtime test.
#pragma once

#include <cstdint>
#include <ctime>
#include <ostream>
#include <string>
#include <vector>

#include "model/model.hpp"
#include "model/run_options.hpp"

namespace velora {

struct ReceptorPoint {
    Point position;
    double abs_height = 0.0;
    bool done = false;
};

// The receptors of one run in grid order (row by row from the top, west to
// east) and their result slots: slot 0 holds the level in dB once a point is
// done, further slots band energies.
struct GridResults {
    std::vector<ReceptorPoint> points;
    std::vector<double> slots;
    std::size_t slot_count = 1;
    std::uint64_t rows = 0;  // rows of this run
    double max_level_db = 0.0;

    double level_db(std::size_t point) const { return slots[point * slot_count]; }
};

struct GridTimers {
    std::clock_t process_start_clock = 0;
    std::int64_t calculation_start_ns = 0;  // steady clock
    std::int64_t last_backup_ns = 0;        // steady clock
};

// Where and how often the run saves its state, and whether it goes on from
// an earlier backup.
struct GridBackups {
    bool enabled = false;  // never in row-limited runs or the runtime test
    bool resume = false;
    std::string data_path;
    std::string index_path;
    std::uint64_t input_hash = 0;
    std::int64_t interval_ns = 0;
};

// The largest number of receptors one run may hold in memory.
std::uint64_t max_receptors_in_memory(bool band_mode);

// Chunk k of n points cut into `chunks` contiguous chunks, the first
// n mod chunks of them one point larger: [begin, end).
struct ChunkRange {
    std::size_t begin = 0;
    std::size_t end = 0;
};
ChunkRange chunk_range(std::size_t points, std::size_t chunks, std::size_t k);

// Tasks of a grid run: at least the progress steps and the square of the
// thread count, at most one per point.
std::size_t grid_task_count(std::size_t points, std::size_t progress_rows, std::size_t threads,
                            bool test_run);

class RunObserver;

// `observer`, when given, sees every pair and receptor of the run.
GridResults zajmod_rechalo(const Model& model, RunOptions& options, GridTimers& timers,
                           const GridBackups& backups, std::ostream& out,
                           RunObserver* observer = nullptr);

std::int64_t steady_now_ns();

}  // namespace velora

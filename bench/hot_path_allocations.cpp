// Proves that evaluating source-receiver pairs allocates nothing once a
// worker's screening work area is warm, on a real site read and prepared the
// way velora4 does it.
//
// Every pair of a grid run goes through evaluate_pair; a single heap
// allocation there is multiplied by the number of pairs and serialises the
// workers on the allocator, which is what keeps the worker pool from scaling.
// The program also prints how many pair evaluations a full grid run of the
// site makes, which bench/run.sh turns into evaluations per second.
//
//   hot_path_allocations SITE.inp [RECEIVERS] [--trace]
//
// Exit code 0 when no allocation was counted, 1 when some were, 2 when the
// site cannot be read.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <execinfo.h>
#include <iomanip>
#include <iostream>
#include <limits>
#include <new>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "diagnostics/vl_error.hpp"
#include "input/input_reader.hpp"
#include "input/input_session.hpp"
#include "model/model.hpp"
#include "model/plan_geometry.hpp"
#include "model/receptor_layout.hpp"
#include "model/run_options.hpp"
#include "propagation/evaluate_pair.hpp"
#include "runs/radiating_sources.hpp"
#include "runs/site_preparation.hpp"

// ---------------------------------------------------------------------------
// Counting allocator. Every form of global operator new is replaced, so that
// the standard library's own allocations (strings, streams, containers) are
// seen as well as ours. Counting is switched on only around the measured
// loops; reading and preparing the site allocates freely.

namespace {

std::atomic<bool> counting{false};
std::atomic<std::uint64_t> allocation_count{0};
// With --trace the first few counted allocations print their call stack,
// which names the engine function that allocated.
bool tracing = false;
constexpr std::uint64_t traced_allocations = 5;

void note_allocation() {
    if (!counting.load(std::memory_order_relaxed)) return;
    const std::uint64_t number = allocation_count.fetch_add(1, std::memory_order_relaxed) + 1;
    if (tracing && number <= traced_allocations) {
        // backtrace() uses malloc, not operator new, so this cannot recurse.
        void* frames[32];
        const int depth = backtrace(frames, 32);
        const char header[] = "\n-- allocation on the measured path:\n";
        (void)!write(2, header, sizeof header - 1);
        backtrace_symbols_fd(frames, depth, 2);
    }
}

void* allocate(std::size_t size) {
    note_allocation();
    if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
    throw std::bad_alloc();
}

void* allocate_aligned(std::size_t size, std::align_val_t alignment) {
    note_allocation();
    const auto align = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a size that is a multiple of the alignment.
    const std::size_t rounded = (std::max<std::size_t>(size, 1) + align - 1) / align * align;
    if (void* block = std::aligned_alloc(align, rounded)) return block;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, std::align_val_t alignment) {
    return allocate_aligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return allocate_aligned(size, alignment);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    try {
        return allocate_aligned(size, alignment);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t alignment,
                     const std::nothrow_t&) noexcept {
    try {
        return allocate_aligned(size, alignment);
    } catch (...) {
        return nullptr;
    }
}

void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(block);
}

// ---------------------------------------------------------------------------

namespace {

using namespace velora;

constexpr std::size_t default_receivers = 400;
// A slow engine still gets a verdict in reasonable time: receivers are
// measured until this budget is spent (at least one receiver always is).
constexpr double measuring_budget_s = 10.0;

struct GridReceptor {
    Point position;
    double abs_height_m = 0.0;
};

std::vector<GridReceptor> grid_receptors(const Model& model) {
    const ReceptorGrid& grid = model.grid;
    const ReceptorLayout layout = receptor_layout(grid);
    std::vector<GridReceptor> receptors;
    receptors.reserve(grid.columns * grid.rows);
    for (std::uint64_t row = 0; row < grid.rows; ++row) {
        for (std::uint64_t column = 0; column < grid.columns; ++column) {
            const Point position = layout.position(row, column);
            receptors.push_back(
                {position, terrain_height(model, position) + grid.receptor_height});
        }
    }
    return receptors;
}

int run(const std::string& path, std::size_t wanted_receivers) {
    Model model;
    RunOptions options;
    options.run_mode = RunMode::rech;
    options.input_path = path;
    InputCounts counts;
    // The echo of the input is of no interest here, unless reading fails.
    std::ostringstream echo;
    InputSession session{model, counts, options, echo, {}};
    try {
        parse_input(session, read_input_lines(path), path, false);
        if (!check_basic_data(session)) {
            std::cerr << echo.str() << "\nthe site is not complete\n";
            return 2;
        }
        prepare_site(model, ObstacleSearch::indexed, echo);
        prepare_for_runs(model, options, echo);
    } catch (const std::exception& error) {
        std::cerr << echo.str() << "\ncannot read the site: " << error.what() << '\n';
        return 2;
    }

    std::vector<const Source*> sources;
    for (const Source& source : model.sources) {
        if (is_evaluated(source)) sources.push_back(&source);
    }
    const std::vector<GridReceptor> receptors = grid_receptors(model);
    std::vector<const GridReceptor*> outside;
    for (const GridReceptor& receptor : receptors) {
        if (!covering_obstacles(model, receptor.position, receptor.abs_height_m)) {
            outside.push_back(&receptor);
        }
    }
    std::cout << "site: " << path << '\n'
              << "obstacle search: indexed\n"
              << "radiating sources: " << sources.size() << '\n'
              << "receptors: " << receptors.size() << ", outside obstacles: " << outside.size()
              << '\n'
              << "evaluations per grid run: "
              << static_cast<std::uint64_t>(outside.size()) * sources.size() << '\n';
    if (sources.empty() || outside.empty()) {
        std::cerr << "nothing to evaluate\n";
        return 2;
    }

    // Receivers spread over the whole grid, so that near and far, screened
    // and open paths all take part; shuffled (with a fixed seed) so that a
    // run cut short by the time budget still samples the whole grid.
    const std::size_t stride = std::max<std::size_t>(1, outside.size() / wanted_receivers);
    std::vector<Receiver> receivers;
    for (std::size_t i = 0; i < outside.size() && receivers.size() < wanted_receivers; i += stride) {
        receivers.push_back({outside[i]->position, outside[i]->abs_height_m,
                             model.grid.receptor_height, {}});
    }
    std::mt19937 shuffler(20261212);
    std::shuffle(receivers.begin() + 1, receivers.end(), shuffler);

    // Made as a grid run makes it for each of its workers.
    ScreeningContext scratch = reserved_screening_context();
    EvaluationContext context(model, scratch);
    // One call per source on one receiver warms the screening work area;
    // later calls must reuse it.
    double checksum = 0.0;
    for (const Source* source : sources) {
        checksum += evaluate_pair(context, *source, receivers.front()).slots[0];
    }

    // A counter that never counts would pass every time.
    const bool trace_wanted = tracing;
    tracing = false;
    allocation_count.store(0);
    counting.store(true);
    ::operator delete(::operator new(64));
    counting.store(false);
    tracing = trace_wanted;
    if (allocation_count.load() != 1) {
        std::cerr << "the allocation counter does not work\n";
        return 2;
    }

    std::uint64_t pairs = 0;
    std::uint64_t receptor_checks = 0;
    allocation_count.store(0);
    counting.store(true);
    const auto started = std::chrono::steady_clock::now();
    // The grid run's per-receptor obstacle test is on the same path, so it
    // is counted and timed with the pairs, as in a real run.
    std::size_t receivers_measured = 0;
    for (const Receiver& receiver : receivers) {
        if (receivers_measured > 0 &&
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() >
                measuring_budget_s) {
            break;
        }
        ++receivers_measured;
        receptor_checks += covering_obstacles(model, receiver.position, receiver.abs_height_m) ? 0 : 1;
        EnergyVector sum = zero_energy(model.settings.band_mode);
        for (const Source* source : sources) {
            sum += evaluate_pair(context, *source, receiver);
            ++pairs;
        }
        checksum += sum.slots[0];
    }
    const auto finished = std::chrono::steady_clock::now();
    counting.store(false);
    const std::uint64_t allocations = allocation_count.load();

    const double seconds = std::chrono::duration<double>(finished - started).count();
    const double per_pair = static_cast<double>(allocations) / static_cast<double>(pairs);
    std::cout << "measured: " << pairs << " pairs on " << receivers_measured << " receivers ("
              << receptor_checks << " open)\n"
              << "in-process pairs per second (one thread): " << std::fixed << std::setprecision(0)
              << static_cast<double>(pairs) / seconds << '\n'
              << "energy checksum: " << std::scientific << std::setprecision(6) << checksum << '\n'
              << "allocations: " << allocations << '\n'
              << "allocations per pair: " << std::defaultfloat << std::setprecision(6) << per_pair
              << '\n';
    if (allocations != 0) {
        std::cout << "FAIL: the pair evaluation allocates on the heap"
                  << (tracing ? "" : " (--trace shows where)") << '\n';
        return 1;
    }
    std::cout << "PASS: no allocation on the pair evaluation path\n";
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    const auto trace = std::find(arguments.begin(), arguments.end(), "--trace");
    if (trace != arguments.end()) {
        tracing = true;
        arguments.erase(trace);
        // The first backtrace() loads the unwinder; not while counting.
        void* frame[1];
        backtrace(frame, 1);
    }
    if (arguments.empty() || arguments.size() > 2) {
        std::cerr << "usage: hot_path_allocations SITE.inp [RECEIVERS] [--trace]\n";
        return 2;
    }
    std::size_t receivers = default_receivers;
    if (arguments.size() == 2) {
        try {
            receivers = static_cast<std::size_t>(std::stoul(arguments[1]));
        } catch (const std::exception&) {
            receivers = 0;
        }
        if (receivers == 0) {
            std::cerr << "RECEIVERS must be a positive number\n";
            return 2;
        }
    }
    return run(arguments[0], receivers);
}

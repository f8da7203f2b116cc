/*
 * Re-sums a whole contribution store and writes the outcome through the engine's result writers.
 * resum_store reads each receiver record once and fills one receiver-major energy array per factor
 * set. write_resummed_results reshapes one array either into observation-point energy vectors or
 * into grid levels, and hands it to the matching writer. If writing throws, the mode's result
 * files are removed before the exception goes on.
 */
#include "resum/resummed_results.hpp"

#include <algorithm>
#include <filesystem>

#include "acoustics/bands.hpp"
#include "model/receptor_layout.hpp"
#include "resum/receiver_resum.hpp"
#include "resum/variant_names.hpp"
#include "runs/grid_run.hpp"
#include "runs/result_files.hpp"

namespace velora {

namespace {

// Cuts the flat array into one vector per observation point; with 3 slots, point 2 takes values 6
// to 8.
std::vector<EnergyVector> observation_energies(const ResummedEnergies& result) {
    const std::size_t slots = result.slot_count;
    std::vector<EnergyVector> vectors(result.energies.size() / slots);
    for (std::size_t i = 0; i < vectors.size(); ++i) {
        vectors[i].slot_count = slots;
        std::copy_n(&result.energies[i * slots], slots, vectors[i].slots.begin());
    }
    return vectors;
}

// As the grid run leaves its results: slot 0 a level, the others energies,
// the maximum over every receptor from 0 dB.
GridResults grid_levels(const Model& model, const ResummedEnergies& result) {
    const ReceptorGrid& grid = model.grid;
    const ReceptorLayout layout = receptor_layout(grid);
    GridResults levels;
    levels.slot_count = result.slot_count;
    levels.rows = grid.rows;
    levels.slots = result.energies;
    levels.points.resize(result.energies.size() / result.slot_count);
    for (std::size_t i = 0; i < levels.points.size(); ++i) {
        // Receivers run row by row: index i lies in row i / columns, column i % columns, so with
        // 10 columns index 23 is row 2, column 3.
        levels.points[i].position = layout.position(i / grid.columns, i % grid.columns);
        levels.points[i].abs_height = grid.receptor_height;
        levels.points[i].done = true;
        double& slot0 = levels.slots[i * levels.slot_count];
        // Only slot 0 turns into a level, in place on the copied array; the other slots stay
        // energies.
        slot0 = level_of(slot0);
        levels.max_level_db = std::max(levels.max_level_db, slot0);
    }
    return levels;
}

}  // namespace

std::vector<ResummedEnergies> resum_store(ContributionStoreReader& reader,
                                          const std::vector<SourceFactors>& factor_sets) {
    const StoreHeader& header = reader.header();
    const std::size_t slots = header.slot_count;
    std::vector<ResummedEnergies> results(factor_sets.size());
    for (ResummedEnergies& result : results) {
        result.slot_count = slots;
        result.energies.assign(header.receiver_count * slots, 0.0);
    }
    ReceiverRecord record;
    for (std::uint64_t r = 0; r < header.receiver_count; ++r) {
        // The reader itself refuses a store that ends before its count.
        reader.next(record);
        // Every factor set is re-summed against the same record before the next is read, so the
        // store is traversed once however many variants there are.
        for (std::size_t v = 0; v < factor_sets.size(); ++v) {
            resum_receiver(record, factor_sets[v], slots, &results[v].energies[r * slots]);
        }
    }
    return results;
}

void write_resummed_results(const Model& model, const std::string& input_path, StoreMode mode,
                            const std::string& qualifier, const ResummedEnergies& result,
                            std::ostream& out) {
    RunOptions options;
    options.input_path = input_path;
    options.run_mode = mode == StoreMode::vip ? RunMode::vip : RunMode::rech;
    options.result_qualifier = qualifier;
    try {
        if (mode == StoreMode::vip) {
            write_observation_results(model, options, observation_energies(result), out);
        } else {
            write_grid_results(model, options, grid_levels(model, result), out);
        }
    } catch (...) {
        remove_begun_files(result_paths(input_path, mode, qualifier));
        throw;
    }
}

void remove_begun_files(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        // Each removal's error is caught and dropped, so a path that was never created does not
        // stop the others being removed.
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
}

}  // namespace velora

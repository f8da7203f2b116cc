// The observer of a contribution run: sums each receiver's pairs by entered
// source, adds the skipped sources at their entered level, and hands the
// finished receivers to the store in receiver order as their tasks become
// final, so that only finished tasks not yet written are held in memory.
// Throws VLError when the store cannot be written or a pair not evaluated.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "contrib/source_attribution.hpp"
#include "resum/contribution_store.hpp"
#include "runs/run_observer.hpp"

namespace velora {

class StoreRecorder final : public RunObserver {
public:
    // `header` without its receiver count, which the run gives.
    StoreRecorder(const Model& model, const SourceAttribution& attribution, std::string store_path,
                  StoreHeader header);

    void run_starts(std::size_t receivers, std::size_t tasks, std::size_t workers) override;
    void task_starts(std::size_t task, std::size_t begin, std::size_t end) override;
    void pair(std::size_t worker, std::size_t source_position, const EnergyVector& energy) override;
    void receiver_done(std::size_t worker, std::size_t task, std::size_t receiver,
                       const Receiver& where, const EnergyVector& total) override;
    void task_final(std::size_t task) override;

    // Puts the complete store in place.
    void commit();

private:
    struct Worker {
        std::vector<double> energies;  // entered × slots of the receiver under way
        std::unique_ptr<ScreeningContext> scratch;
        std::unique_ptr<EvaluationContext> context;
    };
    struct TaskRecords {
        std::size_t begin = 0;
        std::size_t end = 0;
        std::vector<double> values;  // per receiver: totals, then entered × slots
    };

    std::size_t record_size() const { return slot_count_ * (1 + attribution_.entered_count()); }

    const Model& model_;
    const SourceAttribution& attribution_;
    std::string store_path_;
    StoreHeader header_;
    std::size_t slot_count_ = 1;
    std::vector<Worker> workers_;
    std::vector<TaskRecords> tasks_;
    std::unique_ptr<ContributionStoreWriter> writer_;
};

}  // namespace velora

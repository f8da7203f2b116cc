/*
 * Fills a contribution store as a run observer. The run announces its size first. Each worker then
 * adds its pairs per entered source into its own buffer. Each finished receiver becomes one record
 * in its task's block, and each final task's block is appended to the writer and then released. A
 * record holds the receiver's totals followed by every entered source's slots, with the run's
 * sources scaled back to an operating ratio of 100 %. commit puts the store in place after the
 * tasks are written.
 */
#include "contrib/store_recorder.hpp"

#include <algorithm>
#include <utility>

#include "propagation/screening.hpp"

namespace velora {

StoreRecorder::StoreRecorder(const Model& model, const SourceAttribution& attribution,
                             std::string store_path, StoreHeader header)
    : model_(model),
      attribution_(attribution),
      store_path_(std::move(store_path)),
      header_(std::move(header)),
      slot_count_(header_.slot_count) {}

void StoreRecorder::run_starts(std::size_t receivers, std::size_t tasks, std::size_t workers) {
    header_.receiver_count = receivers;
    // The writer is made only here, since the receiver count it needs in the header is first known
    // now.
    writer_ = std::make_unique<ContributionStoreWriter>(store_path_, header_);
    tasks_.assign(tasks, {});
    workers_.resize(workers);
    for (Worker& worker : workers_) {
        worker.energies.assign(slot_count_ * attribution_.entered_count(), 0.0);
        if (!attribution_.any_skipped()) continue;
        // Each worker gets its own work area, and only when skipped sources exist, so add_skipped
        // evaluates pairs without sharing state between workers.
        worker.scratch = std::make_unique<ScreeningContext>(reserved_screening_context());
        worker.context = std::make_unique<EvaluationContext>(model_, *worker.scratch);
    }
}

void StoreRecorder::task_starts(std::size_t task, std::size_t begin, std::size_t end) {
    TaskRecords& records = tasks_[task];
    records.begin = begin;
    records.end = end;
    // Example: one slot and three entered sources give four doubles per receiver.
    records.values.assign((end - begin) * record_size(), 0.0);
}

void StoreRecorder::pair(std::size_t worker, std::size_t source_position, const EnergyVector& energy) {
    double* energies = workers_[worker].energies.data();
    std::size_t entered = 0;
    const std::vector<PatchShare>* shares = nullptr;
    if (attribution_.entered_of(source_position, entered, shares)) {
        double* slots = energies + entered * slot_count_;
        for (std::size_t k = 0; k < slot_count_; ++k) slots[k] += energy.slots[k];
        return;
    }
    for (const PatchShare& share : *shares) {
        add_patch_share(share, energy, slot_count_, energies + share.entered * slot_count_);
    }
}

void StoreRecorder::receiver_done(std::size_t worker, std::size_t task, std::size_t receiver,
                                  const Receiver& where, const EnergyVector& total) {
    Worker& own = workers_[worker];
    TaskRecords& records = tasks_[task];
    double* record = records.values.data() + (receiver - records.begin) * record_size();
    std::copy_n(total.slots.begin(), slot_count_, record);
    double* energies = record + slot_count_;
    const std::size_t count = attribution_.entered_count();
    // The run's sources back at 100 %; skipped ones arrive (through barriers
    // and directly) at their entered level already.
    for (std::size_t j = 0; j < count; ++j) {
        // Skipped sources were prepared again at 100 %, so dividing them would scale them twice.
        const double divisor = attribution_.skipped(j) ? 1.0 : attribution_.ratio_divisor(j);
        for (std::size_t k = 0; k < slot_count_; ++k) {
            energies[j * slot_count_ + k] = own.energies[j * slot_count_ + k] / divisor;
        }
    }
    if (own.context != nullptr) attribution_.add_skipped(*own.context, where, energies);
    // Cleared for the worker's next receiver, whose pairs start from zero.
    std::fill(own.energies.begin(), own.energies.end(), 0.0);
}

void StoreRecorder::task_final(std::size_t task) {
    TaskRecords& records = tasks_[task];
    const std::size_t size = record_size();
    for (std::size_t i = 0; i < records.end - records.begin; ++i) {
        const double* record = records.values.data() + i * size;
        // Passes the totals and the entered part as two pointers into the same record.
        writer_->append(record, record + slot_count_);
    }
    // Swapping with an empty vector frees the block's memory, so only unwritten finished tasks
    // stay held.
    std::vector<double>().swap(records.values);
}

void StoreRecorder::commit() { writer_->commit(); }

}  // namespace velora

/*
 * Hooks contribution recording into an engine run through calls that must come in this order.
 * input_read copies the entered sources. site_prepared moves them into a SourceAttribution that
 * observes barrier loading. run_starts builds the store header and a StoreRecorder that observes
 * the run, and results_written commits the store. Each step depends on the previous one, since
 * run_starts and results_written dereference attribution_ and recorder_ without checking, and
 * model_ must stay alive until the results are written.
 */
#include "contrib/contribution_companion.hpp"

#include <sstream>

#include "resum/contribution_table.hpp"
#include "resum/store_path.hpp"

namespace velora {

void ContributionCompanion::input_read(const Model& model) { entered_ = model.sources; }

BarrierLoadObserver* ContributionCompanion::site_prepared(const Model& model) {
    attribution_ = std::make_unique<SourceAttribution>(std::move(entered_), model);
    return attribution_.get();
}

RunObserver& ContributionCompanion::run_starts(const Model& model, const RunOptions& options) {
    StoreHeader header;
    header.mode = options.run_mode == RunMode::vip ? StoreMode::vip : StoreMode::rech;
    header.band_mode = model.settings.band_mode;
    header.slot_count = header.band_mode ? EnergyVector::band_mode_slots : 1;
    header.geometry_hash = model.geometry_hash;
    header.input_hash = model.input_hash;
    // Each entered source is stored in attribution order with its id, kind, power, operating ratio
    // and whether attribution skipped it.
    for (std::size_t j = 0; j < attribution_->entered_count(); ++j) {
        const Source& source = attribution_->entered()[j];
        header.sources.push_back({source.id, source.kind, source.lw, source.operating_ratio,
                                  attribution_->skipped(j)});
    }
    store_path_ = contribution_store_path(options.input_path, header.mode);
    input_path_ = options.input_path;
    points_run_ = header.mode == StoreMode::vip;
    model_ = &model;
    recorder_ = std::make_unique<StoreRecorder>(model, *attribution_, store_path_, std::move(header));
    return *recorder_;
}

void ContributionCompanion::results_written() {
    recorder_->commit();
    // The ranked table belongs to the points' store; it is written quietly,
    // since the console is the engine's own.
    if (points_run_) {
        std::ostringstream unseen;
        write_contribution_table(*model_, input_path_, store_path_, unseen);
    }
}

}  // namespace velora

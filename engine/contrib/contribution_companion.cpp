#include "contrib/contribution_companion.hpp"

#include "common/result_names.hpp"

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
    for (std::size_t j = 0; j < attribution_->entered_count(); ++j) {
        const Source& source = attribution_->entered()[j];
        header.sources.push_back({source.id, source.kind, source.lw, source.operating_ratio,
                                  attribution_->skipped(j)});
    }
    recorder_ = std::make_unique<StoreRecorder>(
        model, *attribution_,
        path_with_ext(options.input_path, result_suffix::contribution_store), std::move(header));
    return *recorder_;
}

void ContributionCompanion::results_written() { recorder_->commit(); }

}  // namespace velora

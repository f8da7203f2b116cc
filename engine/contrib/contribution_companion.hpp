// The contribution run's companion to the engine's driver: takes the entered
// sources as read, learns how barriers share out their load, and records
// the run into SITE.contrib beside the input. Throws VLError when the store
// cannot be written.
#pragma once

#include <memory>
#include <vector>

#include "contrib/source_attribution.hpp"
#include "contrib/store_recorder.hpp"
#include "program/run_companion.hpp"

namespace velora {

class ContributionCompanion final : public RunCompanion {
public:
    void input_read(const Model& model) override;
    BarrierLoadObserver* site_prepared(const Model& model) override;
    RunObserver& run_starts(const Model& model, const RunOptions& options) override;
    void results_written() override;

private:
    std::vector<Source> entered_;
    std::unique_ptr<SourceAttribution> attribution_;
    std::unique_ptr<StoreRecorder> recorder_;
};

}  // namespace velora

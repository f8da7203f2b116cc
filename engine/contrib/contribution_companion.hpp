// The contribution run's companion to the engine's driver: takes the entered
// sources as read, learns how barriers share out their load, and records
// the run into its store beside the input (SITE.contrib for the grid,
// SITE-vip.contrib for the observation points, where it also writes the
// ranked contribution table). Throws VLError when a file cannot be written.
#pragma once

#include <memory>
#include <string>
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
    std::string store_path_;
    std::string input_path_;
    bool points_run_ = false;
    const Model* model_ = nullptr;
};

}  // namespace velora

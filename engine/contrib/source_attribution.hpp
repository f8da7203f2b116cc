// Which entered source each radiating entry of a prepared model speaks for:
// an entered point source for itself, an element for its parent, and a patch
// of a loaded noise barrier for every source that reaches the barrier, in
// proportion to the energy each brings to that patch (band by band). Also
// the sources the run skips (operating ratio 0, or no level at all), made
// ready once more at their entered level, to be evaluated for the store
// alone. Functions that evaluate pairs throw VLError as evaluate_pair does.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "acoustics/bands.hpp"
#include "model/model.hpp"
#include "propagation/path_evaluation.hpp"
#include "runs/barrier_loads.hpp"

namespace velora {

// An entered source's part of a barrier patch's energy, per slot.
struct PatchShare {
    std::size_t entered = 0;
    std::array<double, EnergyVector::band_mode_slots> fraction{};
};

// Adds `share` of a patch's `energy` to an entered source's `slots`. In
// band mode slot 0 is the sum of the source's band parts, as the engine sums
// a pair's bands: sources of different spectra share a patch band by band,
// so one fraction of the total would not give each its own.
inline void add_patch_share(const PatchShare& share, const EnergyVector& energy, std::size_t slot_count,
                            double* slots) noexcept {
    if (slot_count == 1) {
        slots[0] += share.fraction[0] * energy.slots[0];
        return;
    }
    double bands_sum = 0.0;
    for (std::size_t k = 1; k < slot_count; ++k) {
        const double part = share.fraction[k] * energy.slots[k];
        slots[k] += part;
        bands_sum += part;
    }
    slots[0] += bands_sum;
}

class SourceAttribution final : public BarrierLoadObserver {
public:
    // `entered`: the sources as read, before preparation; `model`: the same
    // model once its sources are prepared (barrier loads still to come).
    SourceAttribution(std::vector<Source> entered, const Model& model);

    std::size_t entered_count() const { return entered_.size(); }
    const std::vector<Source>& entered() const { return entered_; }
    bool skipped(std::size_t entered) const { return skipped_[entered]; }
    // What an energy of the source at its run level is divided by to give
    // it at an operating ratio of 100 %.
    double ratio_divisor(std::size_t entered) const { return ratio_divisor_[entered]; }

    // The entered source `source_position` speaks for, or, for a barrier
    // patch, no value and its shares.
    bool entered_of(std::size_t source_position, std::size_t& entered,
                    const std::vector<PatchShare>*& shares) const;

    // Adds to `energies` (entered × slots) what every skipped source brings
    // to `where` at its entered level.
    void add_skipped(EvaluationContext& context, const Receiver& where, double* energies) const;
    bool any_skipped() const { return any_skipped_; }

    void incident(std::size_t source_position, const EnergyVector& energy) override;
    void patch_made(const Model& model, std::size_t element_position, const Receiver& where) override;
    void patch_dropped() override;

private:
    std::vector<Source> entered_;
    std::size_t slot_count_ = 1;
    // Per source of the model: the entered source's position, or
    // -1 - (the patch's position in patch_shares_).
    std::vector<std::int64_t> root_;
    std::vector<std::vector<PatchShare>> patch_shares_;
    std::vector<bool> skipped_;
    std::vector<double> ratio_divisor_;
    bool any_skipped_ = false;
    // Per entered source: its radiating records at its entered level and
    // 100 %, for skipped sources only.
    std::vector<std::vector<Source>> store_elements_;
    // The incidents of the patch under way, and the work area that
    // evaluates skipped sources at it.
    std::vector<std::pair<std::size_t, EnergyVector>> pending_;
    std::unique_ptr<ScreeningContext> scratch_;
};

}  // namespace velora

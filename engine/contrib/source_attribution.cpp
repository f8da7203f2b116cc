#include "contrib/source_attribution.hpp"

#include <sstream>
#include <utility>

#include "model/operating_ratio.hpp"
#include "model/source_preparation.hpp"
#include "propagation/evaluate_pair.hpp"
#include "propagation/screening.hpp"
#include "runs/radiating_sources.hpp"

namespace velora {

namespace {

// The ground, obstacles and settings of `model` without its sources: where
// skipped sources are prepared again without touching the run's model.
Model geometry_of(const Model& model) {
    Model scratch;
    scratch.obstacles = model.obstacles;
    scratch.obstacle_index = model.obstacle_index;
    scratch.wall_links = model.wall_links;
    scratch.vegetation_blocks = model.vegetation_blocks;
    scratch.reflectors = model.reflectors;
    scratch.grid = model.grid;
    scratch.settings = model.settings;
    scratch.tables = model.tables;
    scratch.spatial = model.spatial;
    return scratch;
}

// A ratio below 100 % lowered the run's level by its share; a ratio of 0
// or one without meaning changed nothing that scales.
double divisor_of(float ratio_pct) { return operating_ratio_share(ratio_pct); }

}  // namespace

SourceAttribution::SourceAttribution(std::vector<Source> entered, const Model& model)
    : entered_(std::move(entered)), slot_count_(model.settings.band_mode ? EnergyVector::band_mode_slots : 1) {
    const std::size_t count = entered_.size();
    root_.resize(model.sources.size(), 0);
    std::vector<bool> evaluated(count, false);
    for (std::size_t s = 0; s < model.sources.size(); ++s) {
        const Source& source = model.sources[s];
        const std::size_t root = is_element(source) ? source.parent : s;
        root_[s] = static_cast<std::int64_t>(root);
        if (root < count && is_evaluated(source)) evaluated[root] = true;
    }
    skipped_.resize(count);
    ratio_divisor_.resize(count);
    store_elements_.resize(count);

    Model scratch = geometry_of(model);
    std::vector<std::size_t> skipped_positions;
    for (std::size_t j = 0; j < count; ++j) {
        skipped_[j] = !evaluated[j];
        ratio_divisor_[j] = divisor_of(entered_[j].operating_ratio);
        if (!skipped_[j]) continue;
        any_skipped_ = true;
        Source again = entered_[j];
        again.operating_ratio = 100.0f;
        scratch.sources.push_back(std::move(again));
        skipped_positions.push_back(j);
    }
    if (!any_skipped_) return;
    // Their notices were printed when the run prepared them.
    std::ostringstream ignored;
    prepare_sources(scratch, ignored);
    const std::size_t again_count = skipped_positions.size();
    for (std::size_t s = 0; s < scratch.sources.size(); ++s) {
        Source& source = scratch.sources[s];
        const std::size_t owner = s < again_count ? s : source.parent;
        if (source.kind != SourceKind::point && source.kind != SourceKind::line_element) continue;
        // Out of the scratch model's lists: no reflection group, no parent.
        source.parent = Source::no_parent;
        source.reflection_group = Source::no_group;
        store_elements_[skipped_positions[owner]].push_back(std::move(source));
    }
    scratch_ = std::make_unique<ScreeningContext>(reserved_screening_context());
}

bool SourceAttribution::entered_of(std::size_t source_position, std::size_t& entered,
                                   const std::vector<PatchShare>*& shares) const {
    const std::int64_t root = root_[source_position];
    if (root >= 0) {
        entered = static_cast<std::size_t>(root);
        return true;
    }
    shares = &patch_shares_[static_cast<std::size_t>(-1 - root)];
    return false;
}

void SourceAttribution::add_skipped(EvaluationContext& context, const Receiver& where,
                                    double* energies) const {
    for (std::size_t j = 0; j < store_elements_.size(); ++j) {
        double* slots = energies + j * slot_count_;
        for (const Source& element : store_elements_[j]) {
            const EnergyVector energy = evaluate_pair(context, element, where);
            for (std::size_t k = 0; k < slot_count_; ++k) slots[k] += energy.slots[k];
        }
    }
}

void SourceAttribution::incident(std::size_t source_position, const EnergyVector& energy) {
    pending_.emplace_back(source_position, energy);
}

void SourceAttribution::patch_dropped() { pending_.clear(); }

void SourceAttribution::patch_made(const Model& model, std::size_t element_position,
                                   const Receiver& where) {
    const std::size_t count = entered_.size();
    std::vector<double> brought(count * slot_count_, 0.0);
    std::vector<bool> skipped_here(count, false);
    for (const auto& [position, energy] : pending_) {
        std::size_t entered = 0;
        const std::vector<PatchShare>* shares = nullptr;
        if (entered_of(position, entered, shares)) {
            if (entered >= count) continue;
            // A skipped source reached the patch at the run's level (0 dB):
            // it is counted at its entered level below instead.
            if (skipped_[entered]) {
                skipped_here[entered] = true;
                continue;
            }
            for (std::size_t k = 0; k < slot_count_; ++k) brought[entered * slot_count_ + k] += energy.slots[k];
        } else {
            // Through another barrier: that barrier's shares carry on.
            for (const PatchShare& share : *shares) {
                add_patch_share(share, energy, slot_count_, brought.data() + share.entered * slot_count_);
            }
        }
    }
    // The patch's energy as the run made it, skipped sources at their run
    // level (0 dB) included.
    std::array<double, EnergyVector::band_mode_slots> patch_total{};
    for (const auto& [position, energy] : pending_) {
        for (std::size_t k = 0; k < slot_count_; ++k) patch_total[k] += energy.slots[k];
    }
    pending_.clear();
    if (scratch_ != nullptr) {
        EvaluationContext context(model, *scratch_);
        for (std::size_t j = 0; j < count; ++j) {
            if (!skipped_here[j]) continue;
            for (const Source& element : store_elements_[j]) {
                const EnergyVector energy = evaluate_pair(context, element, where);
                for (std::size_t k = 0; k < slot_count_; ++k) brought[j * slot_count_ + k] += energy.slots[k];
            }
        }
    }
    // The patch's energy is linear in what the run's own sources bring it;
    // skipped sources get their part on the same scale. A patch that only
    // skipped sources reach still radiates in the run, from their 0 dB: its
    // energy is then the scale, so that a variant switching one of them on
    // gets the sound the barrier lets through.
    std::array<double, EnergyVector::band_mode_slots> run_total{};
    for (std::size_t j = 0; j < count; ++j) {
        if (skipped_[j]) continue;
        for (std::size_t k = 0; k < slot_count_; ++k) run_total[k] += brought[j * slot_count_ + k];
    }
    for (std::size_t k = 0; k < slot_count_; ++k) {
        if (!(run_total[k] > 0.0)) run_total[k] = patch_total[k];
    }
    std::vector<PatchShare> shares;
    for (std::size_t j = 0; j < count; ++j) {
        PatchShare share{j, {}};
        bool any = false;
        for (std::size_t k = 0; k < slot_count_; ++k) {
            const double part = brought[j * slot_count_ + k];
            if (part == 0.0 || !(run_total[k] > 0.0)) continue;
            share.fraction[k] = part / run_total[k];
            any = true;
        }
        if (any) shares.push_back(share);
    }
    if (root_.size() <= element_position) root_.resize(element_position + 1, 0);
    root_[element_position] = -1 - static_cast<std::int64_t>(patch_shares_.size());
    patch_shares_.push_back(std::move(shares));
}

}  // namespace velora

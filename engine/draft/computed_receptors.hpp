// The draft's computed receptors (the ones not interpolated): every
// radiating source through evaluate_pair, summed in the model's order, but
// with line sources taken by the spans choose_spans picks for the receptor
// and the point elements of area, facade and barrier sources by the
// clusters choose_clusters picks.
// With merging off (no hierarchy, or an angle of 0) that is the grid run's
// own evaluation on the 1 m elements, and such a receptor's level is the
// exact run's to the bit. Computed on a worker pool; the result of each
// receptor depends on nothing but the receptor, so the thread count changes
// no byte. Throws VLError ("##13:  ...") when a pair cannot be evaluated.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "draft/element_clusters.hpp"
#include "draft/line_spans.hpp"
#include "model/model.hpp"

namespace velora {

// The receptors of the whole grid in grid order and what the draft knows of
// them so far.
struct DraftReceptors {
    std::vector<Point> positions;
    std::vector<double> abs_heights_m;
    std::vector<double> energies;  // A-weighted, summed over sources
    // One byte per flag, not std::vector<bool>: workers set the flags of
    // neighbouring receptors at the same time.
    std::vector<std::uint8_t> covered;   // inside an obstacle: no level, 0 in the file
    std::vector<std::uint8_t> computed;  // computed, not interpolated
};

// How many source-receptor pairs the draft evaluated, and how many of them
// were spans standing for several line elements.
struct DraftPairCounts {
    std::uint64_t pairs = 0;
    std::uint64_t merged_pairs = 0;

    DraftPairCounts& operator+=(const DraftPairCounts& other) {
        pairs += other.pairs;
        merged_pairs += other.merged_pairs;
        return *this;
    }
};

// How computed receptors take line sources and point elements: `spans`
// null or limits.max_angle_rad 0 means element by element, as the exact
// run; `clusters` null leaves point elements alone.
struct DraftMethod {
    const SpanHierarchy* spans = nullptr;
    const ClusterHierarchy* clusters = nullptr;
    SpanLimits limits;
};

// How many of the model's source records are the exact run's own: a draft
// appends its spans and clusters after them, standing for the same elements.
inline std::size_t exact_record_count(const Model& model, const DraftMethod& method) {
    return method.spans != nullptr ? method.spans->exact_record_count : model.sources.size();
}

// Lays out every receptor of the model's grid at its height, as the grid
// run does; nothing computed yet.
DraftReceptors lay_out_draft_receptors(const Model& model);

// Told on the calling thread how many of the tasks are done, first with 0
// and then as each finishes in order; with no receptors to compute, once
// with 0 of 0.
using TaskProgress = std::function<void(std::size_t done, std::size_t tasks)>;

// Computes the receptors `which` (ascending grid indexes, not yet computed)
// on `workers` threads; returns the pairs it evaluated.
DraftPairCounts compute_receptors(const Model& model, const DraftMethod& method,
                                  DraftReceptors& receptors, const std::vector<std::size_t>& which,
                                  unsigned workers, const TaskProgress& progress = {});

}  // namespace velora

// The draft map of a grid: the coarse subgrid computed, cells whose corners
// disagree or that hold an obstacle or a source computed receptor by
// receptor, every other receptor interpolated from its cell's corners.
// Throws VLError ("##13:  ...") when a pair cannot be evaluated.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "draft/computed_receptors.hpp"
#include "draft/element_clusters.hpp"
#include "draft/refinement.hpp"
#include "model/model.hpp"

namespace velora {

// The largest angle a merged span or cluster may take up by default:
// 2 degrees. On the error bench's towns nearly every receptor is computed,
// so the merged spans make most of a draft's error, and it shrinks with the
// angle: at 8 degrees the towns kept inside 95 % within 0.2 dB of the exact
// run, but a town outside the bench did not (95th percentile 0.21 dB). At
// 2 degrees the 95th percentile falls to less than half of 8 degrees' on
// every town, which leaves room for towns the bench does not hold, for a
// quarter to a half more time than at 8 degrees.
inline constexpr double default_span_angle_deg = 2.0;

struct DraftSettings {
    std::uint64_t step = default_draft_step;              // receptors between coarse lines
    double threshold_db = default_draft_threshold_db;     // largest corner difference interpolated
    double span_angle_deg = default_span_angle_deg;       // 0: line sources element by element
    unsigned worker_count = 1;
};

struct DraftMap {
    DraftReceptors receptors;
    DraftPairCounts counts;
};

// The two passes of a draft, in the order they run.
enum class DraftPass { coarse, refinement };
using DraftProgress = std::function<void(DraftPass pass, std::size_t done, std::size_t tasks)>;

// Every receptor of the model's grid, computed or interpolated; the model is
// ready for runs (prepare_for_runs done) and `method` says how computed
// receptors take line sources. `progress` hears each pass's tasks as
// compute_receptors tells them.
DraftMap compute_draft_map(const Model& model, const DraftSettings& settings,
                           const DraftMethod& method, const DraftProgress& progress = {});

// The level the result file holds for receptor `i`: 0 for a covered one.
double draft_level_db(const DraftReceptors& receptors, std::size_t i);

}  // namespace velora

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
// 8 degrees. Chosen on every site of the error bench (built-up district,
// dense blocks, motorway with barriers, industrial site, terrain): there it
// keeps 99 % of receptors within 0.5 dB and 95 % within 0.2 dB of the exact
// run with room to spare (the dense blocks come closest: 98.8 % within
// 0.2 dB), while halving the angle gains accuracy nobody asked for at up to
// a third more time.
inline constexpr double default_span_angle_deg = 8.0;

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

// The draft map of a grid: the coarse subgrid computed exactly, cells whose
// corners disagree or that hold an obstacle or a source computed receptor by
// receptor, every other receptor interpolated from its cell's corners.
// Throws VLError ("##13:  ...") when a pair cannot be evaluated.
#pragma once

#include <cstdint>

#include "draft/exact_receptors.hpp"
#include "draft/refinement.hpp"
#include "model/model.hpp"

namespace velora {

struct DraftSettings {
    std::uint64_t step = default_draft_step;              // receptors between coarse lines
    double threshold_db = default_draft_threshold_db;     // largest corner difference interpolated
    unsigned worker_count = 1;
};

// Every receptor of the model's grid, exact or interpolated; the model is
// ready for runs (prepare_for_runs done).
DraftReceptors compute_draft_map(const Model& model, const DraftSettings& settings);

// The level the result file holds for receptor `i`: 0 for a covered one.
double draft_level_db(const DraftReceptors& receptors, std::size_t i);

}  // namespace velora

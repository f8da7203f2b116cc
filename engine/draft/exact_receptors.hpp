// The draft's exactly computed receptors: the grid run's own evaluation of
// one receptor (every radiating source through evaluate_pair, summed in the
// model's order on the 1 m elements), so such a receptor's level is the
// exact run's to the bit. Computed on a worker pool; the result of each
// receptor depends on nothing but the receptor, so the thread count changes
// no byte. Throws VLError ("##13:  ...") when a pair cannot be evaluated.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/model.hpp"
#include "propagation/path_evaluation.hpp"

namespace velora {

// The receptors of the whole grid in grid order and what the draft knows of
// them so far.
struct DraftReceptors {
    std::vector<Point> positions;
    std::vector<double> abs_heights_m;
    std::vector<double> energies;  // A-weighted, summed over sources
    // One byte per flag, not std::vector<bool>: workers set the flags of
    // neighbouring receptors at the same time.
    std::vector<std::uint8_t> covered;  // inside an obstacle: no level, 0 in the file
    std::vector<std::uint8_t> exact;    // computed, not interpolated
};

// Lays out every receptor of the model's grid at its height, as the grid
// run does; nothing computed yet.
DraftReceptors lay_out_draft_receptors(const Model& model);

// Computes the receptors `which` (ascending grid indexes, not yet exact) on
// `workers` threads.
void compute_exactly(const Model& model, DraftReceptors& receptors,
                     const std::vector<std::size_t>& which, unsigned workers);

}  // namespace velora

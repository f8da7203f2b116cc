// Turns every entered source into what the propagation calculation knows:
// point sources and line elements with absolute heights, corrected and
// spread levels and directivity tables. Throws VLError for a facade source
// on a missing building side and for sources too large to split.
#pragma once

#include <cstddef>
#include <ostream>

#include "model/model.hpp"

namespace velora {

// The most elements one entered source may make: beyond it the elements
// alone would take gigabytes, and the run would never end.
inline constexpr double max_elements_per_source = 5'000'000;
// The most elements all sources together may make: each one alone within
// its bound, many of them could still exhaust memory (some 500 bytes each).
inline constexpr double max_elements_total = 5'000'000;

// Prepares `sources[position]` and appends its elements to `sources`, after
// the `entered` sources of the input. Notices (a zero-length line source, an
// area source without cell size) go to `out`.
void prepare_source(Model& model, std::size_t position, std::size_t entered, std::ostream& out);

// Every source entered in the input, in list order.
void prepare_sources(Model& model, std::ostream& out);

// Lowers the emission of a source that runs only `operating_ratio` percent of
// the time: lw and, when it holds its 31 values, band_lw. A ratio of 0 sets
// lw and every band value to 0 dB; 100 or more leaves the source alone.
void apply_operating_ratio(Source& source) noexcept;

}  // namespace velora

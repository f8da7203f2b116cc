// A source's directivity: its table made from its entered pairs, and the
// deviation it adds towards a bearing. Sources without directivity keep no
// table and radiate evenly.
#pragma once

#include "acoustics/directivity.hpp"
#include "model/model.hpp"

namespace velora {

// Replaces any earlier table; a source without directivity is left alone.
inline void build_directivity_table(Source& source) {
    if (source.has_directivity) source.directivity_table = directivity_table_of(source.directivity_pairs);
}

// Kir in dB; 0 for a source without directivity or whose table has not been
// built.
inline double directivity_at(const Source& source, double bearing_deg) noexcept {
    return source.has_directivity ? directivity_at(source.directivity_table, bearing_deg) : 0.0;
}

}  // namespace velora

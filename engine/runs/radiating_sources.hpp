// Which entries of the source list a run evaluates. Nothing here throws.
#pragma once

#include "model/model.hpp"

namespace velora {

// Parents of elements (line, facade and area sources) are represented by
// their elements; a source that never runs, or has no level at all, radiates
// nothing.
inline bool is_evaluated(const Source& source) {
    if (source.kind != SourceKind::point && source.kind != SourceKind::line_element) return false;
    if (source.silent) return false;
    return !(source.lw == 0.0 && !source.has_bands);
}

}  // namespace velora

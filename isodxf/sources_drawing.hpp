// The drawing of the point, line and horizontal area sources of an input
// file, each as an outline with its id as a label, all on the layer
// "forrasok". Facade sources of the current format are not drawn.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace isodxf {

// Writes the whole drawing to `drawing` and the found sources to `console`.
// Throws BadConversion on a source line with too few fields for its kind.
void write_sources_drawing(const std::vector<std::string>& input_lines, std::ostream& drawing,
                           std::ostream& console);

}  // namespace isodxf

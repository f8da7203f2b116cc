// Names of the two drawings, derived from the paths they are made from, and
// the tests that keep a drawing from landing on a file it is made from.
// Nothing here throws except on allocation failure.
#pragma once

#include <string>
#include <string_view>

namespace isodxf {

std::string sources_drawing_name(std::string_view input_path);  // stem + "-forrasok.dxf"
std::string contour_drawing_name(std::string_view table_path);  // stem + ".dxf"

// An input that is a sources drawing itself, or whose drawing would be the
// input.
bool refused_input_name(std::string_view input_path);

// A table whose drawing would be the table, the input or the sources
// drawing.
bool refused_table_name(std::string_view table_path, std::string_view input_path);

}  // namespace isodxf

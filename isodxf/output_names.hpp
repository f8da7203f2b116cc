// Names of the two drawings, derived from the paths they are made from, and
// the tests that keep a drawing from landing on a file it is made from.
// Nothing here throws except on allocation failure.
#pragma once

#include <string>
#include <string_view>

namespace isodxf {

// The path without the extension of its file-name part: "dir.v2/site.inp"
// gives "dir.v2/site", and "dir.v2/site" stays as it is.
std::string_view path_stem(std::string_view path);

std::string sources_drawing_name(std::string_view input_path);  // stem + "-forrasok.dxf"
std::string contour_drawing_name(std::string_view table_path);  // stem + ".dxf"

// Equal names (ASCII case ignored, as Windows compares them) or two names of
// one existing file (a link, or "./a" beside "a").
bool same_file(std::string_view a, std::string_view b);

// An input that is a sources drawing itself, or whose drawing would be the
// input.
bool refused_input_name(std::string_view input_path);

// A table whose drawing would be the table, the input or the sources
// drawing.
bool refused_table_name(std::string_view table_path, std::string_view input_path);

}  // namespace isodxf

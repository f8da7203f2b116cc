// The drawing of the iso-level lines of a gnuplot contour table: a layer per
// contour header, named after the level and the unit, and a polyline per
// curve.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace isodxf {

// The level in 6 significant digits, "_" and the unit, with the first "."
// turned into "_" because CAD programs do not accept it in layer names:
// 47.5 and "dB" give "47_5_dB".
std::string layer_name(double level, std::string_view unit);

// Writes the whole drawing to `drawing` and the layers to `console`. Throws
// BadConversion on a data line with fewer than three values and on a contour
// header whose level is not a number.
void write_contour_drawing(const std::vector<std::string>& table_lines, std::string_view unit,
                           std::ostream& drawing, std::ostream& console);

}  // namespace isodxf

// One run of the converter: the checks, then the sources drawing, then the
// contour drawing.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace isodxf {

// The arguments after the program path; returns the exit code, 0 when both
// drawings were written, 1 otherwise. Every failure has been reported on
// `console` by then. Throws only on allocation failure.
int run_conversion(const std::vector<std::string>& arguments, std::ostream& console);

}  // namespace isodxf

// Console lines of the converter. Each line is flushed at its end so that
// the workbench, which reads the output through a pipe, shows it at once.
#pragma once

#include <ostream>

namespace isodxf {

inline std::ostream& end_line(std::ostream& out) {
    out.put('\n');
    out.flush();
    return out;
}

}  // namespace isodxf

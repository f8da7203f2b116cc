// The converter's one exception: a line or a number it cannot convert, or a
// drawing it cannot write. Its message is the complete console text, so the
// entry point only prints it and ends the run with exit code 1.
#pragma once

#include <stdexcept>
#include <string>

namespace isodxf {

struct BadConversion : std::runtime_error {
    explicit BadConversion(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace isodxf

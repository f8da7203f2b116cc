// isodxf's contour-table reader through to the drawing's text: a gnuplot
// table, however broken, gives a drawing or the converter's own error.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "bad_conversion.hpp"
#include "contour_drawing.hpp"
#include "text_lines.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::ostringstream drawing;
    std::ostringstream console;
    try {
        isodxf::write_contour_drawing(isodxf::split_lines(bytes), "dB", drawing, console);
    } catch (const isodxf::BadConversion&) {
        // The converter's message for a table it cannot read.
    }
    return 0;
}

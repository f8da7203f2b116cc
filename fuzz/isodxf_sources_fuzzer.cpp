// isodxf's reader of an input file's sources through to the drawing's text.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "bad_conversion.hpp"
#include "sources_drawing.hpp"
#include "text_lines.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::ostringstream drawing;
    std::ostringstream console;
    try {
        isodxf::write_sources_drawing(isodxf::split_lines(isodxf::to_windows1250(bytes)), drawing,
                                      console);
    } catch (const isodxf::BadConversion&) {
        // The converter's message for a source line it cannot read.
    }
    return 0;
}

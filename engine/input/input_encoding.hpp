// The code page of input files: whatever they were saved in, the engine
// reads them as Windows-1250. Nothing here throws except on allocation
// failure.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace velora {

struct DecodedInput {
    std::string text;  // Windows-1250
    // The first character Windows-1250 cannot show (it became '?'), or 0,
    // and the line it stands on, counted as the reader splits lines.
    char32_t first_unmappable = 0;
    std::uint32_t first_unmappable_line = 0;
};

// UTF-8 (with or without a byte-order mark) becomes Windows-1250, anything
// else is taken as it is.
DecodedInput decode_input(std::string_view content);

// The warning about an input's first character that Windows-1250 cannot
// show, as the console prints it (without its line end). It promises to be
// the only one, so a reading gives it once.
std::string unmappable_warning(std::string_view file_name, char32_t code_point);

}  // namespace velora

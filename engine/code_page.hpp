// Conversion of input file contents into the engine's code page.
// Nothing here throws except on allocation failure.
#pragma once

#include <string>
#include <string_view>

namespace velora {

struct CodePageConversion {
    std::string text;                  // Windows-1250 bytes
    char32_t first_unmappable = 0;     // first code point that became '?', or 0
};

// UTF-8 (with or without a byte-order mark) becomes Windows-1250; content
// that is not valid UTF-8 is taken to be Windows-1250 already and returned
// unchanged. Pure: prints nothing.
CodePageConversion convert_to_windows1250(std::string_view content);

// The conversion above, plus the once-per-process warning on standard
// output about a character that Windows-1250 cannot show.
std::string to_output_code_page(std::string_view content, std::string_view file_name);

}  // namespace velora

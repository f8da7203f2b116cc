// The code page of input files: whatever they were saved in, the engine
// reads them as Windows-1250. Nothing here throws except on allocation
// failure.
#pragma once

#include <string>
#include <string_view>

namespace velora {

// UTF-8 (with or without a byte-order mark) becomes Windows-1250, anything
// else is taken as it is; on the first character Windows-1250 cannot show
// (it becomes '?') standard output gets the once-per-process warning.
std::string to_output_code_page(std::string_view content, std::string_view file_name);

}  // namespace velora

// Lines of a text file as every program of the system reads them.
// Nothing here throws except on allocation failure.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velora {

// Lines end at LF, CR LF or a lone CR; the line ends are not part of the
// lines. A last line without an end still counts, an empty text has none.
std::vector<std::string> split_lines(std::string_view content);

// The bytes of a file, or nothing when it cannot be opened or read (a
// folder included).
std::optional<std::string> read_whole_file(const std::string& path);

}  // namespace velora

// Reading the converter's two input files: the whole file, its lines and the
// tokens of a line. Nothing here throws except on allocation failure.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace isodxf {

// The bytes of a file, or nothing when it cannot be opened or read (a
// folder included).
std::optional<std::string> read_whole_file(const std::string& path);

// An input saved as UTF-8 (with or without a byte-order mark) becomes
// Windows-1250, the code page the drawings declare; anything else is taken
// to be Windows-1250 already. Characters without a Windows-1250 byte
// become '?'.
std::string to_windows1250(std::string_view content);

// Lines end at LF, CR LF or a lone CR, as the engine reads them; the line
// ends are not part of the lines. A last line without an end still counts.
std::vector<std::string> split_lines(std::string_view content);

// Tokens are separated by blank, tab, line feed, vertical tab, form feed and
// carriage return; every other byte, accented letters included, belongs to
// a token. The views point into `line`.
std::vector<std::string_view> split_tokens(std::string_view line);

bool is_blank(std::string_view line);

// A comment is a line whose first byte that is not white space is '#'.
bool is_comment(std::string_view line);

}  // namespace isodxf

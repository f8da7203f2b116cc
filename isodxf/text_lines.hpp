// Reading the converter's two input files: the whole file, its lines and the
// tokens of a line. Nothing here throws except on allocation failure.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/text_lines.hpp"

namespace isodxf {

// Whole files and their lines are read as every program of the system reads
// them.
using velora::read_whole_file;
using velora::split_lines;

// An input saved as UTF-8 (with or without a byte-order mark) becomes
// Windows-1250, the code page the drawings declare; anything else is taken
// to be Windows-1250 already. Characters without a Windows-1250 byte
// become '?'; after a byte-order mark, a byte that does not decode is kept.
std::string to_windows1250(std::string_view content);

// Tokens are separated by blank, tab, line feed, vertical tab, form feed and
// carriage return; every other byte, accented letters included, belongs to
// a token. The views point into `line`.
std::vector<std::string_view> split_tokens(std::string_view line);

bool is_blank(std::string_view line);

// A comment is a line whose first byte that is not white space is '#'.
bool is_comment(std::string_view line);

}  // namespace isodxf

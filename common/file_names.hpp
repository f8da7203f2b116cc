// File names: their parts, the names derived from them, and how Windows
// compares them (ASCII case ignored), which the system keeps on every
// platform. Nothing here throws except on allocation failure.
#pragma once

#include <string>
#include <string_view>

namespace velora {

// The text after the last '/' or '\', or the whole path when it has neither.
std::string_view file_name_part(std::string_view path);

// The path up to and including its last '/' or '\'; empty when it has none.
std::string_view directory_part(std::string_view path);

// The path without the extension of its file-name part: "dir.v2/site.inp"
// gives "dir.v2/site", and "dir.v2/site" stays as it is.
std::string_view path_stem(std::string_view path);

// The file's name without its folder, as the Windows-1250 console messages
// name it (a UTF-8 name from the file system is converted).
std::string shown_file_name(std::string_view path);

bool equal_ignoring_case(std::string_view a, std::string_view b);
bool ends_with_ignoring_case(std::string_view text, std::string_view end);

// Equal names (ASCII case ignored) or two names of one existing file (a
// link, or "./a" beside "a").
bool same_file(std::string_view a, std::string_view b);

}  // namespace velora

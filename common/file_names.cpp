/*
 * Splits paths on either '/' or '\', derives the stem and the shown name from that split, and
 * compares names with only ASCII case ignored. same_file also asks the file system.
 */
#include "common/file_names.hpp"

#include <algorithm>
#include <filesystem>

#include "common/text_encoding.hpp"

namespace velora {
namespace {

// ASCII only, whatever the locale: bytes above 0x7F are letters of the code
// page, and Windows leaves their case alone too.
char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string_view file_name_part(std::string_view path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view directory_part(std::string_view path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
}

std::string shown_file_name(std::string_view path) {
    // Only the converted text is kept.
    return convert_to_windows1250(file_name_part(path)).text;
}

std::string_view path_stem(std::string_view path) {
    // Guards against a dot in a folder name. For "dir.v2/site" the last dot is at 3 and the name
    // starts at 7, so the whole path is returned.
    const std::size_t name_start = path.size() - file_name_part(path).size();
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string_view::npos || dot < name_start) return path;
    return path.substr(0, dot);
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return ascii_lower(x) == ascii_lower(y);
           });
}

bool ends_with_ignoring_case(std::string_view text, std::string_view end) {
    return text.size() >= end.size() &&
           equal_ignoring_case(text.substr(text.size() - end.size()), end);
}

bool same_file(std::string_view a, std::string_view b) {
    // Equal names count as one file without touching the file system, even when neither file
    // exists.
    if (equal_ignoring_case(a, b)) return true;
    std::error_code error;
    // The error_code overload does not throw. A missing file or an error gives false.
    return std::filesystem::equivalent(std::filesystem::path(a), std::filesystem::path(b), error);
}

}  // namespace velora

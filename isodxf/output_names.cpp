#include "output_names.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace isodxf {
namespace {

constexpr std::string_view sources_suffix = "-forrasok.dxf";

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool ends_with_ignoring_case(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && equal_ignoring_case(text.substr(text.size() - end.size()), end);
}

}  // namespace

std::string_view path_stem(std::string_view path) {
    const std::size_t slash = path.find_last_of("/\\");
    const std::size_t name_start = slash == std::string_view::npos ? 0 : slash + 1;
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string_view::npos || dot < name_start) return path;
    return path.substr(0, dot);
}

std::string sources_drawing_name(std::string_view input_path) {
    return std::string(path_stem(input_path)) + std::string(sources_suffix);
}

std::string contour_drawing_name(std::string_view table_path) {
    return std::string(path_stem(table_path)) + ".dxf";
}

bool same_file(std::string_view a, std::string_view b) {
    if (equal_ignoring_case(a, b)) return true;
    std::error_code error;
    return std::filesystem::equivalent(std::filesystem::path(a), std::filesystem::path(b), error);
}

bool refused_input_name(std::string_view input_path) {
    return ends_with_ignoring_case(input_path, sources_suffix) ||
           same_file(sources_drawing_name(input_path), input_path);
}

bool refused_table_name(std::string_view table_path, std::string_view input_path) {
    const std::string drawing = contour_drawing_name(table_path);
    return same_file(drawing, table_path) || same_file(drawing, input_path) ||
           same_file(drawing, sources_drawing_name(input_path));
}

}  // namespace isodxf

#include "output_names.hpp"

#include "common/file_names.hpp"

namespace isodxf {

using velora::ends_with_ignoring_case;
using velora::path_stem;
using velora::same_file;

namespace {

constexpr std::string_view sources_suffix = "-forrasok.dxf";

}  // namespace

std::string sources_drawing_name(std::string_view input_path) {
    return std::string(path_stem(input_path)) + std::string(sources_suffix);
}

std::string contour_drawing_name(std::string_view table_path) {
    return std::string(path_stem(table_path)) + ".dxf";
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

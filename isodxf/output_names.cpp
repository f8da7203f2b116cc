/*
 * Derives the names of the two drawings from the paths through the shared file-name helpers.
 * Through same_file, it checks that no drawing would land on a file the run reads or on the other
 * drawing.
 */
#include "output_names.hpp"

#include "common/file_names.hpp"
#include "common/result_names.hpp"

namespace isodxf {

using velora::ends_with_ignoring_case;
using velora::path_stem;
using velora::same_file;

using velora::path_with_ext;
namespace result_suffix = velora::result_suffix;

std::string sources_drawing_name(std::string_view input_path) {
    return path_with_ext(input_path, result_suffix::sources_drawing);
}

// Not path_with_ext: a table whose drawing would be the table itself is
// refused, not renamed.
std::string contour_drawing_name(std::string_view table_path) {
    // "proj.ktr" gives "proj.dxf"; a table that is itself named "proj.dxf" would give its own
    // name, and refused_table_name then refuses it.
    return std::string(path_stem(table_path)) + std::string(result_suffix::contour_drawing);
}

bool refused_input_name(std::string_view input_path) {
    // The suffix test, which ignores case, refuses a sources drawing given as the input; the
    // same_file test refuses an input that is itself the derived drawing name.
    return ends_with_ignoring_case(input_path, result_suffix::sources_drawing) ||
           same_file(sources_drawing_name(input_path), input_path);
}

bool refused_table_name(std::string_view table_path, std::string_view input_path) {
    const std::string drawing = contour_drawing_name(table_path);
    // The third test keeps the contour drawing from replacing the sources drawing of the same run:
    // table "proj-forrasok.ktr" with input "proj.inp" would give "proj-forrasok.dxf" both times.
    return same_file(drawing, table_path) || same_file(drawing, input_path) ||
           same_file(drawing, sources_drawing_name(input_path));
}

}  // namespace isodxf

// The converter's command line: input path, contour table path, optional
// unit. Nothing here throws except on allocation failure.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace isodxf {

struct Arguments {
    std::string input_path;
    std::string table_path;
    std::string unit = "ug_per_m3";
};

// The arguments after the program path. Too few or too many print the
// usage text (too many after a line saying so) and give nothing.
std::optional<Arguments> read_arguments(const std::vector<std::string>& arguments,
                                        std::ostream& console);

}  // namespace isodxf

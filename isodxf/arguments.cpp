/*
 * Checks the argument count and fills Arguments from the input path, the table path and an
 * optional unit that replaces the default and is converted to Windows-1250.
 */
#include "arguments.hpp"

#include "console.hpp"
#include "text_lines.hpp"
#include "texts.hpp"

namespace isodxf {

std::optional<Arguments> read_arguments(const std::vector<std::string>& arguments,
                                        std::ostream& console) {
    // With more than three arguments the complaint comes first and the usage follows from the next
    // test; with fewer than two, only the usage is printed.
    if (arguments.size() > 3) {
        console << texts::too_many_arguments;
        end_line(console);
    }
    if (arguments.size() < 2 || arguments.size() > 3) {
        console << texts::usage;
        console.flush();
        return std::nullopt;
    }
    Arguments result;
    result.input_path = arguments[0];
    result.table_path = arguments[1];
    // The unit becomes part of layer names in a Windows-1250 drawing.
    if (arguments.size() == 3) result.unit = to_windows1250(arguments[2]);
    return result;
}

}  // namespace isodxf

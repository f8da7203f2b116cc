/*
 * Drives one run: it reads the arguments, loads both input files and checks their names, and only
 * then writes the sources drawing from the input file and the contour drawing from the table. Each
 * drawing goes through a DrawingFile that takes its final name only on complete(). A BadConversion
 * from either drawing stops the run with its message on the console and exit code 1. The sources
 * drawing is completed before the contour drawing is opened, so a failure in the table leaves the
 * finished sources drawing in place.
 */
#include "conversion.hpp"

#include <optional>

#include "arguments.hpp"
#include "bad_conversion.hpp"
#include "console.hpp"
#include "contour_drawing.hpp"
#include "drawing_file.hpp"
#include "output_names.hpp"
#include "sources_drawing.hpp"
#include "text_lines.hpp"
#include "texts.hpp"

namespace isodxf {
namespace {

// Both files are held whole in memory before any drawing is opened, so the checks can report a
// missing table before anything is written.
struct Inputs {
    std::string input_content;
    std::string table_content;
};

// Prints the message, then the path, and gives exit code 1, so each refusal in run_conversion is a
// single return.
int refuse(std::ostream& console, std::string_view message, const std::string& path) {
    console << message << path;
    end_line(console);
    return 1;
}

void print_file_names(std::ostream& console, const std::string& from, const std::string& to) {
    console << texts::input_file << from;
    end_line(console);
    console << texts::output_file << to;
    end_line(console);
}

void convert(const Arguments& arguments, const Inputs& inputs, std::ostream& console) {
    const std::string sources_name = sources_drawing_name(arguments.input_path);
    print_file_names(console, arguments.input_path, sources_name);
    DrawingFile sources(sources_name);
    // Only the input file is converted to Windows-1250; the table is split into lines as read.
    write_sources_drawing(split_lines(to_windows1250(inputs.input_content)), sources.stream(),
                          console);
    sources.complete();
    console << texts::done;
    end_line(console);
    end_line(console);

    const std::string contour_name = contour_drawing_name(arguments.table_path);
    print_file_names(console, arguments.table_path, contour_name);
    DrawingFile contours(contour_name);
    write_contour_drawing(split_lines(inputs.table_content), arguments.unit, contours.stream(),
                          console);
    contours.complete();
    console << texts::done;
    end_line(console);
}

}  // namespace

int run_conversion(const std::vector<std::string>& argument_list, std::ostream& console) {
    const std::optional<Arguments> arguments = read_arguments(argument_list, console);
    if (!arguments) return 1;

    // Nothing is written before all four checks have passed.
    Inputs inputs;
    // Each file is read before its name is checked, so a file that is missing is reported as
    // missing, even if its name would also be refused.
    std::optional<std::string> content = read_whole_file(arguments->input_path);
    if (!content) return refuse(console, texts::no_input_file, arguments->input_path);
    inputs.input_content = std::move(*content);
    if (refused_input_name(arguments->input_path)) {
        return refuse(console, texts::bad_input_name, arguments->input_path);
    }
    content = read_whole_file(arguments->table_path);
    if (!content) return refuse(console, texts::no_table_file, arguments->table_path);
    inputs.table_content = std::move(*content);
    if (refused_table_name(arguments->table_path, arguments->input_path)) {
        return refuse(console, texts::bad_table_name, arguments->table_path);
    }

    // BadConversion from DrawingFile or from either writer ends here; any other exception passes
    // on to the caller.
    try {
        convert(*arguments, inputs, console);
    } catch (const BadConversion& error) {
        console << error.what();
        end_line(console);
        return 1;
    }
    return 0;
}

}  // namespace isodxf

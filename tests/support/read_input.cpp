/*
 * Feeds test input through the engine's real reader. UTF-8 text is converted to Windows-1250,
 * written to a temporary folder and parsed from there. The reader's echo, the message of any
 * VLError and exit code 1 for failed basic data come back together in a ReadInput.
 */
#include "support/read_input.hpp"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <thread>

#include "common/text_encoding.hpp"
#include "diagnostics/vl_error.hpp"
#include "input/input_reader.hpp"
#include "program/command_line.hpp"
#include "support/run_program.hpp"

namespace velora::testing {

std::string to_windows1250(const std::string& utf8) {
    if (!is_valid_utf8(utf8)) throw std::invalid_argument("test text is not UTF-8");
    CodePageConversion converted = convert_to_windows1250(utf8);
    // A nonzero first_unmappable is taken as a character with no Windows-1250 byte. The test text
    // is refused rather than read in an altered form.
    if (converted.first_unmappable != 0) {
        throw std::invalid_argument("test text has a character outside Windows-1250");
    }
    return std::move(converted.text);
}

ReadInput read_input_file(const std::string& path, RunMode mode, const std::string& option_word) {
    ReadInput result;
    RunOptions options;
    options.run_mode = mode;
    if (!option_word.empty()) apply_option_word(options, option_word, 8);
    InputCounts counts;
    std::ostringstream out;
    InputSession session{result.model, counts, options, out, {}};
    try {
        // A VLError thrown here leaves exit_code at 0 and fills error. When parsing succeeds but
        // check_basic_data fails, exit_code becomes 1 instead.
        parse_input(session, read_input_lines(path), path, false);
        if (!check_basic_data(session)) result.exit_code = 1;
    } catch (const VLError& error) {
        result.error = error.what();
    }
    // The echo is kept even when reading stopped on an error, so tests can see what was printed up
    // to that point.
    result.echo = out.str();
    return result;
}

ReadInput read_input_text(const std::string& utf8_text, RunMode mode, const std::string& included,
                          const std::string& option_word) {
    // The folder lives until the read below has returned, so both files exist while they are
    // parsed; it is removed afterwards.
    TempDir dir;
    const std::string path = dir.write("site.inp", to_windows1250(utf8_text)).string();
    if (!included.empty()) dir.write("inc.inp", to_windows1250(included));
    return read_input_file(path, mode, option_word);
}

std::string input_number(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", value);
    std::string written = text;
    // Example: 2.5 is written as "2.500" and becomes "2,500".
    std::replace(written.begin(), written.end(), '.', ',');
    return written;
}

std::string repeat(const std::string& value, int count) {
    std::string text;
    // Example: repeat("1", 3) gives " 1 1 1", with a blank before every copy, the first included.
    for (int i = 0; i < count; ++i) text += " " + value;
    return text;
}

}  // namespace velora::testing

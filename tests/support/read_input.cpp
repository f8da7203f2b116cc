#include "support/read_input.hpp"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <thread>

#include "input/input_reader.hpp"
#include "support/run_program.hpp"
#include "vl_error.hpp"
#include "windows1250.hpp"

namespace velora::testing {

std::string to_windows1250(const std::string& utf8) {
    std::string text;
    for (std::size_t at = 0; at < utf8.size();) {
        const Utf8Step step = decode_utf8_at(utf8, at);
        if (step.length == 0) throw std::invalid_argument("test text is not UTF-8");
        text.push_back(static_cast<char>(windows1250_byte_of(step.code_point)));
        at += step.length;
    }
    return text;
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
        parse_input(session, read_input_lines(path), path, false);
    } catch (const VLError& error) {
        result.error = error.what();
    } catch (const ProcessExit& exit) {
        result.exit_code = exit.exit_code;
    }
    result.echo = out.str();
    return result;
}

ReadInput read_input_text(const std::string& utf8_text, RunMode mode, const std::string& included,
                          const std::string& option_word) {
    TempDir dir;
    const std::string path = dir.write("site.inp", to_windows1250(utf8_text)).string();
    if (!included.empty()) dir.write("inc.inp", to_windows1250(included));
    return read_input_file(path, mode, option_word);
}

std::string input_number(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", value);
    std::string written = text;
    std::replace(written.begin(), written.end(), '.', ',');
    return written;
}

}  // namespace velora::testing

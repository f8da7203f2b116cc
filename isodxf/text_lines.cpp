/*
 * Splits lines into tokens separated by white space, each token a view into the line. It tests
 * lines for blankness and for comments over the same six white-space bytes. It converts input
 * content to Windows-1250 through the shared converter, keeping bytes that do not decode.
 */
#include "text_lines.hpp"

#include "common/text_encoding.hpp"

namespace isodxf {
namespace {

constexpr std::string_view white_space = " \t\n\v\f\r";

}  // namespace

std::string to_windows1250(std::string_view content) {
    return velora::convert_to_windows1250(content, velora::BrokenUtf8::kept).text;
}

std::vector<std::string_view> split_tokens(std::string_view line) {
    std::vector<std::string_view> tokens;
    std::size_t at = line.find_first_not_of(white_space);
    while (at != std::string_view::npos) {
        const std::size_t end = line.find_first_of(white_space, at);
        // With end at npos, substr takes the rest of the line: " a\tbc" gives "a" and "bc".
        tokens.push_back(line.substr(at, end == std::string_view::npos ? end : end - at));
        // When end is npos, find_first_not_of also returns npos, and the loop ends.
        at = line.find_first_not_of(white_space, end);
    }
    return tokens;
}

bool is_blank(std::string_view line) {
    return line.find_first_not_of(white_space) == std::string_view::npos;
}

bool is_comment(std::string_view line) {
    const std::size_t first = line.find_first_not_of(white_space);
    return first != std::string_view::npos && line[first] == '#';
}

}  // namespace isodxf

/*
 * Splits a text into lines and reads a file whole and in binary, so that split_lines sees every CR
 * and LF as written.
 */
#include "common/text_lines.hpp"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace velora {

std::vector<std::string> split_lines(std::string_view content) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t at = 0; at < content.size(); ++at) {
        if (content[at] != '\r' && content[at] != '\n') continue;
        lines.emplace_back(content.substr(start, at - start));
        // CR LF is one line end, while other pairs are two: "a\r\nb" gives "a" and "b", and
        // "a\n\r" gives "a" and "".
        if (content[at] == '\r' && at + 1 < content.size() && content[at + 1] == '\n') ++at;
        start = at + 1;
    }
    // A text that ends in a line end adds no empty last line, so "a\n" gives only "a".
    if (start < content.size()) lines.emplace_back(content.substr(start));
    return lines;
}

std::optional<std::string> read_whole_file(const std::string& path) {
    std::error_code error;
    // A folder opens as a stream on some systems and then reads as nothing.
    if (std::filesystem::is_directory(path, error)) return std::nullopt;
    std::ifstream stream(path, std::ios::binary);
    if (!stream) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    if (stream.bad()) return std::nullopt;
    return bytes;
}

}  // namespace velora

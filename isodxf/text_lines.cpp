#include "text_lines.hpp"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "../engine/windows1250.hpp"

namespace isodxf {
namespace {

constexpr std::string_view white_space = " \t\n\v\f\r";

bool is_valid_utf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const velora::Utf8Step step = velora::decode_utf8_at(text, at);
        if (step.length == 0) return false;
        at += step.length;
    }
    return true;
}

}  // namespace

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

std::string to_windows1250(std::string_view content) {
    constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";
    if (content.substr(0, 3) == byte_order_mark) {
        content.remove_prefix(3);
    } else if (!is_valid_utf8(content)) {
        return std::string(content);
    }
    std::string converted;
    converted.reserve(content.size());
    for (std::size_t at = 0; at < content.size();) {
        const velora::Utf8Step step = velora::decode_utf8_at(content, at);
        if (step.length == 0) {
            // Only after a byte-order mark can the rest be broken; its bytes
            // are kept as they are.
            converted.push_back(content[at]);
            ++at;
            continue;
        }
        const unsigned char byte = velora::windows1250_byte_of(step.code_point);
        converted.push_back(byte == 0 && step.code_point != 0 ? '?' : static_cast<char>(byte));
        at += step.length;
    }
    return converted;
}

std::vector<std::string> split_lines(std::string_view content) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t at = 0; at < content.size(); ++at) {
        if (content[at] != '\r' && content[at] != '\n') continue;
        lines.emplace_back(content.substr(start, at - start));
        if (content[at] == '\r' && at + 1 < content.size() && content[at + 1] == '\n') ++at;
        start = at + 1;
    }
    if (start < content.size()) lines.emplace_back(content.substr(start));
    return lines;
}

std::vector<std::string_view> split_tokens(std::string_view line) {
    std::vector<std::string_view> tokens;
    std::size_t at = line.find_first_not_of(white_space);
    while (at != std::string_view::npos) {
        const std::size_t end = line.find_first_of(white_space, at);
        tokens.push_back(line.substr(at, end == std::string_view::npos ? end : end - at));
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

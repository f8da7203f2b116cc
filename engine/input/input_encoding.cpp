#include "input/input_encoding.hpp"

#include "common/text_encoding.hpp"
#include "common/windows1250.hpp"
#include "diagnostics/vl_error.hpp"

namespace velora {
using namespace literals;
namespace {

// "U+0151": the code point in at least four hexadecimal digits.
std::string code_point_text(char32_t code_point) {
    constexpr std::string_view digits = "0123456789ABCDEF";
    std::string hex;
    for (char32_t rest = code_point; rest != 0 || hex.size() < 4; rest >>= 4) {
        hex.insert(hex.begin(), digits[rest & 0xF]);
    }
    return "U+" + hex;
}

// The 1-based line of the byte at `offset`, with the line ends split_lines
// knows: CR LF, a lone CR and a lone LF each end one line.
std::uint32_t line_of_offset(std::string_view text, std::size_t offset) {
    std::uint32_t line = 1;
    for (std::size_t at = 0; at < offset; ++at) {
        if (text[at] == '\n' || (text[at] == '\r' && (at + 1 >= text.size() || text[at + 1] != '\n'))) {
            ++line;
        }
    }
    return line;
}

}  // namespace

DecodedInput decode_input(std::string_view content) {
    CodePageConversion converted = convert_to_windows1250(content);
    DecodedInput decoded;
    decoded.first_unmappable = converted.first_unmappable;
    if (converted.first_unmappable != 0) {
        decoded.first_unmappable_line = line_of_offset(converted.text, converted.first_unmappable_at);
    }
    decoded.text = std::move(converted.text);
    return decoded;
}

std::string unmappable_warning(std::string_view file_name, char32_t code_point) {
    return cat({"FIGYELEM: a(z) \""_w, file_name, "\" "_w, code_point_text(code_point),
                " karaktere nem ábrázolható a kimenet kódlapján, a helyére \"?\" kerül. "
                "További ilyen karakterre már nem figyelmeztetek."_w});
}

}  // namespace velora

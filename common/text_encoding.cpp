/*
 * Converts between UTF-8 and Windows-1250 on top of the decoder and table of windows1250.hpp.
 * decode_utf8_at drives both the validity test and the conversion, and append_utf8 writes the way
 * back.
 */
#include "common/text_encoding.hpp"

#include "common/windows1250.hpp"

namespace velora {

bool is_valid_utf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const Utf8Step step = decode_utf8_at(text, at);
        if (step.length == 0) return false;
        at += step.length;
    }
    return true;
}

CodePageConversion convert_to_windows1250(std::string_view content, BrokenUtf8 broken) {
    constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";
    CodePageConversion result;
    // A byte-order mark commits the content to conversion even where it is broken. Without a mark,
    // a single undecodable sequence leaves the whole text as it was.
    if (content.substr(0, 3) == byte_order_mark) {
        content.remove_prefix(3);
    } else if (!is_valid_utf8(content)) {
        result.text.assign(content);
        return result;
    }

    // Each step adds exactly one byte for at least one byte consumed, so the output never outgrows
    // the input.
    result.text.reserve(content.size());
    for (std::size_t at = 0; at < content.size();) {
        const Utf8Step step = decode_utf8_at(content, at);
        if (step.length == 0) {
            // Only reachable after a byte-order mark: the rest was promised to
            // be UTF-8, so a broken position costs one byte and nothing more.
            result.text.push_back(broken == BrokenUtf8::kept ? content[at] : '?');
            at += 1;
            continue;
        }
        const unsigned char converted = windows1250_byte_of(step.code_point);
        // windows1250_byte_of answers 0 both for U+0000 and for a character it lacks, so the code
        // point tells them apart; a NUL passes through as a 0 byte.
        if (converted == 0 && step.code_point != 0) {
            result.text.push_back('?');
            // A first_unmappable of 0 can mean "none yet" because U+0000 never reaches this
            // branch.
            if (result.first_unmappable == 0) {
                result.first_unmappable = step.code_point;
                result.first_unmappable_at = result.text.size() - 1;
            }
        } else {
            result.text.push_back(static_cast<char>(converted));
        }
        at += step.length;
    }
    return result;
}

std::string windows1250_to_utf8(std::string_view text) {
    std::string utf8;
    utf8.reserve(text.size() + text.size() / 4);
    for (const char byte : text) {
        const auto value = static_cast<unsigned char>(byte);
        char32_t code_point = value;
        if (value >= 0x80) {
            code_point = windows1250_upper_half[value - 0x80];
            if (code_point == 0) code_point = 0xFFFD;
        }
        append_utf8(utf8, code_point);
    }
    return utf8;
}

}  // namespace velora

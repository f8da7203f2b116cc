/*
 * Turns input bytes into Windows-1250. Content that starts with a UTF-8 byte-order mark, or that
 * is valid UTF-8 throughout, is decoded code point by code point and re-encoded. Anything else is
 * passed through untouched. to_output_code_page wraps the pure conversion and uses a process-wide
 * atomic flag so that at most one warning about characters replaced by '?' is ever printed.
 */
#include "code_page.hpp"

#include <atomic>
#include <cstdio>
#include <string>

#include "windows1250.hpp"

namespace velora {
using namespace literals;
namespace {

// Empty text counts as valid, and so goes through the decoding loop and comes out empty.
bool is_valid_utf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const Utf8Step step = decode_utf8_at(text, at);
        if (step.length == 0) return false;
        at += step.length;
    }
    return true;
}

// exchange reads and sets the flag in one step, so concurrent conversions still print only once.
std::atomic<bool> unmappable_warning_given{false};

}  // namespace

CodePageConversion convert_to_windows1250(std::string_view content) {
    constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";
    CodePageConversion result;
    if (content.size() >= 3 && content.substr(0, 3) == byte_order_mark) {
        content.remove_prefix(3);
    } else if (!is_valid_utf8(content)) {
        result.text.assign(content);
        return result;
    }

    result.text.reserve(content.size());
    for (std::size_t at = 0; at < content.size();) {
        const Utf8Step step = decode_utf8_at(content, at);
        if (step.length == 0) {
            // Only reachable after a byte-order mark: the rest was promised to
            // be UTF-8, so a broken position costs one '?' and nothing more.
            result.text.push_back('?');
            at += 1;
            continue;
        }
        const unsigned char converted = windows1250_byte_of(step.code_point);
        // A result of 0 means no mapping unless the code point itself was U+0000, which is kept as
        // a zero byte.
        if (converted == 0 && step.code_point != 0) {
            result.text.push_back('?');
            if (result.first_unmappable == 0) result.first_unmappable = step.code_point;
        } else {
            result.text.push_back(static_cast<char>(converted));
        }
        at += step.length;
    }
    return result;
}

std::string to_output_code_page(std::string_view content, std::string_view file_name) {
    CodePageConversion converted = convert_to_windows1250(content);
    if (converted.first_unmappable != 0 && !unmappable_warning_given.exchange(true)) {
        const std::string name(file_name);
        // Flushing on both sides keeps the warning in order with whatever the run has already
        // written to stdout.
        std::fflush(stdout);
        constexpr std::string_view format =
            "FIGYELEM: a(z) \"%s\" U+%04X karaktere nem ábrázolható a kimenet kódlapján, "
            "a helyére \"?\" kerül. További ilyen karakterre már nem figyelmeztetek.\n"_w;
        std::printf(format.data(), name.c_str(), static_cast<unsigned>(converted.first_unmappable));
        std::fflush(stdout);
    }
    return std::move(converted.text);
}

}  // namespace velora

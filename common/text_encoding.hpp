// Conversions between the system's one code page, Windows-1250, and UTF-8.
// Nothing here throws except on allocation failure.
#pragma once

#include <string>
#include <string_view>

namespace velora {

bool is_valid_utf8(std::string_view text);

// What becomes of a byte that does not decode in a text that announced
// itself as UTF-8 with a byte-order mark.
enum class BrokenUtf8 {
    question_mark,  // one '?' per broken byte
    kept,           // the byte as it is
};

struct CodePageConversion {
    std::string text;               // Windows-1250 bytes
    char32_t first_unmappable = 0;  // first code point that became '?', or 0
    std::size_t first_unmappable_at = 0;  // its '?' in `text`
};

// UTF-8 (with or without a byte-order mark) becomes Windows-1250, a
// character without a Windows-1250 byte becoming '?'; content that is not
// valid UTF-8 and has no mark is taken to be Windows-1250 already and
// returned unchanged.
CodePageConversion convert_to_windows1250(std::string_view content,
                                          BrokenUtf8 broken = BrokenUtf8::question_mark);

// Every Windows-1250 byte as its character in UTF-8. The five unassigned
// bytes, which no conversion of ours produces, become U+FFFD.
std::string windows1250_to_utf8(std::string_view text);

}  // namespace velora

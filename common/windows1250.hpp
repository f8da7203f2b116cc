// Windows-1250, the system's one code page, and UTF-8 decoding.
//
// The table and decoding are constexpr so that the programs' Hungarian texts
// can be written as readable UTF-8 in the source and still leave the program
// as Windows-1250 bytes: "Hiányzó "_w is converted while compiling.
// Nothing here throws at run time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace velora {

// Code points of the bytes 0x80..0xFF as published; 0 marks the five
// unassigned bytes, which are therefore never produced.
inline constexpr std::array<char32_t, 128> windows1250_upper_half = {
    0x20AC, 0x0000, 0x201A, 0x0000, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x0000, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,  // 0x88
    0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x0000, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,  // 0x98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,  // 0xA0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,  // 0xA8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // 0xB0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,  // 0xB8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,  // 0xC0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,  // 0xC8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,  // 0xD0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,  // 0xD8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,  // 0xE0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,  // 0xE8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,  // 0xF0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,  // 0xF8
};

// The Windows-1250 byte of a code point, or 0 when it has none.
constexpr unsigned char windows1250_byte_of(char32_t code_point) {
    if (code_point < 0x80) return static_cast<unsigned char>(code_point);
    for (std::size_t i = 0; i < windows1250_upper_half.size(); ++i) {
        if (windows1250_upper_half[i] == code_point) return static_cast<unsigned char>(0x80 + i);
    }
    return 0;
}

// One step of strict UTF-8 decoding. `length` 0 means the byte at the start
// does not begin an accepted sequence (truncated, bad continuation, overlong,
// surrogate, beyond U+10FFFF, or not a lead byte at all).
struct Utf8Step {
    char32_t code_point = 0;
    std::size_t length = 0;
};

constexpr Utf8Step decode_utf8_at(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) return {lead, 1};

    std::size_t length = 0;
    char32_t value = 0;
    char32_t smallest = 0;
    if (lead >= 0xC0 && lead <= 0xDF) {
        length = 2, value = lead & 0x1F, smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, value = lead & 0x0F, smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF7) {
        length = 4, value = lead & 0x07, smallest = 0x10000;
    } else {
        return {};
    }
    if (text.size() - at < length) return {};
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char continuation = byte(at + i);
        if (continuation < 0x80 || continuation > 0xBF) return {};
        value = (value << 6) | (continuation & 0x3F);
    }
    if (value < smallest || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF) return {};
    return {value, length};
}

// Appends the UTF-8 bytes of a code point (expected at most U+10FFFF).
inline void append_utf8(std::string& text, char32_t code_point) {
    const auto put = [&](char32_t bits) { text.push_back(static_cast<char>(bits)); };
    if (code_point < 0x80) {
        put(code_point);
    } else if (code_point < 0x800) {
        put(0xC0 | (code_point >> 6));
        put(0x80 | (code_point & 0x3F));
    } else if (code_point < 0x10000) {
        put(0xE0 | (code_point >> 12));
        put(0x80 | ((code_point >> 6) & 0x3F));
        put(0x80 | (code_point & 0x3F));
    } else {
        put(0xF0 | (code_point >> 18));
        put(0x80 | ((code_point >> 12) & 0x3F));
        put(0x80 | ((code_point >> 6) & 0x3F));
        put(0x80 | (code_point & 0x3F));
    }
}

// A UTF-8 literal converted to Windows-1250 while compiling. A character
// without a Windows-1250 byte stops the build. The converted text is never
// longer than the literal, so it stays NUL-terminated for C formatted print.
template <std::size_t N>
struct Windows1250Literal {
    char bytes[N] = {};
    std::size_t size = 0;

    consteval Windows1250Literal(const char (&utf8)[N]) {
        const std::string_view text(utf8, N - 1);
        for (std::size_t at = 0; at < text.size();) {
            const Utf8Step step = decode_utf8_at(text, at);
            if (step.length == 0) throw "invalid UTF-8 in an engine text";
            const unsigned char converted = windows1250_byte_of(step.code_point);
            if (converted == 0 && step.code_point != 0) throw "character outside Windows-1250";
            bytes[size++] = static_cast<char>(converted);
            at += step.length;
        }
    }
};

namespace literals {
template <Windows1250Literal text>
constexpr std::string_view operator""_w() {
    return std::string_view(text.bytes, text.size);
}
}  // namespace literals

}  // namespace velora

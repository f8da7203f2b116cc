#include "input/input_encoding.hpp"

#include <atomic>
#include <iostream>

#include "common/text_encoding.hpp"
#include "common/windows1250.hpp"

namespace velora {
using namespace literals;
namespace {

std::atomic<bool> unmappable_warning_given{false};

// "U+0151": the code point in at least four hexadecimal digits.
std::string code_point_text(char32_t code_point) {
    constexpr std::string_view digits = "0123456789ABCDEF";
    std::string hex;
    for (char32_t rest = code_point; rest != 0 || hex.size() < 4; rest >>= 4) {
        hex.insert(hex.begin(), digits[rest & 0xF]);
    }
    return "U+" + hex;
}

}  // namespace

std::string to_output_code_page(std::string_view content, std::string_view file_name) {
    CodePageConversion converted = convert_to_windows1250(content);
    if (converted.first_unmappable != 0 && !unmappable_warning_given.exchange(true)) {
        // Straight to the console, wherever the run's own output goes: the
        // input is read before anything else is written.
        std::cout << "FIGYELEM: a(z) \""_w << file_name << "\" "_w
                  << code_point_text(converted.first_unmappable)
                  << " karaktere nem ábrázolható a kimenet kódlapján, a helyére \"?\" kerül. "
                     "További ilyen karakterre már nem figyelmeztetek.\n"_w
                  << std::flush;
    }
    return std::move(converted.text);
}

}  // namespace velora

#include "common/noise_palette.hpp"

#include <array>
#include <cmath>
#include <cstdio>

namespace velora {

namespace {

// One colour per 5 dB class from "below 35" to "85 and more", named as the
// standards name them.
constexpr double first_class_top_db = 35.0;
constexpr double class_width_db = 5.0;
constexpr std::array<Colour, 12> class_colours = {{
    {0xd6, 0xef, 0xc2},  // < 35     light green
    {0x8f, 0xd1, 0x6f},  // 35-40    green
    {0x2e, 0x8b, 0x3e},  // 40-45    dark green
    {0xff, 0xf2, 0x4a},  // 45-50    yellow
    {0xd8, 0xa7, 0x3a},  // 50-55    ochre
    {0xf4, 0x7b, 0x20},  // 55-60    orange
    {0xe0, 0x30, 0x1e},  // 60-65    cinnabar
    {0xa6, 0x13, 0x3b},  // 65-70    carmine
    {0x9e, 0x3c, 0x8e},  // 70-75    lilac
    {0x2b, 0x55, 0xa5},  // 75-80    blue
    {0x14, 0x2a, 0x6b},  // 80-85    dark blue
    {0x0a, 0x0f, 0x30},  // >= 85    near black
}};

}  // namespace

Colour noise_colour(double level_db) {
    if (level_db < first_class_top_db) return class_colours.front();
    const double classes = std::floor((level_db - first_class_top_db) / class_width_db) + 1.0;
    if (classes >= static_cast<double>(class_colours.size() - 1)) return class_colours.back();
    return class_colours[static_cast<std::size_t>(classes)];
}

std::string colour_hex(Colour colour) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", colour.red, colour.green, colour.blue);
    return text;
}

}  // namespace velora

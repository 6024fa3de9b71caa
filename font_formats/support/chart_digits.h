// The hexadecimal digits with which a chart labels its rows and columns: 3 pixels wide and 5
// high, each row of a digit three bits, bit 2 the leftmost pixel. A chart draws every pixel
// of them as a square of its scale, like the glyphs' own pixels.
#ifndef FONT_FORMATS_SUPPORT_CHART_DIGITS_H
#define FONT_FORMATS_SUPPORT_CHART_DIGITS_H

#include <cstdint>

namespace fontpack {

constexpr int digit_width = 3;
constexpr int digit_height = 5;

// clang-format off
constexpr std::uint8_t chart_digits[16][digit_height] = {
    {07, 05, 05, 05, 07}, // 0
    {02, 06, 02, 02, 07}, // 1
    {07, 01, 07, 04, 07}, // 2
    {07, 01, 07, 01, 07}, // 3
    {05, 05, 07, 01, 01}, // 4
    {07, 04, 07, 01, 07}, // 5
    {07, 04, 07, 05, 07}, // 6
    {07, 01, 01, 01, 01}, // 7
    {07, 05, 07, 05, 07}, // 8
    {07, 05, 07, 01, 07}, // 9
    {02, 05, 07, 05, 05}, // A
    {06, 05, 06, 05, 06}, // B
    {03, 04, 04, 04, 03}, // C
    {06, 05, 05, 05, 06}, // D
    {07, 04, 07, 04, 07}, // E
    {07, 04, 07, 04, 04}, // F
};
// clang-format on

} // namespace fontpack

#endif

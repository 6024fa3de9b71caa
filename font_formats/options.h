// What the command line asks of the readers and writers beyond the files themselves.
#ifndef FONT_FORMATS_OPTIONS_H
#define FONT_FORMATS_OPTIONS_H

#include <optional>
#include <string>
#include <vector>

#include "font_formats/support/advance.h"
#include "font_formats/support/cell_window.h"
#include "font_formats/support/character_list.h"
#include "font_formats/support/charset.h"

namespace fontpack {

// The options of the command line that a reader or a writer takes, a bit each: a format's row
// says which its reader and its writer take (formats.h), and the command line refuses one that
// neither the input's reader nor the output's writer takes.
using OptionSet = unsigned;
constexpr OptionSet takes_charset = 1u << 0;  // --charset
constexpr OptionSet takes_fitting = 1u << 1;  // --fit, --clip, --skip
constexpr OptionSet takes_size = 1u << 2;     // --size
constexpr OptionSet takes_scale = 1u << 3;    // --scale
constexpr OptionSet takes_sample = 1u << 4;   // --sample
constexpr OptionSet takes_name = 1u << 5;     // --name
constexpr OptionSet takes_layout = 1u << 6;   // --layout
constexpr OptionSet takes_credits = 1u << 7;  // --family, --copyright
constexpr OptionSet takes_lvgl = 1u << 8;     // --lvgl
constexpr OptionSet takes_advance = 1u << 9;  // --advance

// How a C header lays a glyph's pixels out: font.dat's rows, or the column bytes in two
// pages that SSD1306-style displays take.
enum class HeaderLayout { rows, pages };

struct Options {
    int scale = 4;            // --scale: image pixels per font pixel in a chart or a sample
    std::string name;         // --name: the C array's name; empty: from the output's name
    HeaderLayout layout = HeaderLayout::rows;  // --layout: of a C header
    std::u32string sample;    // --sample: the text of a PNG picture, drawn instead of a chart
    // --charset: what a character's byte value means; nothing for the input's own charset,
    // or ISO 8859-1 where it has none.
    std::optional<Charset> charset;
    Fitting fitting = Fitting::none;  // --fit, --clip, --skip: a font larger than 8 x 12
    int pixel_size = 0;               // --size: an outline font's pixels to the em; 0: found
    int lvgl_version = 9;             // --lvgl: the major version of LVGL a font is for
    AdvanceRule advance;              // --advance: of a proportional font or a sample
    // --chars and --chars-of: the characters whose glyphs the output keeps; empty: every one.
    // The program cuts the font down before its writer runs (character_list.h).
    std::vector<CharacterRange> chars;
};

} // namespace fontpack

#endif

// The font for the Adafruit GFX library: a header to include after Adafruit_GFX.h, holding a
// GFXfont as that library's own fonts are made. Each glyph is cropped to the box of its set
// pixels, whose rows are packed one after the other across byte boundaries, bit 7 first, the
// glyph's last byte padded with zero bits; a glyph with no pixel has width and height 0. The
// glyph table runs from the first character to the last, one entry a character, a character
// that the font lacks an entry of zeros, which draws nothing and moves nothing. Every glyph
// advances by the cell's 8 columns, or under --advance=ink by its inked width and one column
// (advance.h), its box then starting at the pen. The baseline
// is where BDF puts it, under row 9 of the 12: a glyph's y offset counts from row 8, the
// lowest row above the baseline, which the library draws on the cursor's line, as it does
// for its own fonts. Everything is in PROGMEM, defined empty where the platform has none:
//
//     static const uint8_t fontBitmaps[] PROGMEM = {
//         0x18, 0x3C, 0x66, 0xC3, ...
//     static const GFXglyph fontGlyphs[] PROGMEM = {
//         {     0,   8,   5,   8,   0,  -8 }, /* 0x41 'A' */
//     static const GFXfont font PROGMEM = {
//         (uint8_t *)fontBitmaps, (GFXglyph *)fontGlyphs, 0x41, 0x41, 12
//     };
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "font_formats/font.h"
#include "font_formats/support/refusal.h"
#include "font_formats/formats.h"
#include "font_formats/support/advance.h"
#include "font_formats/support/c_source.h"
#include "font_formats/support/glyph_box.h"
#include "font_formats/support/unique_codes.h"

namespace fontpack {

namespace {

// Appends the box's pixels, row after row, to the bitmap.
void pack(const Glyph& glyph, const GlyphBox& box, std::vector<std::uint8_t>& bitmap)
{
    std::uint8_t byte = 0;
    int bits = 0;
    for (int row = box.top; row < box.top + box.height; ++row)
        for (int mark = box.left; mark < box.left + box.width; ++mark) {
            byte = static_cast<std::uint8_t>(
                byte << 1 | pixel_set(glyph, row, mark));
            if (++bits == 8) {
                bitmap.push_back(byte);
                byte = 0;
                bits = 0;
            }
        }
    if (bits > 0)
        bitmap.push_back(static_cast<std::uint8_t>(byte << (8 - bits)));
}

std::string bitmap_lines(const std::vector<std::uint8_t>& bitmap)
{
    std::string text;
    char hex[8];
    for (std::size_t i = 0; i < bitmap.size(); ++i) {
        std::snprintf(hex, sizeof hex, "0x%02X,", bitmap[i]);
        text += i % 12 == 0 ? "    " : " ";
        text += hex;
        if (i % 12 == 11 || i + 1 == bitmap.size())
            text += "\n";
    }
    // C has no empty array: a font of blank glyphs keeps one byte that no glyph reads.
    return bitmap.empty() ? "    0x00\n" : text;
}

// The glyph's entry; its box's x offset counts from where the pen puts its drawing.
std::string glyph_line(std::size_t offset, const GlyphBox& box, const GlyphAdvance& pen,
                       int character)
{
    char line[80];
    std::snprintf(line, sizeof line, "    { %5zu, %3d, %3d, %3d, %3d, %3d }, /* %s */\n", offset,
                  box.width, box.height, pen.advance, box.left - pen.left,
                  box.height > 0 ? box.top - baseline_row : 0,
                  commented_character(character).c_str());
    return line;
}

} // namespace

static std::vector<unsigned char> gfx_font(const Font& font, const std::string& output_name,
                                          const Options& options)
{
    if (font.glyphs.empty())
        refuse("the font has no glyph, and a GFX font has at least one");
    const CodeIndex by_code = one_glyph_a_code(font, "a GFX font");
    // By character, as the library looks a glyph up.
    const Glyph* by_character[256] = {};
    for (int code = 0; code < 256; ++code)
        by_character[character_from_code(code)] = by_code[code];
    int first = 0, last = 255;
    while (!by_character[first])
        ++first;
    while (!by_character[last])
        --last;

    std::vector<std::uint8_t> bitmap;
    std::string glyphs;
    for (int character = first; character <= last; ++character) {
        if (const Glyph* glyph = by_character[character]) {
            const GlyphBox box = inked_box(*glyph);
            glyphs += glyph_line(bitmap.size(), box, glyph_advance(*glyph, options.advance),
                                 character);
            pack(*glyph, box, bitmap);
        } else {
            glyphs += glyph_line(bitmap.size(), GlyphBox{}, GlyphAdvance{0, 0}, character);
        }
    }

    const std::string name =
        options.name.empty() ? c_name_for_file(output_name, ".gfx.h") : options.name;
    const std::string guard = capitals(name) + "_GFX_H";
    char range[64];
    std::snprintf(range, sizeof range, "    0x%02X, 0x%02X, %d\n", first, last, rows_per_glyph);
    std::string text =
        "/* An 8 x 12 bitmap font for the Adafruit GFX library, written by fontconv.\n"
        " *\n"
        " * Include it after Adafruit_GFX.h, which declares GFXfont, and draw with\n"
        " * setFont(&" + name + "). A glyph's bitmap is its box of set pixels, row after\n"
        " * row, packed across bytes from bit 7; the cursor's line is the lowest row\n"
        " * above the baseline, 9 rows below the top of the 12-row line. A character\n"
        " * that the font lacks has an entry of zeros. In flash on AVR (PROGMEM).\n"
        " */\n"
        "#ifndef " + guard + "\n#define " + guard + "\n\n"
        "#ifdef __AVR__\n#include <avr/pgmspace.h>\n#endif\n"
        "#ifndef PROGMEM\n#define PROGMEM\n#endif\n\n"
        "static const uint8_t " + name + "Bitmaps[] PROGMEM = {\n" + bitmap_lines(bitmap) +
        "};\n\n"
        "/* bitmapOffset, width, height, xAdvance, xOffset, yOffset */\n"
        "static const GFXglyph " + name + "Glyphs[] PROGMEM = {\n" + glyphs + "};\n\n"
        "static const GFXfont " + name + " PROGMEM = {\n"
        "    (uint8_t *)" + name + "Bitmaps,\n"
        "    (GFXglyph *)" + name + "Glyphs,\n" + range + "};\n\n"
        "#endif\n";
    return std::vector<unsigned char>(text.begin(), text.end());
}

std::optional<std::vector<unsigned char>> write_gfx_font(const Font& font,
                                                         const std::string& output_name,
                                                         const Options& options,
                                                         std::string& why)
{
    return unless_refused(why, [&] { return gfx_font(font, output_name, options); });
}

} // namespace fontpack

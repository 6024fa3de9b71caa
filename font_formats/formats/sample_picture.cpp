// A picture of a text in the font, as an 8-bit grey PNG image: each character the glyph of its
// byte in the charset (code = byte - 48), black on white, a font pixel a square of `scale`
// image pixels, with no margin: a line of n characters is 8 n scale wide and 12 scale high,
// the lines one under the other, the image as wide as the longest. Under --advance=ink each
// glyph takes the width that advance.h gives it instead, as a proportional font draws it. A
// character that the font lacks is an empty box (missing_character_box in glyph_box.h) in a
// full cell, and is handed back to the caller to be named.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "font_formats/font.h"
#include "font_formats/support/refusal.h"
#include "font_formats/formats.h"
#include "font_formats/support/advance.h"
#include "font_formats/support/charset.h"
#include "font_formats/support/glyph_box.h"
#include "font_formats/support/grey_png.h"
#include "font_formats/support/unique_codes.h"
#include "font_formats/support/utf8.h"
#include "font_formats/support/hex_digit.h"

namespace fontpack {

namespace {

struct Canvas {
    Canvas(int width, int height)
        : width(width), height(height),
          pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0xFF)
    {
    }

    void fill(int x, int y, int w, int h)
    {
        for (int row = y; row < y + h; ++row)
            std::memset(&pixels[static_cast<std::size_t>(row) * width + x], 0x00,
                        static_cast<std::size_t>(w));
    }

    int width, height;
    std::vector<unsigned char> pixels;
};

// Draws the glyph with its column `left` at x.
void draw_glyph(Canvas& canvas, int x, int y, const Glyph& glyph, int left, int scale)
{
    for (int row = 0; row < rows_per_glyph; ++row)
        for (int mark = left; mark < marks_per_row; ++mark)
            if ((glyph.rows[row] >> (marks_per_row - 1 - mark)) & 1)
                canvas.fill(x + (mark - left) * scale, y + row * scale, scale, scale);
}

std::vector<std::u32string> lines_of(const std::u32string& text)
{
    std::vector<std::u32string> lines(1);
    for (char32_t c : text) {
        if (c == U'\n')
            lines.emplace_back();
        else
            lines.back() += c;
    }
    return lines;
}

} // namespace

std::optional<std::u32string> sample_text(const std::string& argument, std::string& why)
{
    std::u32string text;
    bool drawn = false;
    for (std::size_t at = 0; at < argument.size();) {
        std::optional<char32_t> c;
        if (argument.compare(at, 2, "\\n") == 0 || argument.compare(at, 2, "\\\\") == 0) {
            c = argument[at + 1] == 'n' ? U'\n' : U'\\';
            at += 2;
        } else if (argument.compare(at, 2, "\\x") == 0) {
            const int high = at + 2 < argument.size() ? hex_digit(argument[at + 2]) : -1;
            const int low = at + 3 < argument.size() ? hex_digit(argument[at + 3]) : -1;
            if (high < 0 || low < 0) {
                why = "--sample wants two hexadecimal digits after the \\x at byte " +
                      std::to_string(at + 1) + " of it";
                return std::nullopt;
            }
            c = sample_byte + static_cast<char32_t>(high * 16 + low);
            at += 4;
        } else {
            const std::size_t start = at;
            c = next_utf8(argument, at);
            if (!c) {
                why = "--sample wants UTF-8 text, and byte " + std::to_string(start + 1) +
                      " of it starts no UTF-8 character";
                return std::nullopt;
            }
        }
        text += *c;
        drawn = drawn || *c != U'\n';
    }
    if (!drawn) {
        why = "--sample wants a text with at least one character to draw";
        return std::nullopt;
    }
    return text;
}

// The glyph of a character of the text, or null where the font lacks it.
static const Glyph* glyph_of(const Font& font, const CodeIndex& by_code, char32_t c)
{
    const int byte = c >= sample_byte ? static_cast<int>(c - sample_byte) : font.charset.byte_of(c);
    return byte < 0 ? nullptr : by_code[code_from_character(byte)];
}

// Where a character's drawing starts in its glyph and how far it moves the pen: a missing
// character's box takes a full cell.
static GlyphAdvance pen_of(const Glyph* glyph, const AdvanceRule& rule)
{
    return glyph ? glyph_advance(*glyph, rule) : GlyphAdvance{};
}

static std::vector<unsigned char> sample_png(const Font& font, const Options& options,
                                             std::u32string& missing)
{
    const CodeIndex by_code = one_glyph_a_code(font, "a sample picture");
    const std::vector<std::u32string> lines = lines_of(options.sample);
    std::uint64_t widest = 0;
    for (const std::u32string& line : lines) {
        std::uint64_t width = 0;
        for (char32_t c : line)
            width += static_cast<std::uint64_t>(
                pen_of(glyph_of(font, by_code, c), options.advance).advance);
        widest = std::max(widest, width);
    }
    const int scale = options.scale;
    const std::uint64_t width = widest * static_cast<std::uint64_t>(scale);
    const std::uint64_t height = std::uint64_t{lines.size()} * rows_per_glyph * scale;
    if (width * height > max_sample_pixels)
        refuse("the sample would be " + std::to_string(width) + " x " +
               std::to_string(height) + " pixels, more than the " +
               std::to_string(max_sample_pixels) + " a picture may have");

    Canvas canvas(static_cast<int>(width), static_cast<int>(height));
    missing.clear();
    for (std::size_t line = 0; line < lines.size(); ++line) {
        int x = 0;
        for (char32_t c : lines[line]) {
            const int byte = c >= sample_byte ? static_cast<int>(c - sample_byte)
                                              : font.charset.byte_of(c);
            const Glyph* glyph = glyph_of(font, by_code, c);
            const GlyphAdvance pen = pen_of(glyph, options.advance);
            const int y = static_cast<int>(line) * rows_per_glyph * scale;
            const int at = x;
            x += pen.advance * scale;
            if (glyph) {
                draw_glyph(canvas, at, y, *glyph, pen.left, scale);
                continue;
            }
            draw_glyph(canvas, at, y, missing_character_box(), 0, scale);
            // A byte is named as its character where it has one, once with that character.
            if (c >= sample_byte &&
                font.charset.unicode_of(static_cast<unsigned char>(byte)) != Charset::no_character)
                c = font.charset.unicode_of(static_cast<unsigned char>(byte));
            if (missing.find(c) == std::u32string::npos)
                missing += c;
        }
    }
    return grey_png(canvas.width, canvas.height, canvas.pixels);
}

std::optional<std::vector<unsigned char>> write_sample_png(const Font& font,
                                                           const Options& options,
                                                           std::u32string& missing,
                                                           std::string& why)
{
    return unless_refused(why, [&] { return sample_png(font, options, missing); });
}

} // namespace fontpack

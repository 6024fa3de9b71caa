// The font for the u8g2 library: a header holding one byte array in u8g2's own compressed
// format, in the section u8g2's fonts use (U8G2_FONT_SECTION), for setFont(NAME). It is
// laid out as the library reads it:
//
// - a header of 23 bytes: the number of glyphs, the box mode (0, each glyph its own box),
//   the bits of a run of unset and of set pixels, the bits of a glyph's width, height, x and
//   y offset and advance, the box around every glyph (width, height, x and y offset), the
//   ascent of 'A', the descent of 'g', the ascent and descent of '(', and three offsets,
//   high byte first, counted from the end of the header: the first glyph at or past 'A',
//   the first at or past 'a', and the Unicode part;
// - the glyphs of characters 0 to 255 in order, each its character, its length in bytes and
//   its bits, ended by two zero bytes;
// - the Unicode part: a lookup table of one entry (skip its 4 bytes; it holds up to
//   U+FFFF), then the glyphs of characters from U+0100 in order, each the character in two
//   bytes high first, its length and its bits, ended by two zero bytes.
//
// A glyph's bits are in u8g2_glyph.h. The baseline is where BDF puts it, under row 9 of the
// 12. The bits of the runs are the pair that makes the array shortest. Characters come from
// the font's charset; one past U+00FF needs the library built with U8G2_WITH_UNICODE, as it
// is by default, and is drawn by drawUTF8.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "font_formats/font.h"
#include "font_formats/formats.h"
#include "font_formats/support/c_source.h"
#include "font_formats/support/charset.h"
#include "font_formats/support/glyph_box.h"
#include "font_formats/support/refusal.h"
#include "font_formats/support/unique_codes.h"
#include "u8g2_glyph.h"

namespace fontpack {

namespace {

using namespace u8g2;

struct FontGlyph {
    char32_t character;
    GlyphPlace place;
    std::vector<RunPair> runs;
};

FieldBits field_bits(const std::vector<FontGlyph>& glyphs)
{
    FieldBits bits;
    for (const FontGlyph& g : glyphs)
        bits.fit(g.place);
    return bits;
}

// The glyphs' bytes with each their character and length, the 8-bit ones and then the
// Unicode part, each ended by two zero bytes; `upper_a` and `lower_a` where the first
// glyph at or past 'A' and 'a' starts.
struct GlyphBytes {
    std::vector<std::uint8_t> bytes;
    std::size_t upper_a = 0, lower_a = 0, unicode = 0;
};

GlyphBytes glyph_bytes(const std::vector<FontGlyph>& glyphs, const FieldBits& fields,
                       RunBits widths)
{
    GlyphBytes out;
    bool upper_seen = false, lower_seen = false;
    std::size_t at = 0;
    for (; at < glyphs.size() && glyphs[at].character <= 0xFF; ++at) {
        const FontGlyph& g = glyphs[at];
        if (!upper_seen && g.character >= 'A') {
            out.upper_a = out.bytes.size();
            upper_seen = true;
        }
        if (!lower_seen && g.character >= 'a') {
            out.lower_a = out.bytes.size();
            lower_seen = true;
        }
        const std::vector<std::uint8_t> bits = glyph_bits(g.place, g.runs, fields, widths);
        out.bytes.push_back(static_cast<std::uint8_t>(g.character));
        out.bytes.push_back(static_cast<std::uint8_t>(bits.size() + 2));
        out.bytes.insert(out.bytes.end(), bits.begin(), bits.end());
    }
    // With nothing at or past them, the search starts at the end and finds nothing there.
    if (!upper_seen)
        out.upper_a = out.bytes.size();
    if (!lower_seen)
        out.lower_a = out.bytes.size();
    out.bytes.insert(out.bytes.end(), {0, 0});
    out.unicode = out.bytes.size();
    // One entry: skip the 4 bytes of the table; it covers every character up to U+FFFF.
    out.bytes.insert(out.bytes.end(), {0x00, 0x04, 0xFF, 0xFF});
    for (; at < glyphs.size(); ++at) {
        const FontGlyph& g = glyphs[at];
        const std::vector<std::uint8_t> bits = glyph_bits(g.place, g.runs, fields, widths);
        out.bytes.push_back(static_cast<std::uint8_t>(g.character >> 8));
        out.bytes.push_back(static_cast<std::uint8_t>(g.character & 0xFF));
        out.bytes.push_back(static_cast<std::uint8_t>(bits.size() + 3));
        out.bytes.insert(out.bytes.end(), bits.begin(), bits.end());
    }
    out.bytes.insert(out.bytes.end(), {0, 0});
    return out;
}

// The glyph of a character, or null.
const FontGlyph* glyph_of(const std::vector<FontGlyph>& glyphs, char32_t character)
{
    for (const FontGlyph& g : glyphs)
        if (g.character == character)
            return &g;
    return nullptr;
}

int top_of(const GlyphPlace& place) { return place.y_offset + place.box.height; }

std::vector<std::uint8_t> font_bytes(const std::vector<FontGlyph>& glyphs)
{
    const FieldBits fields = field_bits(glyphs);
    // The glyphs' bytes for each pair of run bits up to those that split no run, counted
    // without writing them.
    RunBits widest{1, 1};
    for (const FontGlyph& g : glyphs) {
        const RunBits whole = whole_run_bits(g.runs);
        widest = {std::max(widest.unset, whole.unset), std::max(widest.set, whole.set)};
    }
    widest = {std::min(widest.unset, most_run_bits), std::min(widest.set, most_run_bits)};
    RunBits best{0, 0};
    long fewest = 0;
    for (int unset = 1; unset <= widest.unset; ++unset)
        for (int set = 1; set <= widest.set; ++set) {
            long bytes = 0;
            for (const FontGlyph& g : glyphs) {
                const long bits = fields.total() +
                                  (g.place.box.empty() ? 0 : run_bits(g.runs, {unset, set}));
                bytes += (bits + 7) / 8;
            }
            if (best.unset == 0 || bytes < fewest) {
                fewest = bytes;
                best = {unset, set};
            }
        }
    const GlyphBytes shortest = glyph_bytes(glyphs, fields, best);

    // The box around every glyph's set pixels.
    int left = 0, bottom = 0, right = 0, top = 0;
    bool any = false;
    for (const FontGlyph& g : glyphs) {
        if (g.place.box.empty())
            continue;
        const int r = g.place.x_offset + g.place.box.width, t = top_of(g.place);
        left = any ? std::min(left, g.place.x_offset) : g.place.x_offset;
        bottom = any ? std::min(bottom, g.place.y_offset) : g.place.y_offset;
        right = any ? std::max(right, r) : r;
        top = any ? std::max(top, t) : t;
        any = true;
    }
    auto ascent = [&](char32_t c) {
        const FontGlyph* g = glyph_of(glyphs, c);
        return g && !g->place.box.empty() ? top_of(g->place) : 0;
    };
    auto descent = [&](char32_t c) {
        const FontGlyph* g = glyph_of(glyphs, c);
        return g && !g->place.box.empty() ? g->place.y_offset : 0;
    };
    int capital = ascent('A');
    if (capital == 0)
        capital = ascent('1');
    const bool parenthesis = glyph_of(glyphs, '(') && !glyph_of(glyphs, '(')->place.box.empty();

    // The library reads the glyph count for nothing; 256 glyphs leave 0 in its byte.
    std::vector<std::uint8_t> bytes = {
        static_cast<std::uint8_t>(glyphs.size() & 0xFF),
        0,
        static_cast<std::uint8_t>(best.unset),
        static_cast<std::uint8_t>(best.set),
        static_cast<std::uint8_t>(fields.width),
        static_cast<std::uint8_t>(fields.height),
        static_cast<std::uint8_t>(fields.x),
        static_cast<std::uint8_t>(fields.y),
        static_cast<std::uint8_t>(fields.advance),
        static_cast<std::uint8_t>(right - left),
        static_cast<std::uint8_t>(top - bottom),
        static_cast<std::uint8_t>(left),
        static_cast<std::uint8_t>(bottom),
        static_cast<std::uint8_t>(capital),
        static_cast<std::uint8_t>(descent('g')),
        static_cast<std::uint8_t>(parenthesis ? ascent('(') : capital),
        static_cast<std::uint8_t>(parenthesis ? descent('(') : descent('g')),
    };
    // 256 glyphs of at most 12 rows of 8 pixels take far less than the 64 KiB they can reach.
    for (std::size_t offset : {shortest.upper_a, shortest.lower_a, shortest.unicode}) {
        bytes.push_back(static_cast<std::uint8_t>(offset >> 8));
        bytes.push_back(static_cast<std::uint8_t>(offset & 0xFF));
    }
    bytes.insert(bytes.end(), shortest.bytes.begin(), shortest.bytes.end());
    return bytes;
}

// The font's glyphs by their characters in the font's charset, in the order of the
// characters, as the library searches them. Every charset gives distinct bytes distinct
// characters, all below U+FFFF, which the library reads in 16 bits: one glyph a code is one
// glyph a character.
std::vector<FontGlyph> glyphs_by_character(const Font& font)
{
    one_glyph_a_code(font, "a u8g2 font");
    std::vector<FontGlyph> glyphs;
    for (const Glyph& glyph : font.glyphs) {
        const unsigned char byte = character_from_code(glyph.code);
        const char32_t c = font.charset.unicode_of(byte);
        if (c == Charset::no_character)
            refuse("the glyph for " + font.charset.describe(byte) +
                   " has no place: a u8g2 font places a glyph by its Unicode character; "
                   "give a --charset in which its byte has one");
        const GlyphPlace place = place_of(glyph);
        glyphs.push_back({c, place, runs_of(glyph, place.box)});
    }
    std::sort(glyphs.begin(), glyphs.end(),
              [](const FontGlyph& a, const FontGlyph& b) { return a.character < b.character; });
    return glyphs;
}

std::string array_lines(const std::vector<std::uint8_t>& bytes)
{
    std::string text;
    char hex[8];
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(hex, sizeof hex, "0x%02X,", bytes[i]);
        text += i % 12 == 0 ? "    " : " ";
        text += hex;
        if (i % 12 == 11 || i + 1 == bytes.size())
            text += "\n";
    }
    return text;
}

} // namespace

static std::vector<unsigned char> u8g2_font(const Font& font, const std::string& output_name,
                                           const Options& options)
{
    if (font.glyphs.empty())
        refuse("the font has no glyph, and a u8g2 font has at least one");
    const std::vector<std::uint8_t> bytes = font_bytes(glyphs_by_character(font));
    const std::string name =
        options.name.empty() ? c_name_for_file(output_name, ".u8g2.h") : options.name;
    const std::string guard = capitals(name) + "_U8G2_H";
    const std::string text =
        "/* An 8 x 12 bitmap font for the u8g2 library, written by fontconv.\n"
        " *\n"
        " * Include it after U8g2lib.h (or u8g2.h), which defines U8G2_FONT_SECTION, and\n"
        " * draw with setFont(" + name + "). Each glyph is its box of set pixels,\n"
        " * run-length coded; the baseline is 9 rows below the top of the 12-row line.\n"
        " * Characters past 0xFF are drawn by drawUTF8.\n"
        " */\n"
        "#ifndef " + guard + "\n#define " + guard + "\n\n"
        "static const uint8_t " + name + "[" + std::to_string(bytes.size()) +
        "] U8G2_FONT_SECTION(\"" + name + "\") = {\n" + array_lines(bytes) + "};\n\n"
        "#endif\n";
    return std::vector<unsigned char>(text.begin(), text.end());
}

std::optional<std::vector<unsigned char>> write_u8g2_font(const Font& font,
                                                          const std::string& output_name,
                                                          const Options& options,
                                                          std::string& why)
{
    return unless_refused(why, [&] { return u8g2_font(font, output_name, options); });
}

} // namespace fontpack

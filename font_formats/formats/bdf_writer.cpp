// BDF 2.1, the X11 bitmap font source format: a character-cell font of 8 x 12 pixels, the
// baseline under row 9 (ascent 9, descent 3), every glyph a full 8 x 12 bitmap with its
// character as ENCODING. Under --advance=ink it is a proportional font instead (SPACING "P"):
// each glyph's bitmap is its inked columns, all 12 rows, and its DWIDTH the advance of
// advance.h; a glyph without a pixel has an empty box. A charset that X names (ISO8859-2,
// KOI8-R, IBM-CP437) is the registry, and ENCODING the byte; another is written as
// ISO10646-1, ENCODING the Unicode character. The font's family, foundry, weight, copyright
// and default character are written where it has them; without a family it is the output's
// name, so that an X server or a font editor lists the font by it. Glyphs come in the font's
// order, one a code.
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "font_formats/support/charset.h"
#include "font_formats/font.h"
#include "font_formats/support/refusal.h"
#include "font_formats/formats.h"
#include "font_formats/support/advance.h"
#include "font_formats/support/glyph_box.h"
#include "font_formats/support/output_stem.h"
#include "font_formats/support/unique_codes.h"

namespace fontpack {

// Letters, digits, spaces and underscores: what an XLFD name's field may hold, as it
// reserves '-' and quotes end a property.
static std::string xlfd_field(const std::string& text)
{
    std::string field;
    for (char c : text)
        if (std::isalnum(static_cast<unsigned char>(c)) || c == ' ' || c == '_')
            field += c;
    return field;
}

// The output's name without its folder and endings, as a family.
static std::string family_name(const std::string& output_name)
{
    const std::string family = xlfd_field(output_stem(output_name));
    return family.empty() ? "font" : family;
}

// A property's string: printable ASCII, a quote doubled.
static std::string property_string(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c < 0x20 || c > 0x7E)
            continue;
        out += c;
        if (c == '"')
            out += c;
    }
    return out + "\"";
}

// "0041", "00E9", "263A": a character's number as glyph names write it.
static std::string hex(unsigned long value, int digits)
{
    char text[16];
    std::snprintf(text, sizeof text, "%0*lX", digits, value);
    return text;
}

// The glyph's metrics and bitmap, from SWIDTH to the last row.
static std::string glyph_lines(const Glyph& glyph, const AdvanceRule& rule)
{
    const GlyphAdvance pen = glyph_advance(glyph, rule);
    // The advance in thousandths of the 12-pixel em: 8 / 12 is 667.
    std::string text = "SWIDTH " + std::to_string((pen.advance * 1000 + 6) / 12) + " 0\n";
    text += "DWIDTH " + std::to_string(pen.advance) + " 0\n";
    const int width = rule.ink ? inked_box(glyph).width : marks_per_row;
    if (width == 0)
        return text + "BBX 0 0 0 0\nBITMAP\n";
    text += "BBX " + std::to_string(width) + " 12 0 " + std::to_string(-descent_rows) + "\n";
    text += "BITMAP\n";
    for (std::uint8_t row : glyph.rows)
        text += hex(static_cast<std::uint8_t>(row << pen.left), 2) + "\n";
    return text;
}

// AVERAGE_WIDTH: the mean advance in tenths of a pixel.
static int average_width(const Font& font, const AdvanceRule& rule)
{
    if (font.glyphs.empty())
        return 10 * marks_per_row;
    long total = 0;
    for (const Glyph& glyph : font.glyphs)
        total += glyph_advance(glyph, rule).advance;
    const long count = static_cast<long>(font.glyphs.size());
    return static_cast<int>((10 * total + count / 2) / count);
}

static std::vector<unsigned char> bdf_bytes(const Font& font, const std::string& output_name,
                                            const AdvanceRule& rule)
{
    one_glyph_a_code(font, "BDF");
    const Charset& charset = font.charset;
    const bool unicode = charset.x_registry().empty();
    const std::string x_name = unicode ? "ISO10646-1" : charset.x_registry();
    const std::string registry = x_name.substr(0, x_name.rfind('-'));
    const std::string encoding = x_name.substr(x_name.rfind('-') + 1);
    std::string family = xlfd_field(font.family);
    if (family.empty())
        family = family_name(output_name);
    const std::string foundry = font.foundry.empty() ? "fontconv" : xlfd_field(font.foundry);
    const std::string weight = font.weight.empty() ? "Medium" : xlfd_field(font.weight);
    const char* spacing = rule.ink ? "P" : "C";
    const std::string average = std::to_string(average_width(font, rule));
    std::vector<std::string> properties = {
        "FOUNDRY " + property_string(foundry),
        "FAMILY_NAME " + property_string(family),
        "WEIGHT_NAME " + property_string(weight),
        "SLANT \"R\"",
        "SETWIDTH_NAME \"Normal\"",
        "ADD_STYLE_NAME \"\"",
        "PIXEL_SIZE 12",
        "POINT_SIZE 120",
        "RESOLUTION_X 72",
        "RESOLUTION_Y 72",
        std::string("SPACING \"") + spacing + "\"",
        "AVERAGE_WIDTH " + average,
        "CHARSET_REGISTRY \"" + registry + "\"",
        "CHARSET_ENCODING \"" + encoding + "\"",
        "FONT_ASCENT " + std::to_string(ascent_rows),
        "FONT_DESCENT " + std::to_string(descent_rows),
        "QUAD_WIDTH 8",
    };
    if (!font.copyright.empty())
        properties.push_back("COPYRIGHT " + property_string(font.copyright));
    if (font.default_code) {
        const unsigned char byte = character_from_code(*font.default_code);
        const char32_t c = charset.unicode_of(byte);
        if (!unicode || c != Charset::no_character)
            properties.push_back("DEFAULT_CHAR " +
                                 std::to_string(unicode ? static_cast<unsigned long>(c) : byte));
    }

    std::string text = "STARTFONT 2.1\n";
    text += "FONT -" + foundry + "-" + family + "-" + weight + "-R-Normal--12-120-72-72-" +
            spacing + "-" + average + "-" + x_name + "\n";
    text += "SIZE 12 72 72\n";
    text += "FONTBOUNDINGBOX 8 12 0 " + std::to_string(-descent_rows) + "\n";
    text += "STARTPROPERTIES " + std::to_string(properties.size()) + "\n";
    for (const std::string& property : properties)
        text += property + "\n";
    text += "ENDPROPERTIES\n";
    text += "CHARS " + std::to_string(font.glyphs.size()) + "\n";
    for (const Glyph& glyph : font.glyphs) {
        const unsigned char byte = character_from_code(glyph.code);
        const char32_t c = charset.unicode_of(byte);
        if (c == Charset::no_character && unicode)
            refuse("the glyph for " + charset.describe(byte) +
                   " has no place: a BDF font in ISO10646 places a glyph by its "
                   "character; give a --charset in which its byte has one");
        text += "STARTCHAR " +
                (c == Charset::no_character ? "byte" + hex(byte, 2) : "uni" + hex(c, 4)) + "\n";
        text += "ENCODING " + std::to_string(unicode ? static_cast<unsigned long>(c) : byte) + "\n";
        text += glyph_lines(glyph, rule) + "ENDCHAR\n";
    }
    text += "ENDFONT\n";
    return std::vector<unsigned char>(text.begin(), text.end());
}

std::optional<std::vector<unsigned char>> write_bdf(const Font& font,
                                                    const std::string& output_name,
                                                    const Options& options, std::string& why)
{
    return unless_refused(why, [&] { return bdf_bytes(font, output_name, options.advance); });
}

} // namespace fontpack

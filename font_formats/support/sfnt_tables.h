// The tables that every sfnt font holds, outlines or bitmaps (head, hhea, maxp, OS/2, hmtx,
// cmap, name, post), built alike for the TrueType and the OpenType bitmap writers, and the
// file around them: its table directory and checksums. The units: one pixel is
// units_per_pixel, the em 12 pixels, the baseline under row 9 of the 12 (glyph_box.h).
#ifndef FONT_FORMATS_SUPPORT_SFNT_TABLES_H
#define FONT_FORMATS_SUPPORT_SFNT_TABLES_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "font_formats/font.h"
#include "font_formats/support/glyph_box.h"

namespace fontpack {

// A power of two, so that every coordinate of every size is a whole number of units and the
// em fits sixteen bits with room to spare.
constexpr int units_per_pixel = 128;
constexpr int pixels_per_em = rows_per_glyph;
constexpr int units_per_em = units_per_pixel * pixels_per_em;

// Big-endian bytes, as every sfnt table holds them.
class SfntBytes {
public:
    void u8(unsigned value) { bytes_.push_back(static_cast<unsigned char>(value)); }
    void u16(unsigned value)
    {
        u8(value >> 8 & 0xFF);
        u8(value & 0xFF);
    }
    void s8(int value) { u8(static_cast<unsigned>(value) & 0xFF); }
    void s16(int value) { u16(static_cast<unsigned>(value) & 0xFFFF); }
    void u32(std::uint32_t value)
    {
        u16(value >> 16);
        u16(value & 0xFFFF);
    }
    void tag(const char* four) { bytes_.insert(bytes_.end(), four, four + 4); }
    void append(const std::vector<unsigned char>& more)
    {
        bytes_.insert(bytes_.end(), more.begin(), more.end());
    }
    std::size_t size() const { return bytes_.size(); }
    std::vector<unsigned char>& bytes() { return bytes_; }

private:
    std::vector<unsigned char> bytes_;
};

// A glyph's place along the line, in pixels: how far it moves the pen, and where its ink
// starts. The one place where either is decided, for every table that holds them.
struct HorizontalMetrics {
    int advance;
    int left_bearing;
};
HorizontalMetrics horizontal_metrics(const Glyph& glyph);

// The glyphs in the font's order: .notdef first, drawn as the box that stands for a missing
// character (glyph_box.h), then the font's glyphs by their character, then those whose byte
// has no character in the charset, by code.
struct SfntGlyph {
    bool notdef;         // the first, which no character reaches
    const Glyph* glyph;
    char32_t character;  // Charset::no_character for none
    std::string name;    // the PostScript glyph name
    HorizontalMetrics metrics;
    GlyphBox box;        // the inked box, in the glyph's rows and columns
};
// Refuses a font without glyphs, or one that holds a code twice, naming the format.
std::vector<SfntGlyph> sfnt_glyphs(const Font& font, const char* format);

struct SfntTable {
    const char* tag;
    std::vector<unsigned char> bytes;
};

// What maxp says of the outlines: nothing for a font without them, which has the short
// version of the table.
struct OutlineMaxima {
    bool outlines = false;
    unsigned points = 0, contours = 0;
};

// head, hhea, maxp, OS/2, hmtx, cmap, name and post for these glyphs; long_offsets is loca's
// format, for head.
std::vector<SfntTable> metadata_tables(const Font& font, const std::vector<SfntGlyph>& glyphs,
                                       const std::string& output_name,
                                       const OutlineMaxima& maxima, bool long_offsets);

// The whole file: the table directory, the tables in the order of their tags, each padded to
// four bytes, and every checksum, head's adjustment of the whole file's included.
std::vector<unsigned char> sfnt_file(std::vector<SfntTable> tables);

} // namespace fontpack

#endif

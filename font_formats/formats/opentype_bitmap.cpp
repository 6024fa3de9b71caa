// An OpenType bitmap font, what fontconfig and Pango take for a bitmap font: one strike of
// 12 pixels to the em in EBDT and EBLC, no outlines, and the tables of sfnt_tables.h around
// it. Every glyph's image is its whole 8 x 12 cell, its top on row 9 above the baseline, so
// that a glyph without a set pixel is still there, and moves the pen by its advance
// (sfnt_tables.h). One index subtable of 4-byte offsets (format 1) covers every glyph, each
// image with its own small metrics, bit-aligned (format 2).
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "font_formats/font.h"
#include "font_formats/formats.h"
#include "font_formats/support/refusal.h"
#include "font_formats/support/sfnt_tables.h"

namespace fontpack {

namespace {

constexpr std::uint32_t version_2 = 0x00020000;
constexpr std::uint32_t ebdt_header = 4;  // the images start after EBDT's version

// The glyphs' images, one after the other.
std::vector<unsigned char> ebdt(const std::vector<SfntGlyph>& glyphs,
                                std::vector<std::uint32_t>& offsets)
{
    SfntBytes t;
    t.u32(version_2);
    for (const SfntGlyph& g : glyphs) {
        offsets.push_back(static_cast<std::uint32_t>(t.size() - ebdt_header));
        t.u8(rows_per_glyph);  // height
        t.u8(marks_per_row);   // width
        t.u8(0);               // BearingX: the cell's left edge
        t.u8(ascent_rows);     // BearingY
        t.u8(static_cast<unsigned>(g.metrics.advance));
        for (int row = 0; row < rows_per_glyph; ++row)
            t.u8(g.glyph->rows[row]);
    }
    offsets.push_back(static_cast<std::uint32_t>(t.size() - ebdt_header));
    return t.bytes();
}

// The strike's line: the cell's ascent and descent, the widest advance.
void line_metrics(SfntBytes& t, const std::vector<SfntGlyph>& glyphs)
{
    int widest = 0, least_after = 0;
    for (const SfntGlyph& g : glyphs) {
        widest = std::max(widest, g.metrics.advance);
        least_after = std::min(least_after, g.metrics.advance - marks_per_row);
    }
    t.u8(ascent_rows);
    t.s8(-descent_rows);
    t.u8(static_cast<unsigned>(widest));
    t.s8(1);  // caretSlopeNumerator and Denominator: upright
    t.s8(0);
    t.s8(0);  // caretOffset
    t.s8(0);  // minOriginSB: every image starts at the pen
    t.s8(least_after);   // minAdvanceSB
    t.s8(ascent_rows);   // maxBeforeBL
    t.s8(-descent_rows); // minAfterBL
    t.u8(0);
    t.u8(0);
}

std::vector<unsigned char> eblc(const std::vector<SfntGlyph>& glyphs,
                                const std::vector<std::uint32_t>& offsets)
{
    const unsigned last = static_cast<unsigned>(glyphs.size() - 1);
    const std::uint32_t array_at = 8 + 48;
    const std::uint32_t array_size = 8;
    const std::uint32_t subtable_size = 8 + 4 * static_cast<std::uint32_t>(offsets.size());
    SfntBytes t;
    t.u32(version_2);
    t.u32(1);  // one strike
    t.u32(array_at);
    t.u32(array_size + subtable_size);
    t.u32(1);  // numberOfIndexSubTables
    t.u32(0);  // colorRef
    line_metrics(t, glyphs);  // horizontal
    line_metrics(t, glyphs);  // vertical: no vertical metrics of its own
    t.u16(0);
    t.u16(last);
    t.u8(pixels_per_em);  // ppemX
    t.u8(pixels_per_em);  // ppemY
    t.u8(1);              // bitDepth
    t.s8(1);              // flags: horizontal
    // The index subtable array, of one, and the subtable.
    t.u16(0);
    t.u16(last);
    t.u32(array_size);
    t.u16(1);  // indexFormat
    t.u16(2);  // imageFormat
    t.u32(ebdt_header);
    for (std::uint32_t offset : offsets)
        t.u32(offset);
    return t.bytes();
}

std::vector<unsigned char> opentype_bitmap_bytes(const Font& font, const std::string& output_name)
{
    const std::vector<SfntGlyph> glyphs = sfnt_glyphs(font, "an OpenType bitmap font");
    std::vector<std::uint32_t> offsets;
    std::vector<unsigned char> images = ebdt(glyphs, offsets);
    std::vector<SfntTable> tables = metadata_tables(font, glyphs, output_name, OutlineMaxima{}, false);
    tables.push_back({"EBDT", std::move(images)});
    tables.push_back({"EBLC", eblc(glyphs, offsets)});
    return sfnt_file(std::move(tables));
}

} // namespace

std::optional<std::vector<unsigned char>> write_opentype_bitmap(const Font& font,
                                                                const std::string& output_name,
                                                                const Options&,
                                                                std::string& why)
{
    return unless_refused(why, [&] { return opentype_bitmap_bytes(font, output_name); });
}

} // namespace fontpack

// The metric tables and the file.
#include "sfnt_tables.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "font_formats/support/charset.h"
#include "font_formats/support/refusal.h"
#include "font_formats/support/sfnt_characters.h"
#include "font_formats/support/unique_codes.h"

namespace fontpack {

// The advance is marks_per_row whatever the glyph's ink, so every list that sfnt_glyphs makes is
// monospaced: fixed_pitch holds and hmtx stores a single advance. Only the bearing differs between
// glyphs.
HorizontalMetrics horizontal_metrics(const Glyph& glyph)
{
    return {marks_per_row, inked_box(glyph).left};
}

// A glyph without a character is named by its byte, having no code point to go by. The longest
// Unicode name, uni10FFFF, is nine characters, which fits both the buffer and the single length
// byte that post writes.
static std::string glyph_name(char32_t character, std::uint8_t code)
{
    char name[16];
    if (character == Charset::no_character)
        std::snprintf(name, sizeof name, "byte%02X", character_from_code(code));
    else
        std::snprintf(name, sizeof name, "uni%04X", static_cast<unsigned>(character));
    return name;
}

// The result points into font.glyphs, so the font must outlive it and its glyphs must stay where
// they are. A glyph's position in the result is its glyph id, which hmtx, cmap and post all go by.
std::vector<SfntGlyph> sfnt_glyphs(const Font& font, const char* format)
{
    if (font.glyphs.empty())
        refuse(std::string("the font has no glyph, and ") + format + " needs one to show");
    // Called for its refusal alone; the index it returns is dropped. With distinct codes the sort
    // below never finds two glyphs equal, so the order does not depend on how std::sort treats
    // ties.
    one_glyph_a_code(font, format);
    std::vector<SfntGlyph> glyphs;
    for (const Glyph& glyph : font.glyphs) {
        const char32_t c = font.charset.unicode_of(character_from_code(glyph.code));
        glyphs.push_back({false, &glyph, c, glyph_name(c, glyph.code), horizontal_metrics(glyph),
                          inked_box(glyph)});
    }
    // no_character is past every character, so those glyphs come last.
    std::sort(glyphs.begin(), glyphs.end(), [](const SfntGlyph& a, const SfntGlyph& b) {
        return a.character != b.character ? a.character < b.character
                                          : a.glyph->code < b.glyph->code;
    });
    // Static, because the .notdef entry keeps its address after the return. It is inserted after
    // the sort, since no_character would sort it towards the end, while cmap's last segment and
    // OS/2's default character both expect it as glyph 0.
    static const Glyph box = missing_character_box();
    glyphs.insert(glyphs.begin(), {true, &box, Charset::no_character, ".notdef",
                                   horizontal_metrics(box), inked_box(box)});
    return glyphs;
}

namespace {

// In font units, y up from the baseline.
struct Bounds {
    int x_min = 0, y_min = 0, x_max = 0, y_max = 0;
    // False until an inked glyph is met; a font without ink keeps the four zeros.
    bool any = false;
};

int units(int pixels) { return pixels * units_per_pixel; }

Bounds ink_bounds(const std::vector<SfntGlyph>& glyphs)
{
    Bounds bounds;
    for (const SfntGlyph& g : glyphs) {
        if (g.box.empty())
            continue;
        const int x_min = units(g.box.left), x_max = units(g.box.left + g.box.width);
        // Rows count down from the top of the cell and y counts up from the baseline, hence the
        // subtraction. With 9 ascent rows, a box at top 2 and 7 high spans y 0 to (9 - 2) * 128 =
        // 896.
        const int y_max = units(ascent_rows - g.box.top);
        const int y_min = units(ascent_rows - g.box.top - g.box.height);
        // The first box replaces the zeros, which would otherwise pull every minimum and maximum
        // towards the origin.
        if (!bounds.any)
            bounds = {x_min, y_min, x_max, y_max, true};
        bounds.x_min = std::min(bounds.x_min, x_min);
        bounds.y_min = std::min(bounds.y_min, y_min);
        bounds.x_max = std::max(bounds.x_max, x_max);
        bounds.y_max = std::max(bounds.y_max, y_max);
    }
    return bounds;
}

bool fixed_pitch(const std::vector<SfntGlyph>& glyphs)
{
    for (const SfntGlyph& g : glyphs)
        if (g.metrics.advance != glyphs.front().metrics.advance)
            return false;
    return true;
}

// hhea states this count and hmtx lays out its entries by it, so both must take it from this one
// function.
std::size_t advances_held(const std::vector<SfntGlyph>& glyphs);

std::vector<unsigned char> head(const Bounds& bounds, bool long_offsets)
{
    SfntBytes t;
    t.u32(0x00010000);   // version
    t.u32(0x00010000);   // fontRevision 1.0
    t.u32(0);            // checkSumAdjustment, set when the file is whole
    t.u32(0x5F0F3CF5);   // magicNumber
    // The baseline at y 0, the left side bearing point at x 0, sizes in whole pixels.
    t.u16(0x000B);
    t.u16(units_per_em);
    // Created and modified, in seconds since 1904: one fixed date, 2026-01-01, so that the
    // same font gives the same bytes whenever it is written.
    for (int date = 0; date < 2; ++date) {
        // Each date is a 64-bit number, high half first.
        t.u32(0);
        t.u32(3850070400u);
    }
    t.s16(bounds.x_min);
    t.s16(bounds.y_min);
    t.s16(bounds.x_max);
    t.s16(bounds.y_max);
    t.u16(0);               // macStyle
    t.u16(pixels_per_em);   // lowestRecPPEM
    t.s16(2);               // fontDirectionHint: left to right, and neutrals
    // 1 tells the reader that loca holds 32-bit offsets, 0 that it holds 16-bit ones, so it must
    // agree with how loca was written.
    t.s16(long_offsets ? 1 : 0);
    t.s16(0);               // glyphDataFormat
    return t.bytes();
}

std::vector<unsigned char> hhea(const std::vector<SfntGlyph>& glyphs)
{
    int advance_max = 0, min_left = 0, min_right = 0, extent_max = 0;
    bool inked = false;
    for (const SfntGlyph& g : glyphs) {
        advance_max = std::max(advance_max, units(g.metrics.advance));
        if (g.box.empty())
            continue;
        const int left = units(g.box.left);
        // What is left of the advance after the ink; negative where the ink passes the advance.
        const int right = units(g.metrics.advance - g.box.left - g.box.width);
        const int extent = units(g.box.left + g.box.width);
        // Glyphs without ink are left out of these three, and the first inked one sets them, so
        // that a starting 0 cannot pass for a real minimum.
        min_left = inked ? std::min(min_left, left) : left;
        min_right = inked ? std::min(min_right, right) : right;
        extent_max = inked ? std::max(extent_max, extent) : extent;
        inked = true;
    }
    SfntBytes t;
    t.u32(0x00010000);
    t.s16(units(ascent_rows));
    t.s16(-units(descent_rows));
    t.s16(0);  // lineGap: the 12 rows are the whole line
    t.u16(advance_max);
    t.s16(min_left);
    t.s16(min_right);
    t.s16(extent_max);
    t.s16(1);  // caretSlopeRise and Run: upright
    t.s16(0);
    t.s16(0);  // caretOffset
    for (int reserved = 0; reserved < 4; ++reserved)
        t.s16(0);
    t.s16(0);  // metricDataFormat
    t.u16(static_cast<unsigned>(advances_held(glyphs)));
    return t.bytes();
}

std::vector<unsigned char> maxp(const std::vector<SfntGlyph>& glyphs, const OutlineMaxima& maxima)
{
    SfntBytes t;
    // Version 1.0 for outlines; version 0.5 ends after the glyph count, hence the early return
    // below.
    t.u32(maxima.outlines ? 0x00010000 : 0x00005000);
    t.u16(static_cast<unsigned>(glyphs.size()));
    if (!maxima.outlines)
        return t.bytes();
    t.u16(maxima.points);
    t.u16(maxima.contours);
    t.u16(0);  // maxCompositePoints
    t.u16(0);  // maxCompositeContours
    t.u16(2);  // maxZones: the glyph zone and the twilight zone, which no instruction uses
    for (int unused = 0; unused < 8; ++unused)  // twilight points to component depth: none
        t.u16(0);
    return t.bytes();
}

// The glyphs that hmtx gives an advance: the last one's advance goes on for every glyph after
// it, so a run of equal advances at the end needs only its first.
std::size_t advances_held(const std::vector<SfntGlyph>& glyphs)
{
    std::size_t n = glyphs.size();
    // Advances 5, 6, 6, 6 take n from 4 to 2: the second 6 and the third are implied by the first.
    // Stopping at 1 keeps one advance for a reader to repeat, and keeps the index in range for an
    // empty list.
    while (n > 1 && glyphs[n - 2].metrics.advance == glyphs[n - 1].metrics.advance)
        --n;
    return n;
}

std::vector<unsigned char> hmtx(const std::vector<SfntGlyph>& glyphs)
{
    const std::size_t advances = advances_held(glyphs);
    SfntBytes t;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        // Up to the count in hhea an entry is an advance and a bearing, four bytes; after it, a
        // bearing alone, two bytes.
        if (i < advances)
            t.u16(units(glyphs[i].metrics.advance));
        t.s16(units(glyphs[i].metrics.left_bearing));
    }
    return t.bytes();
}

// Version 2: every glyph named, none by the Macintosh's standard list but .notdef.
std::vector<unsigned char> post(const std::vector<SfntGlyph>& glyphs)
{
    SfntBytes t;
    t.u32(0x00020000);
    t.u32(0);                          // italicAngle
    t.s16(-units_per_pixel);           // underlinePosition: the top of the row under the baseline
    t.s16(units_per_pixel);            // underlineThickness: one pixel
    t.u32(fixed_pitch(glyphs) ? 1 : 0);
    for (int memory = 0; memory < 4; ++memory)
        t.u32(0);
    t.u16(static_cast<unsigned>(glyphs.size()));
    // Name indices below 258 mean the Macintosh's standard names; 258 and up count the strings
    // stored after the indices. Both loops must therefore skip .notdef and keep the same order.
    unsigned next = 258;
    for (const SfntGlyph& g : glyphs)
        t.u16(g.notdef ? 0 : next++);
    for (const SfntGlyph& g : glyphs)
        if (!g.notdef) {
            t.u8(static_cast<unsigned>(g.name.size()));
            t.append(std::vector<unsigned char>(g.name.begin(), g.name.end()));
        }
    return t.bytes();
}

// Sums big-endian 32-bit words modulo 2^32, taking bytes past n as zero, so a table sums the same
// with or without its padding. The bytes 01 02 03 04 05 give 0x01020304 + 0x05000000 = 0x06020304.
std::uint32_t checksum(const std::vector<unsigned char>& bytes, std::size_t at, std::size_t n)
{
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < n; i += 4) {
        std::uint32_t word = 0;
        for (std::size_t b = 0; b < 4; ++b)
            word = word << 8 | (i + b < n ? bytes[at + i + b] : 0);
        sum += word;
    }
    return sum;
}

} // namespace

// The glyphs must come from sfnt_glyphs, whose order the tables rely on. name_table can refuse, so
// a caller needs unless_refused above it.
std::vector<SfntTable> metadata_tables(const Font& font, const std::vector<SfntGlyph>& glyphs,
                                       const std::string& output_name,
                                       const OutlineMaxima& maxima, bool long_offsets)
{
    const Bounds bounds = ink_bounds(glyphs);
    // Descents are positive downwards here, so ink reaching y -256 gives 256. The value is
    // negative when all ink lies above the baseline; OS/2 then takes the line's descent, the
    // larger.
    const VerticalExtent extent{units(ascent_rows), units(descent_rows), bounds.y_max,
                                -bounds.y_min};
    return {
        {"head", head(bounds, long_offsets)},
        {"hhea", hhea(glyphs)},
        {"maxp", maxp(glyphs, maxima)},
        {"OS/2", os2_table(font, glyphs, extent, fixed_pitch(glyphs))},
        {"hmtx", hmtx(glyphs)},
        {"cmap", cmap_table(glyphs)},
        {"name", name_table(font, output_name)},
        {"post", post(glyphs)},
    };
}

// Writes the directory first, from offsets worked out ahead, then the tables at those offsets, and
// last the adjustment over the finished bytes. The tables must include head, whose offset places
// that adjustment.
std::vector<unsigned char> sfnt_file(std::vector<SfntTable> tables)
{
    // Tags compare as bytes, so capitals come first: OS/2 stands before cmap.
    std::sort(tables.begin(), tables.end(), [](const SfntTable& a, const SfntTable& b) {
        return std::memcmp(a.tag, b.tag, 4) < 0;
    });
    const unsigned n = static_cast<unsigned>(tables.size());
    unsigned power = 1, log = 0;
    // The directory's binary search figures: 10 tables give power 8 and log 3, so searchRange 128,
    // entrySelector 3 and a remainder of 32.
    while (power * 2 <= n) {
        power *= 2;
        ++log;
    }
    SfntBytes file;
    file.u32(0x00010000);
    file.u16(n);
    file.u16(power * 16);   // searchRange
    file.u16(log);          // entrySelector
    file.u16(n * 16 - power * 16);
    // The first table follows the 12-byte header and 16 bytes for each table: at 140 for eight.
    std::size_t at = 12 + 16 * std::size_t{n};
    std::size_t head_at = 0;
    for (const SfntTable& table : tables) {
        file.tag(table.tag);
        file.u32(checksum(table.bytes, 0, table.bytes.size()));
        file.u32(static_cast<std::uint32_t>(at));
        file.u32(static_cast<std::uint32_t>(table.bytes.size()));
        if (std::memcmp(table.tag, "head", 4) == 0)
            head_at = at;
        // Rounds up to four bytes, as the padding loop below does; the two must agree or the
        // offsets go wrong. head's 54 bytes take 56, while its directory entry still says 54.
        at += (table.bytes.size() + 3) / 4 * 4;
    }
    for (const SfntTable& table : tables) {
        file.append(table.bytes);
        while (file.size() % 4)
            file.u8(0);
    }
    std::vector<unsigned char>& bytes = file.bytes();
    // Summed while head's field is still zero, as head's own checksum in the directory was; that
    // entry is not updated afterwards.
    const std::uint32_t adjustment = 0xB1B0AFBA - checksum(bytes, 0, bytes.size());
    for (int b = 0; b < 4; ++b)
        bytes[head_at + 8 + b] = static_cast<unsigned char>(adjustment >> (24 - 8 * b));
    return bytes;
}

} // namespace fontpack

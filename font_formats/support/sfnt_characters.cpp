// The character map, OS/2's ranges and metrics, and the names.
#include "sfnt_characters.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "font_formats/support/charset.h"
#include "font_formats/support/output_stem.h"
#include "font_formats/support/refusal.h"
#include "font_formats/support/utf8.h"

namespace fontpack {

namespace {

// A run of characters whose glyphs follow one another: one segment of format 4.
struct Segment {
    unsigned first, last, first_glyph;
};

unsigned power_below(unsigned n, unsigned& log)
{
    unsigned power = 1;
    log = 0;
    while (power * 2 <= n) {
        power *= 2;
        ++log;
    }
    return power;
}

} // namespace

std::vector<unsigned char> cmap_table(const std::vector<SfntGlyph>& glyphs)
{
    // The glyphs with a character come in its order, so a run of characters is a run of
    // glyphs, and a segment maps it by a constant difference.
    std::vector<Segment> segments;
    for (std::size_t id = 0; id < glyphs.size(); ++id) {
        const char32_t c = glyphs[id].character;
        if (glyphs[id].notdef || c == Charset::no_character || c > 0xFFFE)
            continue;
        if (!segments.empty() && segments.back().last + 1 == c &&
            segments.back().first_glyph + (c - segments.back().first) == id)
            segments.back().last = c;
        else
            segments.push_back({static_cast<unsigned>(c), static_cast<unsigned>(c),
                                static_cast<unsigned>(id)});
    }
    segments.push_back({0xFFFF, 0xFFFF, 0});  // the end, which maps to .notdef
    const unsigned count = static_cast<unsigned>(segments.size());
    unsigned log = 0;
    const unsigned power = power_below(count, log);

    SfntBytes subtable;
    subtable.u16(4);
    subtable.u16(16 + 8 * count);  // length
    subtable.u16(0);               // language
    subtable.u16(2 * count);
    subtable.u16(2 * power);       // searchRange
    subtable.u16(log);             // entrySelector
    subtable.u16(2 * count - 2 * power);
    for (const Segment& s : segments)
        subtable.u16(s.last);
    subtable.u16(0);  // reservedPad
    for (const Segment& s : segments)
        subtable.u16(s.first);
    for (const Segment& s : segments)  // idDelta, modulo 65536
        subtable.u16(s.first == 0xFFFF ? 1 : (s.first_glyph - s.first) & 0xFFFF);
    for (std::size_t i = 0; i < segments.size(); ++i)  // idRangeOffset: none
        subtable.u16(0);

    SfntBytes t;
    t.u16(0);  // version
    t.u16(2);
    t.u16(0);  // Unicode, BMP
    t.u16(3);
    t.u32(20);
    t.u16(3);  // Windows, Unicode BMP
    t.u16(1);
    t.u32(20);
    t.append(subtable.bytes());
    return t.bytes();
}

namespace {

// OS/2's Unicode ranges that a one-byte charset reaches: bit, first and last character.
struct UnicodeRange {
    int bit;
    char32_t first, last;
};
const UnicodeRange unicode_ranges[] = {
    {0, 0x0000, 0x007F},  {1, 0x0080, 0x00FF},  {2, 0x0100, 0x017F},  {3, 0x0180, 0x024F},
    {4, 0x0250, 0x02AF},  {5, 0x02B0, 0x02FF},  {6, 0x0300, 0x036F},  {7, 0x0370, 0x03FF},
    {9, 0x0400, 0x04FF},  {11, 0x0590, 0x05FF}, {13, 0x0600, 0x06FF}, {24, 0x0E00, 0x0E7F},
    {29, 0x1E00, 0x1EFF}, {31, 0x2000, 0x206F}, {32, 0x2070, 0x209F}, {33, 0x20A0, 0x20CF},
    {35, 0x2100, 0x214F}, {36, 0x2150, 0x218F}, {37, 0x2190, 0x21FF}, {38, 0x2200, 0x22FF},
    {39, 0x2300, 0x23FF}, {40, 0x2400, 0x243F}, {43, 0x2500, 0x257F}, {44, 0x2580, 0x259F},
    {45, 0x25A0, 0x25FF}, {46, 0x2600, 0x26FF}, {47, 0x2700, 0x27BF}, {60, 0xE000, 0xF8FF},
    {62, 0xFB00, 0xFB4F},
};

// The code page that each charset is, as OS/2's code page bits name them.
const struct {
    const char* charset;
    int bit;
} code_pages[] = {
    {"iso-8859-1", 0},   {"cp1252", 0},  {"iso-8859-15", 0}, {"iso-8859-2", 1},
    {"cp1250", 1},       {"iso-8859-5", 2}, {"koi8-r", 2},    {"koi8-u", 2},
    {"cp1251", 2},       {"iso-8859-7", 3}, {"cp1253", 3},    {"iso-8859-9", 4},
    {"cp1254", 4},       {"iso-8859-8", 5}, {"cp1255", 5},    {"iso-8859-6", 6},
    {"cp1256", 6},       {"iso-8859-4", 7}, {"iso-8859-13", 7}, {"cp1257", 7},
    {"cp1258", 8},       {"iso-8859-11", 16}, {"cp874", 16},  {"cp869", 48},
    {"cp866", 49},       {"cp865", 50},  {"cp863", 51},      {"cp862", 53},
    {"cp861", 54},       {"cp860", 55},  {"cp857", 56},      {"cp855", 57},
    {"cp852", 58},       {"cp775", 59},  {"cp737", 60},      {"cp850", 62},
    {"cp437", 63},
};

// The top of the ink of a character's glyph, in units above the baseline; 0 where the font
// lacks it.
int ink_top(const std::vector<SfntGlyph>& glyphs, char32_t c)
{
    for (const SfntGlyph& g : glyphs)
        if (!g.notdef && g.character == c && !g.box.empty())
            return (ascent_rows - g.box.top) * units_per_pixel;
    return 0;
}

} // namespace

std::vector<unsigned char> os2_table(const Font& font, const std::vector<SfntGlyph>& glyphs,
                                     const VerticalExtent& extent, bool monospaced)
{
    std::uint32_t ranges[4] = {};
    std::uint32_t pages[2] = {};
    unsigned first = 0xFFFF, last = 0;
    long advances = 0, advancing = 0;
    for (const SfntGlyph& g : glyphs) {
        if (g.metrics.advance > 0) {
            advances += g.metrics.advance * units_per_pixel;
            ++advancing;
        }
        if (g.notdef || g.character == Charset::no_character)
            continue;
        first = std::min(first, static_cast<unsigned>(std::min<char32_t>(g.character, 0xFFFF)));
        last = std::max(last, static_cast<unsigned>(std::min<char32_t>(g.character, 0xFFFF)));
        for (const UnicodeRange& range : unicode_ranges)
            if (g.character >= range.first && g.character <= range.last)
                ranges[range.bit / 32] |= std::uint32_t{1} << (range.bit % 32);
    }
    if (first > last)
        first = last = 0;
    for (const auto& page : code_pages)
        if (font.charset.name() == page.charset)
            pages[page.bit / 32] |= std::uint32_t{1} << (page.bit % 32);

    const int pixel = units_per_pixel;
    SfntBytes t;
    t.u16(4);  // version
    t.s16(static_cast<int>(advancing ? advances / advancing : 0));  // xAvgCharWidth
    t.u16(400);    // usWeightClass: regular
    t.u16(5);      // usWidthClass: medium
    t.u16(0);      // fsType: installable, no restriction
    t.s16(5 * pixel);  // subscript: x size, y size, x offset, y offset
    t.s16(6 * pixel);
    t.s16(0);
    t.s16(pixel);
    t.s16(5 * pixel);  // superscript
    t.s16(6 * pixel);
    t.s16(0);
    t.s16(4 * pixel);
    t.s16(pixel);      // yStrikeoutSize
    t.s16(3 * pixel);  // yStrikeoutPosition
    t.s16(0);          // sFamilyClass
    // PANOSE: Latin text, and monospaced where every advance is the same.
    const unsigned char panose[10] = {2, 0, 0, static_cast<unsigned char>(monospaced ? 9 : 0),
                                      0, 0, 0, 0, 0, 0};
    for (unsigned char digit : panose)
        t.u8(digit);
    for (std::uint32_t range : ranges)
        t.u32(range);
    t.tag("NONE");     // achVendID: no registered vendor
    t.u16(0x00C0);     // fsSelection: regular, and the typographic metrics are the line's
    t.u16(first);
    t.u16(last);
    t.s16(extent.ascent);     // sTypoAscender
    t.s16(-extent.descent);   // sTypoDescender
    t.s16(0);                 // sTypoLineGap
    t.u16(static_cast<unsigned>(std::max(extent.ascent, extent.ink_ascent)));
    t.u16(static_cast<unsigned>(std::max(extent.descent, extent.ink_descent)));
    t.u32(pages[0]);
    t.u32(pages[1]);
    t.s16(ink_top(glyphs, U'x'));  // sxHeight
    t.s16(ink_top(glyphs, U'H'));  // sCapHeight
    t.u16(0);   // usDefaultChar: .notdef
    t.u16(32);  // usBreakChar: the space
    t.u16(0);   // usMaxContext: no layout tables
    return t.bytes();
}

namespace {

// The characters of a text the input gave: UTF-8 where it is that, else Latin-1, byte for
// byte, as the X fonts' properties are.
std::u32string characters_of(const std::string& text)
{
    std::u32string utf8;
    for (std::size_t at = 0; at < text.size();) {
        const std::optional<char32_t> c = next_utf8(text, at);
        if (!c) {
            std::u32string latin_1;
            for (unsigned char byte : text)
                latin_1 += static_cast<char32_t>(byte);
            return latin_1;
        }
        utf8 += *c;
    }
    return utf8;
}

std::vector<unsigned char> utf16(const std::u32string& text)
{
    SfntBytes bytes;
    for (char32_t c : text) {
        if (c >= 0x10000) {
            bytes.u16(0xD800 + ((c - 0x10000) >> 10));
            bytes.u16(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            bytes.u16(c);
        }
    }
    return bytes.bytes();
}

// What a PostScript name may hold: printable ASCII but space and the delimiters, 63 at most.
std::string postscript_name(const std::u32string& family)
{
    std::string name;
    for (char32_t c : family)
        if (c > 32 && c < 127 && !std::strchr("[](){}<>/%", static_cast<int>(c)))
            name += static_cast<char>(c);
    if (name.empty())
        name = "font";
    return name.substr(0, 63 - 8) + "-Regular";
}

} // namespace

std::vector<unsigned char> name_table(const Font& font, const std::string& output_name)
{
    std::u32string family = characters_of(font.family);
    if (family.empty())
        family = characters_of(output_stem(output_name));
    if (family.empty())
        family = U"font";
    const std::u32string version = U"Version 1.000";
    std::vector<std::pair<int, std::u32string>> names;
    if (!font.copyright.empty())
        names.emplace_back(0, characters_of(font.copyright));
    names.emplace_back(1, family);
    names.emplace_back(2, U"Regular");
    names.emplace_back(3, family + U" Regular " + version);
    names.emplace_back(4, family + U" Regular");
    names.emplace_back(5, version);
    const std::string postscript = postscript_name(family);
    names.emplace_back(6, std::u32string(postscript.begin(), postscript.end()));

    SfntBytes records, strings;
    for (const auto& [id, text] : names) {
        const std::vector<unsigned char> bytes = utf16(text);
        records.u16(3);      // Windows
        records.u16(1);      // Unicode BMP
        records.u16(0x409);  // English (United States)
        records.u16(static_cast<unsigned>(id));
        records.u16(static_cast<unsigned>(bytes.size()));
        records.u16(static_cast<unsigned>(strings.size()));
        strings.append(bytes);
    }
    // A string's length and offset are 16 bits.
    if (strings.size() > 0xFFFF)
        refuse("its family and copyright are longer than a name table holds (64 KiB in "
               "UTF-16)");
    SfntBytes t;
    t.u16(0);  // format
    t.u16(static_cast<unsigned>(names.size()));
    t.u16(static_cast<unsigned>(6 + 12 * names.size()));
    t.append(records.bytes());
    t.append(strings.bytes());
    return t.bytes();
}

} // namespace fontpack

// The font for LVGL: a C file of LVGL's own font format (lv_font_fmt_txt), to compile with
// the firmware and declare with LV_FONT_DECLARE(NAME), for LVGL 8 or 9. Each glyph is cropped
// to the box of its set pixels, 1 bit a pixel, its rows packed one after the other across
// byte boundaries, bit 7 first, each glyph starting on a byte of its own; a glyph with no
// pixel has width and height 0. Every glyph advances by the cell's 8 columns, or under
// --advance=ink by the advance of advance.h, its box then starting at the pen. The glyphs are
// in the order of their Unicode characters, glyph 0 being the none that LVGL reserves, and
// the characters are mapped to them by runs: a run of consecutive characters as a range, the
// others as sparse lists, whichever makes the tables smallest. The line is 12 rows, its
// baseline under row 9 as BDF has it: a box's y offset is the height of its bottom row above
// the baseline. LVGL 8 is given the cache of the last character looked up that its
// descriptor points to; LVGL 9 has no such field.
//
//     static LV_ATTRIBUTE_LARGE_CONST const uint8_t font_bitmaps[] = {
//         0x31, 0x28, 0x7F, 0x84, ...
//     static const lv_font_fmt_txt_glyph_dsc_t font_glyphs[] = {
//         {.bitmap_index = 0, .adv_w = 128, .box_w = 6, .box_h = 5, .ofs_x = 1, .ofs_y = 2},
//     static const lv_font_fmt_txt_cmap_t font_cmaps[] = {
//         {.range_start = 0x41, .range_length = 26, .glyph_id_start = 1, ...
//     const lv_font_t font = { ...
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "font_formats/font.h"
#include "font_formats/formats.h"
#include "font_formats/support/advance.h"
#include "font_formats/support/c_source.h"
#include "font_formats/support/glyph_box.h"
#include "font_formats/support/refusal.h"
#include "font_formats/support/unique_codes.h"

namespace fontpack {

namespace {

// LVGL's widths are in sixteenths of a pixel.
constexpr int sixteenths = 16;

// A glyph as LVGL places it: its box, the box's offsets from the pen on the baseline (x to the
// right, y up to the box's bottom row) and the pen's advance in pixels.
struct Placed {
    GlyphBox box;
    int ofs_x = 0, ofs_y = 0, advance = 0;
};

Placed placed(const Glyph& glyph, const AdvanceRule& rule)
{
    Placed p;
    p.box = inked_box(glyph);
    const GlyphAdvance pen = glyph_advance(glyph, rule);
    p.advance = pen.advance;
    if (!p.box.empty()) {
        p.ofs_x = p.box.left - pen.left;
        p.ofs_y = ascent_rows - (p.box.top + p.box.height);
    }
    return p;
}

struct Character {
    char32_t unicode;
    const Glyph* glyph;
};

// A run of characters in one character map: those from `first` to `last` of the sorted list.
struct Run {
    std::size_t first, last;
    bool dense;  // consecutive characters, a range with no list
};

// The bytes of a map in LVGL's tables on a 32-bit controller: its entry (a 32-bit start, three
// 16-bit counts, two pointers and a byte, padded to 20), and a sparse list 2 bytes a character.
constexpr std::size_t map_entry_bytes = 20;
constexpr std::size_t sparse_bytes_a_character = 2;
// A sparse list holds each character as its distance from the first, and its map the
// distance's bound, range_length, both in 16 bits.
constexpr char32_t widest_sparse_span = 0xFFFE;

// The runs that make the maps smallest: the sorted characters cut into runs, each a range
// where its characters are consecutive, else a sparse list, by the cheapest cuts of all.
std::vector<Run> cheapest_runs(const std::vector<Character>& characters)
{
    const std::size_t n = characters.size();
    std::vector<std::size_t> cost(n + 1, SIZE_MAX);
    std::vector<Run> last_run(n + 1);
    cost[0] = 0;
    for (std::size_t end = 1; end <= n; ++end)
        for (std::size_t start = end; start-- > 0;) {
            const char32_t span = characters[end - 1].unicode - characters[start].unicode;
            if (span > widest_sparse_span)
                break;
            const bool dense = span == end - 1 - start;
            const std::size_t run_cost =
                map_entry_bytes + (dense ? 0 : sparse_bytes_a_character * (end - start));
            if (cost[start] + run_cost < cost[end]) {
                cost[end] = cost[start] + run_cost;
                last_run[end] = Run{start, end - 1, dense};
            }
        }
    std::vector<Run> runs;
    for (std::size_t end = n; end > 0; end = last_run[end].first)
        runs.push_back(last_run[end]);
    std::reverse(runs.begin(), runs.end());
    return runs;
}

std::string hex(unsigned long value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%lX", value);
    return text;
}

// "U+0041 'A'", or "U+00E9": the character as a comment may show it.
std::string commented_unicode(char32_t c)
{
    char text[16];
    std::snprintf(text, sizeof text, "U+%04lX", static_cast<unsigned long>(c));
    const std::string shown = c < 0x80 ? commented_character(static_cast<int>(c)) : "";
    const std::size_t quote = shown.find(' ');
    return text + (quote == std::string::npos ? "" : shown.substr(quote));
}

// The numbers as an array's body, 12 a line.
template <class Number>
std::string array_lines(const std::vector<Number>& numbers, const char* format)
{
    std::string text;
    char number[16];
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        std::snprintf(number, sizeof number, format, static_cast<unsigned>(numbers[i]));
        text += i % 12 == 0 ? "    " : " ";
        text += number;
        text += i % 12 == 11 || i + 1 == numbers.size() ? ",\n" : ",";
    }
    return text;
}

// Appends the box's pixels, row after row, to the bitmap, from a byte of their own.
void pack(const Glyph& glyph, const GlyphBox& box, std::vector<std::uint8_t>& bitmap)
{
    std::uint8_t byte = 0;
    int bits = 0;
    for (int row = box.top; row < box.top + box.height; ++row)
        for (int mark = box.left; mark < box.left + box.width; ++mark) {
            byte = static_cast<std::uint8_t>(byte << 1 | pixel_set(glyph, row, mark));
            if (++bits == 8) {
                bitmap.push_back(byte);
                byte = 0;
                bits = 0;
            }
        }
    if (bits > 0)
        bitmap.push_back(static_cast<std::uint8_t>(byte << (8 - bits)));
}

std::string glyph_line(std::size_t bitmap_index, const Placed& p, const std::string& comment)
{
    char line[160];
    std::snprintf(line, sizeof line,
                  "    {.bitmap_index = %zu, .adv_w = %d, .box_w = %d, .box_h = %d, "
                  ".ofs_x = %d, .ofs_y = %d}, /* %s */\n",
                  bitmap_index, p.advance * sixteenths, p.box.width, p.box.height, p.ofs_x,
                  p.ofs_y, comment.c_str());
    return line;
}

// The characters of the font's glyphs, sorted; a glyph whose byte has no character in the
// charset, or two glyphs of one character, are refused.
std::vector<Character> characters_of(const Font& font)
{
    const CodeIndex by_code = one_glyph_a_code(font, "an LVGL font");
    std::vector<Character> characters;
    for (int code = 0; code < 256; ++code)
        if (const Glyph* glyph = by_code[code]) {
            const unsigned char byte = character_from_code(glyph->code);
            const char32_t c = font.charset.unicode_of(byte);
            if (c == Charset::no_character)
                refuse("the glyph for " + font.charset.describe(byte) +
                       " has no place: an LVGL font places a glyph by its Unicode character; "
                       "give a --charset in which its byte has one");
            characters.push_back({c, glyph});
        }
    std::sort(characters.begin(), characters.end(),
              [](const Character& a, const Character& b) { return a.unicode < b.unicode; });
    for (std::size_t i = 1; i < characters.size(); ++i)
        if (characters[i].unicode == characters[i - 1].unicode)
            refuse("the glyphs for " +
                   font.charset.describe(character_from_code(characters[i - 1].glyph->code)) +
                   " and " +
                   font.charset.describe(character_from_code(characters[i].glyph->code)) +
                   " are of one character in " + font.charset.name() +
                   "; an LVGL font holds one glyph a character");
    return characters;
}

std::string character_maps(const std::string& name, const std::vector<Character>& characters,
                           const std::vector<Run>& runs)
{
    std::string lists, maps;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const Run& run = runs[r];
        const char32_t start = characters[run.first].unicode;
        const std::size_t count = run.last - run.first + 1;
        const char32_t span = characters[run.last].unicode - start + 1;
        std::string list = "NULL";
        if (!run.dense) {
            list = name + "_list_" + std::to_string(r);
            std::vector<std::uint16_t> offsets;
            for (std::size_t i = run.first; i <= run.last; ++i)
                offsets.push_back(static_cast<std::uint16_t>(characters[i].unicode - start));
            lists += "static const uint16_t " + list + "[] = {\n" +
                     array_lines(offsets, "0x%X") + "};\n\n";
        }
        maps += "    {.range_start = " + hex(start) + ", .range_length = " +
                std::to_string(span) + ", .glyph_id_start = " + std::to_string(run.first + 1) +
                ",\n     .unicode_list = " + list + ", .glyph_id_ofs_list = NULL, .list_length = " +
                std::to_string(run.dense ? 0 : count) + ",\n     .type = " +
                (run.dense ? "LV_FONT_FMT_TXT_CMAP_FORMAT0_TINY" : "LV_FONT_FMT_TXT_CMAP_SPARSE_TINY") +
                "}, /* " + commented_unicode(start) + " to " +
                commented_unicode(characters[run.last].unicode) + " */\n";
    }
    return "/* Characters to glyphs: a range of consecutive characters, or a sparse list of each\n"
           " * character's distance from the first. */\n" +
           lists + "static const lv_font_fmt_txt_cmap_t " + name + "_cmaps[] = {\n" + maps +
           "};\n\n";
}

std::vector<unsigned char> lvgl_font(const Font& font, const std::string& output_name,
                                     const Options& options)
{
    if (font.glyphs.empty())
        refuse("the font has no glyph, and an LVGL font has at least one");
    const std::vector<Character> characters = characters_of(font);
    const std::vector<Run> runs = cheapest_runs(characters);
    const std::string name =
        options.name.empty() ? c_name_for_file(output_name, ".lvgl.c") : options.name;
    const int version = options.lvgl_version;
    const std::string v = std::to_string(version);

    std::vector<std::uint8_t> bitmap;
    std::string glyphs = glyph_line(0, Placed{}, "glyph 0, which LVGL reserves for none");
    for (const Character& character : characters) {
        const Placed p = placed(*character.glyph, options.advance);
        glyphs += glyph_line(bitmap.size(), p, commented_unicode(character.unicode));
        pack(*character.glyph, p.box, bitmap);
    }

    std::string text =
        "/* An 8 x 12 bitmap font for LVGL " + v + ", written by fontconv.\n"
        " *\n"
        " * Compile it with the firmware, declare it with LV_FONT_DECLARE(" + name + ")\n"
        " * and draw with &" + name + ". 1 bit a pixel: a glyph's bitmap is its box of set\n"
        " * pixels, row after row, packed across bytes from bit 7. The line is 12 rows,\n"
        " * the baseline 3 rows above its bottom.\n"
        " */\n"
        "#ifdef LV_LVGL_H_INCLUDE_SIMPLE\n#include \"lvgl.h\"\n#else\n#include \"lvgl/lvgl.h\"\n"
        "#endif\n\n"
        "#if LVGL_VERSION_MAJOR != " + v + "\n"
        "#error \"" + name + " is written for LVGL " + v + ": write it again with fontconv --lvgl=" +
        (version == 8 ? "9" : "8") + "\"\n"
        "#endif\n\n"
        "#ifndef LV_ATTRIBUTE_LARGE_CONST\n#define LV_ATTRIBUTE_LARGE_CONST\n#endif\n\n"
        "static LV_ATTRIBUTE_LARGE_CONST const uint8_t " + name + "_bitmaps[] = {\n" +
        // C has no empty array: a font of blank glyphs keeps one byte that no glyph reads.
        (bitmap.empty() ? "    0x00,\n" : array_lines(bitmap, "0x%02X"));
    text += "};\n\n"
            "/* adv_w in sixteenths of a pixel; ofs_y the height of the box's bottom row above\n"
            " * the baseline. */\n"
            "static const lv_font_fmt_txt_glyph_dsc_t " + name + "_glyphs[] = {\n" + glyphs +
            "};\n\n" + character_maps(name, characters, runs);
    if (version == 8)
        text += "/* The last character looked up and its glyph, which LVGL 8 keeps. */\n"
                "static lv_font_fmt_txt_glyph_cache_t " + name + "_cache;\n\n";
    text += "static const lv_font_fmt_txt_dsc_t " + name + "_dsc = {\n"
            "    .glyph_bitmap = " + name + "_bitmaps,\n"
            "    .glyph_dsc = " + name + "_glyphs,\n"
            "    .cmaps = " + name + "_cmaps,\n"
            "    .kern_dsc = NULL,\n"
            "    .kern_scale = 0,\n"
            "    .cmap_num = " + std::to_string(runs.size()) + ",\n"
            "    .bpp = 1,\n"
            "    .kern_classes = 0,\n"
            "    .bitmap_format = 0,\n";
    if (version == 8)
        text += "    .cache = &" + name + "_cache,\n";
    text += "};\n\n"
            "const lv_font_t " + name + " = {\n"
            "    .get_glyph_dsc = lv_font_get_glyph_dsc_fmt_txt,\n"
            "    .get_glyph_bitmap = lv_font_get_bitmap_fmt_txt,\n"
            "    .line_height = " + std::to_string(rows_per_glyph) + ",\n"
            "    .base_line = " + std::to_string(descent_rows) + ",\n"
            "    .subpx = LV_FONT_SUBPX_NONE,\n"
            "    .underline_position = -1,\n"
            "    .underline_thickness = 1,\n"
            "    .dsc = &" + name + "_dsc,\n"
            "};\n";
    return std::vector<unsigned char>(text.begin(), text.end());
}

} // namespace

std::optional<std::vector<unsigned char>> write_lvgl_font(const Font& font,
                                                          const std::string& output_name,
                                                          const Options& options,
                                                          std::string& why)
{
    return unless_refused(why, [&] { return lvgl_font(font, output_name, options); });
}

} // namespace fontpack

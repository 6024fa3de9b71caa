// fontconv's LVGL fonts end to end: the file of a small font as documented; the character maps
// that the runs of characters get; every file compiled by gcc as C99 against LVGL 8's and 9's
// structures as LVGL documents them (tests/display/lvgl8, lvgl9), and a text drawn with it by a
// decoder that does what LVGL does (tests/display/lvgl_draw.c), which must give the pixels of
// fontconv --sample; the glyphs that LVGL's own converter, lv_font_conv, makes of fontconv's
// .ttf, field by field; and the fonts it refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/fixtures.h"
#include "tests/support/fontconv_support.h"
#include "tests/support/full_font.h"
#include "tests/support/scratch.h"

namespace {

// DISPLAY_TEST_FILES must be defined by the build. The path it gives is used both as an include
// directory for gcc and as the place of lvgl_draw.c.
const std::string display_files = DISPLAY_TEST_FILES;

// The 'A' of a small font: rows 2 to 6 inked, columns 1 to 6.
const std::string letter_a = record(17, {0, 0, 0x18, 0x24, 0x42, 0x7E, 0x42});

// The whole file is compared with this text, so a change of one space in what fontconv writes
// needs the same change here. The font holds 'A' and 'C' only. 'A' takes 30 bits, so 4 bytes, and
// 'C' starts at index 4 though it has no pixel. One sparse list costs 20 + 2 * 2 = 24 bytes where
// two ranges would cost 40, hence a single map with distances 0 and 2 and a range_length of 0x43 -
// 0x41 + 1 = 3.
const std::string small_font_v9 =
    "/* An 8 x 12 bitmap font for LVGL 9, written by fontconv.\n"
    " *\n"
    " * Compile it with the firmware, declare it with LV_FONT_DECLARE(small)\n"
    " * and draw with &small. 1 bit a pixel: a glyph's bitmap is its box of set\n"
    " * pixels, row after row, packed across bytes from bit 7. The line is 12 rows,\n"
    " * the baseline 3 rows above its bottom.\n"
    " */\n"
    "#ifdef LV_LVGL_H_INCLUDE_SIMPLE\n"
    "#include \"lvgl.h\"\n"
    "#else\n"
    "#include \"lvgl/lvgl.h\"\n"
    "#endif\n"
    "\n"
    "#if LVGL_VERSION_MAJOR != 9\n"
    "#error \"small is written for LVGL 9: write it again with fontconv --lvgl=8\"\n"
    "#endif\n"
    "\n"
    "#ifndef LV_ATTRIBUTE_LARGE_CONST\n"
    "#define LV_ATTRIBUTE_LARGE_CONST\n"
    "#endif\n"
    "\n"
    "static LV_ATTRIBUTE_LARGE_CONST const uint8_t small_bitmaps[] = {\n"
    // 001100 010010 100001 111111 100001, 30 bits from bit 7 on.
    "    0x31, 0x28, 0x7F, 0x84,\n"
    "};\n"
    "\n"
    "/* adv_w in sixteenths of a pixel; ofs_y the height of the box's bottom row above\n"
    " * the baseline. */\n"
    "static const lv_font_fmt_txt_glyph_dsc_t small_glyphs[] = {\n"
    "    {.bitmap_index = 0, .adv_w = 0, .box_w = 0, .box_h = 0, .ofs_x = 0, .ofs_y = 0}, "
    "/* glyph 0, which LVGL reserves for none */\n"
    // Rows 2 to 6: the bottom one, 6, is 2 rows above the baseline under row 8.
    "    {.bitmap_index = 0, .adv_w = 128, .box_w = 6, .box_h = 5, .ofs_x = 1, .ofs_y = 2}, "
    "/* U+0041 'A' */\n"
    "    {.bitmap_index = 4, .adv_w = 128, .box_w = 0, .box_h = 0, .ofs_x = 0, .ofs_y = 0}, "
    "/* U+0043 'C' */\n"
    "};\n"
    "\n"
    "/* Characters to glyphs: a range of consecutive characters, or a sparse list of each\n"
    " * character's distance from the first. */\n"
    "static const uint16_t small_list_0[] = {\n"
    "    0x0, 0x2,\n"
    "};\n"
    "\n"
    "static const lv_font_fmt_txt_cmap_t small_cmaps[] = {\n"
    "    {.range_start = 0x41, .range_length = 3, .glyph_id_start = 1,\n"
    "     .unicode_list = small_list_0, .glyph_id_ofs_list = NULL, .list_length = 2,\n"
    "     .type = LV_FONT_FMT_TXT_CMAP_SPARSE_TINY}, /* U+0041 'A' to U+0043 'C' */\n"
    "};\n"
    "\n"
    "static const lv_font_fmt_txt_dsc_t small_dsc = {\n"
    "    .glyph_bitmap = small_bitmaps,\n"
    "    .glyph_dsc = small_glyphs,\n"
    "    .cmaps = small_cmaps,\n"
    "    .kern_dsc = NULL,\n"
    "    .kern_scale = 0,\n"
    "    .cmap_num = 1,\n"
    "    .bpp = 1,\n"
    "    .kern_classes = 0,\n"
    "    .bitmap_format = 0,\n"
    "};\n"
    "\n"
    "const lv_font_t small = {\n"
    "    .get_glyph_dsc = lv_font_get_glyph_dsc_fmt_txt,\n"
    "    .get_glyph_bitmap = lv_font_get_bitmap_fmt_txt,\n"
    "    .line_height = 12,\n"
    "    .base_line = 3,\n"
    "    .subpx = LV_FONT_SUBPX_NONE,\n"
    "    .underline_position = -1,\n"
    "    .underline_thickness = 1,\n"
    "    .dsc = &small_dsc,\n"
    "};\n";

// Changes the first occurrence only. If the text is not there, the test is marked as failed and
// goes on with the text unchanged, so a stale pattern cannot pass unnoticed.
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// Checks the LVGL 9 file whole, then derives the LVGL 8 file from the same text by four
// replacements, so that the test itself states every difference between the two.
TEST(LvglText, StatesTheLayoutAndGivesLvgl8ItsCache)
{
    Scratch scratch;
    // 'A', then 'C' with no pixel; 'B' is missing.
    scratch.write("font.dat", letter_a + record(19));
    // The empty string stands for no option: the version written by default must be 9.
    for (const char* version : {"", "--lvgl=9"}) {
        std::vector<std::string> arguments = {"font.dat", "small.lvgl.c"};
        // An empty string put among the arguments would reach fontconv as an argument of its own,
        // so it is left out.
        if (*version)
            arguments.insert(arguments.begin(), version);
        const ToolRun run = fontconv(scratch, arguments);
        ASSERT_EQ(run.status, 0) << run.err;
        // A conversion that succeeds must print nothing on either stream.
        EXPECT_EQ(run.out + run.err, "");
        EXPECT_EQ(scratch.read("small.lvgl.c"), small_font_v9);
    }

    // This overwrites the file of the loop above. The font's name comes from the file's name, so
    // keeping that name keeps "small" the same in both texts.
    ASSERT_EQ(fontconv(scratch, {"--lvgl=8", "font.dat", "small.lvgl.c"}).status, 0);
    std::string v8 = small_font_v9;
    v8 = replaced(v8, "for LVGL 9, written", "for LVGL 8, written");
    v8 = replaced(v8, "#if LVGL_VERSION_MAJOR != 9\n#error \"small is written for LVGL 9: write "
                      "it again with fontconv --lvgl=8\"",
                  "#if LVGL_VERSION_MAJOR != 8\n#error \"small is written for LVGL 8: write "
                  "it again with fontconv --lvgl=9\"");
    // The cache has to be declared ahead of the descriptor, whose initializer takes its address.
    v8 = replaced(v8, "static const lv_font_fmt_txt_dsc_t",
                  "/* The last character looked up and its glyph, which LVGL 8 keeps. */\n"
                  "static lv_font_fmt_txt_glyph_cache_t small_cache;\n\n"
                  "static const lv_font_fmt_txt_dsc_t");
    v8 = replaced(v8, "    .bitmap_format = 0,\n",
                  "    .bitmap_format = 0,\n    .cache = &small_cache,\n");
    EXPECT_EQ(scratch.read("small.lvgl.c"), v8);
}

// An LVGL font's C text, parsed: each array by its name, its entries' fields by name, or its
// numbers; comments left out. Both fontconv's files and lv_font_conv's are read by it.
struct ParsedC {
    // An entry's place in the vector is its index in the C array, so for the glyph descriptions it
    // is the glyph's id. Values stay text, since some are names of arrays or constants.
    std::map<std::string, std::vector<std::map<std::string, std::string>>> structs;
    // Arrays without inner braces: bitmaps, character lists and offset lists.
    std::map<std::string, std::vector<long>> numbers;
    std::map<std::string, std::string> type_of;  // array name -> element type
};

std::string without_comments(const std::string& text)
{
    // The match is the shortest one, or the first comment would swallow all code up to the last
    // one's end. [\s\S] is used because a dot does not match a newline. String literals are not
    // recognised, so a // inside one would be cut too.
    static const std::regex comment(R"(/\*[\s\S]*?\*/|//[^\n]*)");
    return std::regex_replace(text, comment, " ");
}

// Reads just the arrays written as "type name[] = {". Comments go first, because a glyph's comment
// may show its character, and a '}' or ',' there would end an entry or a value early.
ParsedC parse_c(const std::string& source)
{
    const std::string text = without_comments(source);
    // Only the last word before the name is taken as the type, so "static LV_ATTRIBUTE_LARGE_CONST
    // const uint8_t small_bitmaps[]" gives uint8_t. Single structures such as small_dsc have no
    // brackets and are passed over.
    static const std::regex array(R"((\w+)\s+(\w+)\s*\[\s*\]\s*=\s*\{)");
    static const std::regex field(R"(\.(\w+)\s*=\s*([^,}\s]+))");
    // The hexadecimal form has to be tried first: otherwise 0x31 would be read as two numbers, 0
    // and 31.
    static const std::regex number(R"(-?(0[xX][0-9a-fA-F]+|\d+))");
    ParsedC parsed;
    for (auto m = std::sregex_iterator(text.begin(), text.end(), array);
         m != std::sregex_iterator(); ++m) {
        const std::string type = (*m)[1], name = (*m)[2];
        // Just behind the array's opening brace, so that any '{' found in the body opens an entry.
        std::size_t at = static_cast<std::size_t>(m->position() + m->length());
        // Entries end in "}," or in a brace without a semicolon, so the first "};" closes the
        // array itself.
        const std::size_t end = text.find("};", at);
        const std::string body = text.substr(at, end - at);
        parsed.type_of[name] = type;
        if (body.find('{') == std::string::npos) {
            // Taking the reference creates the array's entry even if no number follows, so an
            // empty array is still found by its name.
            std::vector<long>& values = parsed.numbers[name];
            // Base 0 lets strtol read 0x31 and 49 alike; it would also read a decimal number
            // padded with a leading zero as octal.
            for (auto n = std::sregex_iterator(body.begin(), body.end(), number);
                 n != std::sregex_iterator(); ++n)
                values.push_back(std::strtol(n->str().c_str(), nullptr, 0));
            continue;
        }
        // An entry runs to the first '}' after its '{', so entries with braces nested in them are
        // not supported.
        for (std::size_t open = body.find('{'); open != std::string::npos;
             open = body.find('{', open + 1)) {
            const std::string entry = body.substr(open, body.find('}', open) - open);
            std::map<std::string, std::string> fields;
            for (auto f = std::sregex_iterator(entry.begin(), entry.end(), field);
                 f != std::sregex_iterator(); ++f)
                fields[(*f)[1]] = (*f)[2];
            // An entry without named fields is added as an empty map, which keeps the indices of
            // those after it right.
            parsed.structs[name].push_back(fields);
        }
    }
    return parsed;
}

// The array of this element type; empty if there is none, or more than one.
std::string array_of_type(const ParsedC& parsed, const std::string& type)
{
    // No array can have the empty name, so a caller that looks up the result with at() gets an
    // exception, and the test fails instead of reading the wrong array.
    std::string found;
    for (const auto& [name, element] : parsed.type_of)
        if (element == type) {
            if (!found.empty())
                return "";
            found = name;
        }
    return found;
}

// A missing field gives -1, which is also a legal offset, so a caller cannot tell the two apart. A
// value that is not a number, such as NULL, gives 0.
long number_of(const std::map<std::string, std::string>& fields, const std::string& name)
{
    const auto at = fields.find(name);
    return at == fields.end() ? -1 : std::strtol(at->second.c_str(), nullptr, 0);
}

// A glyph as LVGL finds it by its character: its description and its box's pixels, a line a
// row of '#' and '.'.
struct LvglGlyph {
    // adv_w is in sixteenths of a pixel, so 128 is 8 pixels; the others are whole pixels. The
    // glyph's id and bitmap index are left out, since two converters may order and pack the same
    // glyphs differently.
    long adv_w, box_w, box_h, ofs_x, ofs_y;
    std::string pixels;
    bool operator==(const LvglGlyph& o) const
    {
        return adv_w == o.adv_w && box_w == o.box_w && box_h == o.box_h && ofs_x == o.ofs_x &&
               ofs_y == o.ofs_y && pixels == o.pixels;
    }
};

std::ostream& operator<<(std::ostream& os, const LvglGlyph& g)
{
    // GoogleTest prints both glyphs through this when a comparison fails, the pixels starting on a
    // line of their own.
    return os << "adv_w " << g.adv_w << " box " << g.box_w << "x" << g.box_h << " ofs "
              << g.ofs_x << "," << g.ofs_y << "\n"
              << g.pixels;
}

// Every character of the file's maps and its glyph, decoded as LVGL does, for an uncompressed
// font of 1 bit a pixel; a fault of the file fails the test.
std::map<long, LvglGlyph> lvgl_glyphs(const std::string& source)
{
    // Goes from the maps to the glyph ids, from an id to its description, and from there to the
    // bits. Each of the three element types must occur in exactly one array, or at() throws.
    const ParsedC c = parse_c(source);
    const auto& glyphs = c.structs.at(array_of_type(c, "lv_font_fmt_txt_glyph_dsc_t"));
    const auto& cmaps = c.structs.at(array_of_type(c, "lv_font_fmt_txt_cmap_t"));
    const std::vector<long>& bitmap = c.numbers.at(array_of_type(c, "uint8_t"));
    std::map<long, LvglGlyph> found;
    // The ASSERT macros return from this lambda only: a faulty glyph is reported and left out of
    // the result, and the remaining characters are still decoded. They also require that the
    // lambda returns nothing.
    auto add = [&](long character, long id) {
        // Id 0 is the one LVGL reserves for no glyph, so a map that leads to it is a fault.
        ASSERT_GT(id, 0);
        ASSERT_LT(static_cast<std::size_t>(id), glyphs.size());
        const auto& g = glyphs[static_cast<std::size_t>(id)];
        LvglGlyph glyph{number_of(g, "adv_w"), number_of(g, "box_w"), number_of(g, "box_h"),
                        number_of(g, "ofs_x"), number_of(g, "ofs_y"), ""};
        // The index counts bytes, but the rows inside a glyph are not aligned to bytes, so one
        // running bit number serves the whole box. In small_font_v9 the second row of 'A' starts
        // at bit 6: two bits from 0x31 and four from 0x28 give 010010.
        long bit = number_of(g, "bitmap_index") * 8;
        // The newline is added in the loop's step, so every row ends in one and a box of height 0
        // leaves the pixels empty.
        for (long row = 0; row < glyph.box_h; ++row, glyph.pixels += '\n')
            for (long column = 0; column < glyph.box_w; ++column, ++bit) {
                ASSERT_LT(static_cast<std::size_t>(bit / 8), bitmap.size());
                // Bit 0 is the top bit of its byte: bit 7 of 'A' is 0x31 shifted by 0, which is
                // set, and bit 8 is 0x28 shifted by 7, which is not.
                glyph.pixels += (bitmap[static_cast<std::size_t>(bit / 8)] >> (7 - bit % 8)) & 1
                                    ? '#'
                                    : '.';
            }
        // A box without a set pixel draws nothing, whatever its size: lv_font_conv gives a
        // space a box of 1 x 1, fontconv none, and LVGL skips both.
        if (glyph.pixels.find('#') == std::string::npos)
            glyph = LvglGlyph{glyph.adv_w, 0, 0, 0, 0, ""};
        // emplace leaves an existing entry alone and returns false, which shows a character that
        // two maps, or one list twice, lay claim to.
        EXPECT_TRUE(found.emplace(character, glyph).second) << "mapped twice: " << character;
    };
    for (const auto& map : cmaps) {
        const long start = number_of(map, "range_start"), length = number_of(map, "range_length");
        const long first_id = number_of(map, "glyph_id_start");
        const std::string type = map.at("type");
        // The type's name combines two choices: FORMAT0 or SPARSE says how characters are found,
        // FULL or TINY whether glyph ids come from an offset list or simply count up.
        const bool full = type.find("FULL") != std::string::npos;
        // The field holds the name of an array, which is the key in numbers. For a TINY map it is
        // NULL, so it is looked up only for a FULL one.
        const std::vector<long>* offsets =
            full ? &c.numbers.at(map.at("glyph_id_ofs_list")) : nullptr;
        if (type.find("FORMAT0") != std::string::npos) {
            // In a map without offsets that starts at 0x30 with glyph 1, '3' has distance 3 and
            // gets glyph 4.
            for (long rcp = 0; rcp < length; ++rcp)
                add(start + rcp,
                    first_id + (full ? (*offsets)[static_cast<std::size_t>(rcp)] : rcp));
        } else {
            const std::vector<long>& list = c.numbers.at(map.at("unicode_list"));
            // LVGL goes by list_length, not by the array's size in C, so the two must agree.
            EXPECT_EQ(static_cast<long>(list.size()), number_of(map, "list_length"));
            // The place in the list gives the glyph, the value there the character. For the list
            // {0, 2} from 0x41 with first glyph 1, the second entry makes 0x43 glyph 2.
            for (std::size_t i = 0; i < list.size(); ++i) {
                // A distance outside the map's range would never be looked up in this map.
                EXPECT_LT(list[i], length);
                add(start + list[i],
                    first_id + (full ? (*offsets)[i] : static_cast<long>(i)));
            }
        }
    }
    return found;
}

// The character maps in short: "0x41+26 range", "0x80+3 list of 2", one a map.
std::string map_summary(const std::string& source)
{
    const ParsedC c = parse_c(source);
    std::string summary;
    for (const auto& map : c.structs.at(array_of_type(c, "lv_font_fmt_txt_cmap_t"))) {
        char text[64];
        // Every type but this one is shown as a list, so an unexpected FORMAT0_FULL map cannot
        // pass for a plain range.
        const bool range = map.at("type") == "LV_FONT_FMT_TXT_CMAP_FORMAT0_TINY";
        // The range format takes two numbers; C evaluates the surplus third argument and ignores
        // it.
        std::snprintf(text, sizeof text, range ? "0x%lX+%ld range" : "0x%lX+%ld list of %ld",
                      number_of(map, "range_start"), number_of(map, "range_length"),
                      number_of(map, "list_length"));
        summary += (summary.empty() ? "" : ", ") + std::string(text);
    }
    return summary;
}

struct MapCase {
    const char* name;
    std::vector<int> characters;  // in ISO 8859-1
    // What map_summary must return, the maps in the order in which the file has them.
    const char* maps;
};

// Without this, GoogleTest would describe a failing case by the raw bytes of its structure.
std::ostream& operator<<(std::ostream& os, const MapCase& c) { return os << c.name; }

// The run is added behind the characters in more, so run_of('0', '9', run_of('A', 'Z')) lists the
// letters first. The font is then out of character order, and fontconv has to sort it to get the
// expected maps.
std::vector<int> run_of(int first, int last, std::vector<int> more = {})
{
    for (int c = first; c <= last; ++c)
        more.push_back(c);
    return more;
}

class LvglMaps : public testing::TestWithParam<MapCase> {};

// A range costs a map's entry of 20 bytes; a sparse list that entry and 2 bytes a character.
TEST_P(LvglMaps, AreTheCheapestRuns)
{
    const MapCase& c = GetParam();
    std::string data;
    // A record's code is its character less 48, modulo 256. Adding 256 keeps characters below 48
    // from going negative: 0x20 gives 240, and 'A' gives 17.
    for (int character : c.characters)
        data += record((character - 48 + 256) % 256, {0x18});
    Scratch scratch;
    scratch.write("font.dat", data);
    const ToolRun run = fontconv(scratch, {"font.dat", "font.lvgl.c"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string source = scratch.read("font.lvgl.c");
    EXPECT_EQ(map_summary(source), c.maps);
    // lvgl_glyphs returns a map ordered by character, so this list is already ascending and only
    // the given one needs sorting. Equal lists mean that no character is missing and none was
    // added.
    std::vector<long> mapped;
    for (const auto& [character, glyph] : lvgl_glyphs(source))
        mapped.push_back(character);
    std::vector<long> given(c.characters.begin(), c.characters.end());
    std::sort(given.begin(), given.end());
    EXPECT_EQ(mapped, given);
}

// By these costs, digits and capitals take 40 bytes as two ranges but 20 + 36 * 2 = 92 as one
// list. The strays around the long run take 24 + 20 + 24 = 68 bytes as expected here, against 94
// for one list of all 37 characters and 100 for five ranges.
INSTANTIATE_TEST_SUITE_P(
    Runs, LvglMaps,
    testing::Values(
        MapCase{"OneCharacter", {'A'}, "0x41+1 range"},
        MapCase{"EveryByte", run_of(0, 255), "0x0+256 range"},
        MapCase{"DigitsAndCapitals", run_of('0', '9', run_of('A', 'Z')),
                "0x30+10 range, 0x41+26 range"},
        // Two ranges would cost 40 bytes; the list of 7 costs 34.
        MapCase{"ShortRunAndAStrayOne", run_of('a', 'f', {'z'}), "0x61+26 list of 7"},
        // 20 characters in a list cost 60 bytes, beside 40 for two ranges.
        MapCase{"LongRunAndAStrayOne", run_of(0x20, 0x32, {0x7F}), "0x20+19 range, 0x7F+1 range"},
        // 11 characters in a list cost 42 bytes, one more than a range of 10 and a range of 1.
        MapCase{"TenAndAStrayOne", run_of('0', '9', {'Z'}), "0x30+10 range, 0x5A+1 range"},
        // Strays on both sides of a long run share no list across it.
        MapCase{"StraysAroundALongRun", run_of(0x40, 0x60, {0x21, 0x23, 0xA0, 0xA2}),
                "0x21+3 list of 2, 0x40+33 range, 0xA0+3 list of 2"}));

// A text of every character of a font but NUL and LF, 16 a line: the bytes, and the same as
// fontconv's --sample takes it, every byte as \xNN.
struct SampleText {
    // Both must stay in step character for character, since one is drawn by the LVGL decoder and
    // the other by fontconv, and the pictures are compared.
    std::string bytes, sample;
};

SampleText every_character(const std::string& data)
{
    std::vector<int> characters;
    // A record is 13 bytes, the code and then a byte for each of the 12 rows. An incomplete record
    // at the end is ignored.
    for (std::size_t at = 0; at + 13 <= data.size(); at += 13) {
        // The cast matters where char is signed: a code of 0x80 or more would otherwise come out
        // negative.
        const int character = (static_cast<unsigned char>(data[at]) + 48) % 256;
        // In a text these two are not glyphs to draw: LF breaks the line and NUL ends a C string.
        if (character != 0 && character != '\n')
            characters.push_back(character);
    }
    std::sort(characters.begin(), characters.end());
    SampleText text;
    char escaped[8];
    for (std::size_t i = 0; i < characters.size(); ++i) {
        // The break goes in front of the 17th character, not behind the 16th, so a text of exactly
        // 16 or 32 characters does not end in an empty line.
        if (i > 0 && i % 16 == 0) {
            text.bytes += '\n';
            // A backslash and an n, which fontconv has to turn into the line break itself.
            text.sample += "\\n";
        }
        text.bytes += static_cast<char>(characters[i]);
        std::snprintf(escaped, sizeof escaped, "\\x%02X", characters[i]);
        text.sample += escaped;
    }
    return text;
}

struct DrawnFont {
    std::string name;
    std::string data;
    std::string charset;  // as iconv and fontconv name it
};

// The parameter is LVGL's major version.
class LvglDrawn : public testing::TestWithParam<int> {};

TEST_P(LvglDrawn, CompilesAndDrawsTheSampleOfEveryCharacter)
{
#ifdef _WIN32
    GTEST_SKIP() << "gcc and ImageMagick are not run under wine";
#endif
    REQUIRE_INSTALLED("/usr/bin/gcc", "gcc");
    REQUIRE_INSTALLED("/usr/bin/convert", "imagemagick");
    REQUIRE_INSTALLED("/usr/bin/iconv", "libc-bin");
    const int version = GetParam();
    // The sample font, with gaps among its characters; a font of all 256 codes with a space
    // and control characters; and random glyphs for every byte of KOI8-R, whose characters are
    // scattered over Unicode.
    std::vector<DrawnFont> fonts = {
        {"sample", fontpack_data(Scratch().read(SAMPLE_FONT)), "iso-8859-1"},
        {"koi8-r", shuffled_font(26, 256), "koi8-r"}};
    // Without the large font the test still runs on the other two and says what was missing.
    if (!full_font().text.empty())
        fonts.push_back({"full", fontpack_data(full_font().text), "iso-8859-1"});
    else
        std::cerr << "the 256-glyph font is left out: " << full_font().missing << "\n";
    for (const DrawnFont& font : fonts) {
        SCOPED_TRACE(font.name);
        // A directory for each font, so that no object file or picture of the font before can be
        // taken for this one's.
        Scratch scratch;
        scratch.write("font.dat", font.data);
        const ToolRun convert =
            fontconv(scratch, {"--lvgl=" + std::to_string(version), "--charset=" + font.charset,
                               "font.dat", "font.lvgl.c"});
        ASSERT_EQ(convert.status, 0) << convert.err;

        // LVGL 9 through lvgl.h on the include path, LVGL 8 through lvgl/lvgl.h.
        const std::string declarations = display_files + "/lvgl" + std::to_string(version);
        // The define selects the generated file's #include "lvgl.h", found in the declarations'
        // directory. For version 8 it is not set, so "lvgl/lvgl.h" has to exist below the scratch
        // directory, where -I. finds it.
        std::vector<std::string> include = {"-I" + declarations, "-DLV_LVGL_H_INCLUDE_SIMPLE"};
        if (version == 8) {
            std::filesystem::create_directory(scratch.path("lvgl"));
            scratch.write("lvgl/lvgl.h", read_whole(declarations + "/lvgl.h"));
            include = {"-I.", "-Ilvgl"};
        }
        // With -Werror a mere warning about the generated file fails the test. Compiling and
        // linking share these flags, so both see the same LVGL declarations.
        std::vector<std::string> flags = {"gcc", "-std=c99", "-Wall", "-Wextra", "-pedantic",
                                          "-Werror"};
        flags.insert(flags.end(), include.begin(), include.end());
        std::vector<std::string> compile = flags;
        compile.insert(compile.end(), {"-c", "-o", "font.o", "font.lvgl.c"});
        const ToolRun built = run_words(scratch, compile);
        ASSERT_EQ(built.status, 0) << built.out << built.err;
        EXPECT_EQ(built.out + built.err, "");
        std::vector<std::string> link = flags;
        // FONT_NAME must be the name that fontconv derives from font.lvgl.c, which is the file's
        // name less its ending.
        link.insert(link.end(), {"-DFONT_NAME=font", "-o", "draw", display_files + "/lvgl_draw.c",
                                 "font.o"});
        const ToolRun linked = run_words(scratch, link);
        ASSERT_EQ(linked.status, 0) << linked.out << linked.err;

        const SampleText text = every_character(font.data);
        scratch.write("text.bytes", text.bytes);
        // LVGL reads text as UTF-8 and finds glyphs by Unicode character, whereas --sample takes
        // bytes of the font's charset. The conversion makes both draw the same characters.
        const ToolRun utf8 =
            run_words(scratch, {"iconv", "-f", font.charset, "-t", "UTF-8", "text.bytes"});
        ASSERT_EQ(utf8.status, 0) << utf8.err;
        scratch.write("text.txt", utf8.out);
        ASSERT_EQ(run_words(scratch, {"./draw"}).status, 0);

        // At scale 1 a pixel of the font is a pixel of the picture, as in the decoder's output.
        ASSERT_EQ(fontconv(scratch, {"--charset=" + font.charset, "--scale=1",
                                     "--sample=" + text.sample, "font.dat", "sample.png"})
                      .status,
                  0);
        const PngHeader header = png_header(scratch.read("sample.png"));
        // The raw pixels compared below carry no dimensions, so the width and height are checked
        // separately.
        EXPECT_EQ(scratch.read("drawn.size"),
                  std::to_string(header.width) + " " + std::to_string(header.height) + "\n");
        // The gray: format is a byte a pixel with no header, which allows a plain comparison of
        // bytes.
        ASSERT_EQ(run_words(scratch, {"convert", "sample.png", "-depth", "8", "gray:sample.gray"})
                      .status,
                  0);
        // EXPECT_TRUE rather than EXPECT_EQ, which would print both pictures' bytes on a failure.
        EXPECT_TRUE(scratch.read("drawn.gray") == scratch.read("sample.gray"));
    }
}

INSTANTIATE_TEST_SUITE_P(Versions, LvglDrawn, testing::Values(8, 9),
                         [](const testing::TestParamInfo<int>& info) {
                             // Names the tests Lvgl8 and Lvgl9 instead of by index; GoogleTest
                             // wants such names unique and without spaces.
                             return "Lvgl" + std::to_string(info.param);
                         });

TEST(LvglVersion, AFileForTheOtherVersionStopsTheBuildSayingWhatToDo)
{
#ifdef _WIN32
    GTEST_SKIP() << "gcc is not run under wine";
#endif
    REQUIRE_INSTALLED("/usr/bin/gcc", "gcc");
    Scratch scratch;
    scratch.write("font.dat", letter_a);
    // Both directions are tried, since each file carries a check of its own that names the other
    // version.
    for (const auto& [written, other] : {std::pair{"8", "9"}, std::pair{"9", "8"}}) {
        ASSERT_EQ(fontconv(scratch, {std::string("--lvgl=") + written, "font.dat", "tiny.lvgl.c"})
                      .status,
                  0);
        const ToolRun built =
            run_words(scratch, {"gcc", "-std=c99", "-DLV_LVGL_H_INCLUDE_SIMPLE",
                                "-I" + display_files + "/lvgl" + other, "-c", "-o", "tiny.o",
                                "tiny.lvgl.c"});
        EXPECT_NE(built.status, 0);
        // Any compile error gives a failing status, so the message is checked as well: it must
        // come from the file's own #error and carry the font's name.
        EXPECT_NE(built.err.find(std::string("tiny is written for LVGL ") + written +
                                 ": write it again with fontconv --lvgl=" + other),
                  std::string::npos)
            << built.err;
    }
}

// lv_font_conv, pinned in tests/browser's lockfile, on the .ttf that fontconv writes of the
// same font, at 12 pixels and 1 bit a pixel, uncompressed.
TEST(LvglAgainstLvFontConv, GivesTheSameGlyphsBoxesOffsetsAdvancesAndCharacters)
{
#ifdef _WIN32
    GTEST_SKIP() << "node is not run under wine";
#endif
    const std::string converter = LV_FONT_CONV;
    REQUIRE_INSTALLED("/usr/bin/node", "nodejs");
    if (!installed(converter))
        GTEST_SKIP() << converter << " is not installed: run npm ci in tests/browser";
    std::vector<std::pair<std::string, std::string>> fonts = {
        {"sample", fontpack_data(Scratch().read(SAMPLE_FONT))}};
    if (!full_font().text.empty())
        fonts.push_back({"full", fontpack_data(full_font().text)});
    for (const auto& [name, data] : fonts) {
        SCOPED_TRACE(name);
        Scratch scratch;
        scratch.write("font.dat", data);
        const ToolRun ttf = fontconv(scratch, {"font.dat", "font.ttf"});
        // This leaves the whole test, not just this font.
        if (ttf.status != 0)
            GTEST_SKIP() << "fontconv writes no .ttf here: " << ttf.err;
        ASSERT_EQ(fontconv(scratch, {"font.dat", "font.lvgl.c"}).status, 0);
        // The options bring the output down to what lvgl_glyphs can decode: 1 bit a pixel, neither
        // compressed nor prefiltered. The range 0x0-0xFF covers all characters of ISO 8859-1.
        const ToolRun theirs =
            run_words(scratch, {converter, "--font", "font.ttf", "-r", "0x0-0xFF", "--size",
                                "12", "--bpp", "1", "--format", "lvgl", "--no-compress",
                                "--no-prefilter", "-o", "theirs.c"});
        ASSERT_EQ(theirs.status, 0) << theirs.out << theirs.err;
        const std::map<long, LvglGlyph> expected = lvgl_glyphs(scratch.read("theirs.c"));
        const std::map<long, LvglGlyph> ours = lvgl_glyphs(scratch.read("font.lvgl.c"));
        // The loop below goes through the other converter's characters only. Together with equal
        // sizes it proves that both have the same set, as an extra character in fontconv's file
        // shows up here.
        EXPECT_EQ(ours.size(), expected.size());
        for (const auto& [character, glyph] : expected) {
            const auto found = ours.find(character);
            if (found == ours.end())
                ADD_FAILURE() << "fontconv has no glyph for " << character;
            else
                EXPECT_EQ(found->second, glyph) << "character " << character;
        }
    }
}

class LvglRefusal : public testing::TestWithParam<RefusalCase> {};

TEST_P(LvglRefusal, WritesNothing) { expect_refused(GetParam()); }

// The cases with status 1 have a font that an LVGL font cannot hold; those with status 2 have a
// faulty command line, and their message ends in the hint try_help. In CodeTwice another glyph
// stands between the two equal codes, so comparing neighbours would not find them.
INSTANTIATE_TEST_SUITE_P(
    Refusals, LvglRefusal,
    testing::Values(
        RefusalCase{"EmptyFont", {"font.dat", "font.lvgl.c"}, "", 1,
                    "fontconv: font.lvgl.c: the font has no glyph, and an LVGL font has at "
                    "least one\n"},
        RefusalCase{"CodeTwice", {"font.dat", "font.lvgl.c"}, letter_a + record(3) + letter_a,
                    1,
                    "fontconv: font.lvgl.c: code 17 (the character of byte 0x41) has more "
                    "than one glyph; an LVGL font holds one glyph a character\n"},
        // ISO 8859-3 leaves byte 0xA5 without a character.
        RefusalCase{"ByteWithoutACharacter",
                    {"--charset=iso-8859-3", "font.dat", "font.lvgl.c"},
                    letter_a + record(0xA5 - 48),
                    1,
                    "fontconv: font.lvgl.c: the glyph for byte 0xA5 (no character in "
                    "iso-8859-3) has no place: an LVGL font places a glyph by its Unicode "
                    "character; give a --charset in which its byte has one\n"},
        RefusalCase{"VersionUnknown", {"--lvgl=7", "font.dat", "font.lvgl.c"}, letter_a, 2,
                    "fontconv: --lvgl wants 8 or 9, not '7'\n" + try_help},
        RefusalCase{"VersionOfAGfxFont", {"--lvgl=8", "font.dat", "font.gfx.h"}, letter_a, 2,
                    "fontconv: --lvgl applies to .lvgl.c, not .gfx.h\n" + try_help}));

TEST(LvglName, ComesFromTheOptionOrTheFileLessItsEnding)
{
    Scratch scratch;
    scratch.write("font.dat", letter_a);
    // The ending is recognised in capitals too, and the space becomes an underscore because the
    // name has to be a C identifier.
    ASSERT_EQ(fontconv(scratch, {"font.dat", "My Font.LVGL.C"}).status, 0);
    EXPECT_NE(scratch.read("My Font.LVGL.C").find("\nconst lv_font_t My_Font = {\n"),
              std::string::npos);
    // The option wins over the file's name, which would have given "font". The new name must reach
    // the declaration hint as well as the names of the static structures.
    ASSERT_EQ(fontconv(scratch, {"--name=tiny", "font.dat", "font.lvgl.c"}).status, 0);
    const std::string source = scratch.read("font.lvgl.c");
    EXPECT_NE(source.find("LV_FONT_DECLARE(tiny)"), std::string::npos);
    EXPECT_NE(source.find("\nstatic const lv_font_fmt_txt_dsc_t tiny_dsc = {\n"),
              std::string::npos);
}

} // namespace

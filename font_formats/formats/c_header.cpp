// The C header: the font's records as a `static const unsigned char` array for firmware, its
// layout written down above it, with the macros and the table that find a glyph by its
// character. It compiles as C89 and later and as C++, warning-free, and for AVR with the
// arrays in flash: under __AVR__ the header's NAME_PROGMEM macro is PROGMEM, elsewhere empty.
// Comments are /* */ only and never hold a slash, star, backslash or question mark that a
// compiler could read as more than a comment. In the default layout a glyph takes 14 lines,
// font.dat's record with its rows drawn:
//
//     /* 0x41 'A', code 17 */
//     0x11,
//     0x00, /* ........ */
//     0x38, /* ..XXX... */
//     ...
//
// In the page layout of SSD1306-style displays the code is followed by two lines of 8 column
// bytes, one line a page. NAME_index[c - NAME_FIRST_CHARACTER] is the number of character c's
// glyph, NAME_NO_GLYPH (the glyph count) where the font lacks it; a font that holds a code
// twice has no such table, and a comment says why. The array's name comes from --name or
// else from the output file's name; the include guard and the macros are that name in
// capitals with _H, _GLYPH_COUNT and so on after it.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "font_formats/font.h"
#include "font_formats/formats.h"
#include "font_formats/support/c_source.h"
#include "font_formats/support/unique_codes.h"

namespace fontpack {

namespace {

struct Names {
    explicit Names(const std::string& name)
        : array(name), table(name + "_index"), prefix(capitals(name) + "_"),
          storage(prefix + "PROGMEM")
    {
    }

    std::string array, table, prefix, storage;
};

std::string hex_byte(int byte)
{
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", byte);
    return text;
}

// The lines of the top comment that say what the font says of itself.
std::string metadata_lines(const Font& font)
{
    std::string lines;
    auto add = [&](const char* what, const std::string& text) {
        if (!text.empty())
            lines += std::string(" * ") + what + commented_text(text) + "\n";
    };
    add("Family: ", font.family);
    add("Foundry: ", font.foundry);
    add("Weight: ", font.weight);
    add("", font.copyright);
    if (font.default_code)
        add("Default character: ", "code " + std::to_string(*font.default_code) + ", " +
                                       commented_character(character_from_code(
                                           *font.default_code)));
    return lines;
}

std::string top_comment(const Names& names, const Font& font)
{
    return "/* An 8 x 12 bitmap font, written by fontconv. A glyph's character is its\n"
           " * code plus 48, modulo 256: code 0 is '0', code 17 is 'A'. On AVR the arrays\n"
           " * are in flash (PROGMEM): read them there with pgm_read_byte(&" + names.array +
           "[i]).\n" + metadata_lines(font) +
           " */\n";
}

std::string macros(const Font& font, const Names& names, HeaderLayout layout)
{
    int first = 255, last = 0;
    for (const Glyph& glyph : font.glyphs) {
        first = std::min<int>(first, character_from_code(glyph.code));
        last = std::max<int>(last, character_from_code(glyph.code));
    }
    const std::string& p = names.prefix;
    return "#ifdef __AVR__\n"
           "#include <avr/pgmspace.h>\n"
           "#define " + names.storage + " PROGMEM\n"
           "#else\n"
           "#define " + names.storage + "\n"
           "#endif\n\n"
           "#define " + p + "WIDTH 8\n"
           "#define " + p + "HEIGHT 12\n"
           "#define " + p + "FIRST_CHARACTER " + hex_byte(first) + "\n"
           "#define " + p + "LAST_CHARACTER " + hex_byte(last) + "\n"
           "#define " + p + "GLYPH_COUNT " + std::to_string(font.glyphs.size()) + "\n"
           "#define " + p + "RECORD_SIZE " + (layout == HeaderLayout::rows ? "13" : "17") + "\n\n";
}

std::string layout_comment(const Names& names, HeaderLayout layout)
{
    const std::string& p = names.prefix;
    const std::string records = "/* " + p + "GLYPH_COUNT glyphs of " + p +
                                "RECORD_SIZE bytes, in the order of the\n"
                                " * font: the glyph's code, ";
    if (layout == HeaderLayout::rows)
        return records + "then its 12 rows from top to bottom, one byte a\n"
                         " * row, bit 7 (0x80) the leftmost pixel and bit 0 the rightmost.\n"
                         " */\n";
    return records + "then 16 bytes as an SSD1306 takes them in page\n"
                     " * addressing: 8 for the upper page, rows 0 to 7, one byte a column from\n"
                     " * left to right, bit 0 the top row; then 8 for the lower page, rows 8 to\n"
                     " * 11 in bits 0 to 3.\n"
                     " */\n";
}

// The glyph's title, code and rows, each row's pixels drawn in a comment.
void append_rows(std::string& text, const Glyph& glyph)
{
    static const char hex[] = "0123456789ABCDEF";
    for (std::uint8_t row : glyph.rows) {
        char line[] = "    0x00, /* ........ */\n";
        line[6] = hex[row >> 4];
        line[7] = hex[row & 15];
        for (int mark = 0; mark < marks_per_row; ++mark)
            if ((row >> (marks_per_row - 1 - mark)) & 1)
                line[13 + mark] = 'X';
        text += line;
    }
}

// The two pages: each byte a column, bit 0 its top row in the page.
void append_pages(std::string& text, const Glyph& glyph)
{
    for (int page = 0; page < 2; ++page) {
        text += "   ";
        for (int column = 0; column < marks_per_row; ++column) {
            int byte = 0;
            for (int bit = 0; bit < 8 && page * 8 + bit < rows_per_glyph; ++bit)
                byte |= ((glyph.rows[page * 8 + bit] >> (marks_per_row - 1 - column)) & 1) << bit;
            text += " " + hex_byte(byte) + ",";
        }
        text += page == 0 ? " /* rows 0 to 7 */\n" : " /* rows 8 to 11 */\n";
    }
}

void put(Output& output, const std::string& text)
{
    output.write(text.data(), text.size());
}

// The array, written a few hundred glyphs at a time, so that the text is never held whole.
void write_glyph_array(Output& output, const Font& font, const Names& names,
                       HeaderLayout layout)
{
    constexpr std::size_t batch_size = 64 * 1024;
    std::string text = layout_comment(names, layout) + "static const unsigned char " +
                       names.array + "[" + names.prefix + "GLYPH_COUNT * " + names.prefix +
                       "RECORD_SIZE] " + names.storage + " = {\n";
    for (const Glyph& glyph : font.glyphs) {
        text += "    /* " + commented_character(character_from_code(glyph.code)) + ", code " +
                std::to_string(glyph.code) + " */\n";
        text += "    " + hex_byte(glyph.code) + ",\n";
        if (layout == HeaderLayout::rows)
            append_rows(text, glyph);
        else
            append_pages(text, glyph);
        if (text.size() >= batch_size) {
            put(output, text);
            text.clear();
        }
    }
    put(output, text + "};\n\n");
}

// The table from character to glyph, or why a font with a code held twice has none.
std::string lookup_table(const Font& font, const Names& names)
{
    CodeIndex by_code;
    if (const Glyph* again = index_by_code(font, by_code))
        return "/* No table finds a character's glyph: code " + std::to_string(again->code) +
               " (" + commented_character(character_from_code(again->code)) +
               ") has more than\n * one glyph. Search the records for the code instead.\n */\n\n";
    int first = 255, last = 0;
    int number_of_character[256];
    for (int& number : number_of_character)
        number = static_cast<int>(font.glyphs.size());
    for (std::size_t number = 0; number < font.glyphs.size(); ++number) {
        const int character = character_from_code(font.glyphs[number].code);
        number_of_character[character] = static_cast<int>(number);
        first = std::min(first, character);
        last = std::max(last, character);
    }
    const std::string& p = names.prefix;
    std::string text =
        "/* The glyph of character c, from " + p + "FIRST_CHARACTER to " + p +
        "LAST_CHARACTER:\n * " + names.table + "[c - " + p +
        "FIRST_CHARACTER] is its number, from 0, and its\n * record starts at " + names.array +
        "[number * " + p + "RECORD_SIZE]. " + p + "NO_GLYPH, one past\n * the last glyph, "
        "marks a character that the font lacks;\n * hold the number in an unsigned int, as "
        "a font of 256 glyphs makes it 256.\n */\n"
        "#define " + p + "NO_GLYPH " + p + "GLYPH_COUNT\n"
        "static const unsigned char " + names.table + "[" + p + "LAST_CHARACTER - " + p +
        "FIRST_CHARACTER + 1] " + names.storage + " = {\n";
    for (int line = first; line <= last; line += 16) {
        const int end = std::min(line + 15, last);
        text += "   ";
        for (int character = line; character <= end; ++character) {
            char number[8];
            std::snprintf(number, sizeof number, " %3d,", number_of_character[character]);
            text += number;
        }
        text += " /* " + hex_byte(line) + " to " + hex_byte(end) + " */\n";
    }
    return text + "};\n\n";
}

} // namespace

bool write_c_header(const Font& font, const std::string& output_name, const Options& options,
                    Output& output, std::string& why)
{
    if (font.glyphs.empty()) {
        why = "the font has no glyph, and C has no empty array";
        return false;
    }
    // --name is checked on the command line; a name from the file is always an identifier.
    const Names names(options.name.empty() ? c_name_for_file(output_name, ".h") : options.name);
    const std::string guard = names.prefix + "H";
    put(output, top_comment(names, font) + "#ifndef " + guard + "\n#define " + guard +
                    "\n\n" + macros(font, names, options.layout));
    write_glyph_array(output, font, names, options.layout);
    put(output, lookup_table(font, names) + "#endif\n");
    return true;
}

} // namespace fontpack

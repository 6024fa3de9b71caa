// The two forms of the font as the constants that every program and reader takes its sizes
// from, so that a block's or a record's layout is written down once in the code; the forms
// themselves are described byte by byte in fontpack(5) (man/fontpack.5).
#ifndef COMMON_GLYPH_FORMAT_H
#define COMMON_GLYPH_FORMAT_H

#include <cstdint>
#include <string_view>

#include "ignoring_case.h"

namespace fontpack {

constexpr int marks_per_row = 8;
constexpr int rows_per_glyph = 12;
constexpr int code_offset = '0';
constexpr unsigned char set_mark = 'X';
constexpr unsigned char clear_mark = ' ';
constexpr unsigned char line_end[] = {'\r', '\n'};
constexpr int line_end_size = sizeof line_end;

constexpr int record_size = 1 + rows_per_glyph;
constexpr int header_line_size = 1 + line_end_size;
constexpr int pixel_line_size = marks_per_row + line_end_size;
constexpr int block_size = header_line_size + rows_per_glyph * pixel_line_size;
static_assert(record_size == 13, "a record is the code byte and one byte per row");
static_assert(block_size == 123, "a block is the header line and 12 pixel lines");
static_assert(marks_per_row == 8, "a row must fit one byte exactly");

// The text reader starts a block only while more than this many bytes are left, so that
// one or two empty lines after the last block are no glyph.
constexpr int ignored_trailing_bytes = 2 * line_end_size;
static_assert(ignored_trailing_bytes == 4, "up to 4 bytes after the last block are ignored");

constexpr char text_file_name[] = "font.txt";
constexpr char data_file_name[] = "font.dat";

// A name that ends in ".dat", in any case, names font data, any other a font text: how
// fontcheck and fontedit take a file's form.
inline bool names_data(std::string_view name) { return ends_with_ignoring_case(name, ".dat"); }

// Row bytes run top to bottom; bit 7 of a row is its leftmost pixel.
struct GlyphRecord {
    std::uint8_t code;
    std::uint8_t rows[rows_per_glyph];
};
static_assert(sizeof(GlyphRecord) == record_size, "GlyphRecord must have no padding");

inline std::uint8_t code_from_character(int character)
{
    return static_cast<std::uint8_t>(character - code_offset);
}

inline std::uint8_t character_from_code(int code)
{
    return static_cast<std::uint8_t>(code + code_offset);
}

} // namespace fontpack

#endif

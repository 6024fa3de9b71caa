// The words of the text checker: one function per fault, which turns the facts that the
// checker found into the sentence it reports, and the form of a diagnostic on standard
// error. Every message of fontcheck(1) about a text file is made here.
#ifndef TEXT_CHECK_MESSAGES_H
#define TEXT_CHECK_MESSAGES_H

#include <cstdint>
#include <string>

#include "line.h"

namespace fontpack {

// A glyph as the messages name it: "glyph 18 'H'", or "glyph 18" when its header line does
// not hold exactly one character.
struct GlyphName {
    std::uint64_t number;
    bool character_known;
    unsigned char character;
};

// How a pixel line is wrong, beyond what the line itself shows (a tab, a count of marks
// other than 8).
struct RowFault {
    bool bad_end;
    bool maybe_trimmed;   // short in a way that trailing spaces taken off explain
    bool at_end_of_file;  // so that fontpack reads no more of the file after it
};

std::string byte_order_mark_message();
std::string file_line_ends_message(const Line& first_line);
std::string header_message(const GlyphName& glyph, const Line& header, bool bad_end);
std::string row_message(const GlyphName& glyph, int row, const Line& line, const RowFault& fault);
std::string more_trimmed_rows_message(std::uint64_t more);
std::string missing_line_end_message(const GlyphName& glyph, int row);
std::string split_row_message(const GlyphName& glyph, int row, const Line& first_part,
                              std::int64_t shift);
std::string other_mark_message(const GlyphName& glyph, int row, unsigned char mark,
                               std::uint64_t column);
std::string short_glyph_message(const GlyphName& glyph, int rows, unsigned char next_character);
std::string short_last_glyph_message(const GlyphName& glyph, int rows);
// glyphs_before: the number of the glyph before the stray line, 0 before the first.
std::string stray_line_message(const Line& line, std::uint64_t glyphs_before);
std::string stray_empty_lines_message(std::uint64_t lines, std::uint64_t glyphs_before,
                                      std::int64_t bytes);
std::string trailing_bytes_message(std::uint64_t glyphs, std::uint64_t bytes, bool line_ends,
                                   bool ignored);
std::string duplicate_character_message(unsigned char character, std::uint64_t glyph,
                                        std::uint64_t first_glyph, std::uint64_t glyphs);
std::string earlier_glyph_message(unsigned char character, std::uint64_t first_glyph);

} // namespace fontpack

#endif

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

// How far out of step fontpack reads the file, in bytes from the nearest block start, before
// a faulty line and after it.
struct Step {
    std::uint64_t before;
    std::uint64_t after;
};

// How a pixel line is wrong, beyond what the line itself shows (a tab, a count of marks
// other than 8).
struct RowFault {
    bool bad_end;
    bool maybe_trimmed;   // short in a way that trailing spaces taken off explain
    bool at_end_of_file;  // so that fontpack reads no more of the file after it
    Step step;
};

std::string byte_order_mark_message();
std::string file_line_ends_message(const Line& first_line);
std::string header_message(const GlyphName& glyph, const Line& header, bool bad_end, Step step);
std::string row_message(const GlyphName& glyph, int row, const Line& line, const RowFault& fault);
// trimmed: the file still seems trimmed, so that --fix pads them.
std::string more_trimmed_rows_message(std::uint64_t more, bool trimmed);
std::string missing_line_end_message(const GlyphName& glyph, int row, const Line& line);
std::string split_row_message(const GlyphName& glyph, int row, const Line& first_part, Step step);
std::string other_mark_message(const GlyphName& glyph, int row, unsigned char mark,
                               std::uint64_t column);
std::string more_other_marks_message(unsigned char mark, std::uint64_t more,
                                     std::uint64_t glyphs);
std::string short_glyph_message(const GlyphName& glyph, int rows, unsigned char next_character,
                                std::uint64_t after);
// in_step: fontpack reads the glyph where it stands.
std::string short_last_glyph_message(const GlyphName& glyph, int rows, bool in_step);
// glyphs_before: the number of the glyph before the stray line, 0 before the first.
std::string stray_line_message(const Line& line, std::uint64_t glyphs_before,
                               std::uint64_t after);
std::string stray_empty_lines_message(std::uint64_t lines, std::uint64_t glyphs_before,
                                      std::uint64_t after);
// behind: how far out of step fontpack is where they start.
std::string trailing_bytes_message(std::uint64_t glyphs, std::uint64_t bytes, bool line_ends,
                                   bool ignored, std::uint64_t behind);

// What trimming trailing spaces leaves, where the file may have been trimmed.
std::string trimmed_header_message(const GlyphName& glyph, Step step);
std::string trimmed_glyph_message(const GlyphName& glyph, std::uint64_t after);
std::string trailing_glyph_message(std::uint64_t lines);
std::string line_end_glyph_message(const GlyphName& glyph, std::uint64_t lines);
std::string line_end_among_empty_lines_message(const GlyphName& glyph, std::uint64_t lines);
std::string lf_or_empty_line_message(const GlyphName& glyph);
// A row that ends with a space, after the short rows and empty header lines taken for
// trimming: the first of them, and how many.
std::string spaces_kept_message(const GlyphName& glyph, int row, std::uint64_t short_rows,
                                std::uint64_t first_short_line, std::uint64_t empty_headers,
                                std::uint64_t first_empty_line);
std::string untrimmed_empty_header_message(std::uint64_t glyph);
std::string ambiguous_empty_headers_message(std::uint64_t headers, std::uint64_t first_glyph);
std::string no_tab_to_tell_message(std::uint64_t glyph);

// What the repair did to a line, for --fix to list.
std::string padded_row_change(const GlyphName& glyph, int row, std::uint64_t marks);
std::string space_given_back_change(const GlyphName& glyph);
std::string line_end_change(const Line& line);
std::string byte_order_mark_change();
std::string empty_line_removed_change();
std::string duplicate_character_message(unsigned char character, std::uint64_t glyph,
                                        std::uint64_t first_glyph, std::uint64_t glyphs);
std::string earlier_glyph_message(unsigned char character, std::uint64_t first_glyph);

} // namespace fontpack

#endif

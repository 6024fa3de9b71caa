// One physical line of font.txt as the splitter hands it to the checker: where it starts,
// how long it is, its first marks, and how it ends. Its content beyond that is not kept, so
// that a line of any length costs the same.
#ifndef TEXT_CHECK_LINE_H
#define TEXT_CHECK_LINE_H

#include <cstdint>

#include "common/glyph_format.h"

namespace fontpack {

constexpr unsigned char cr = '\r';
constexpr unsigned char lf = '\n';
// A header line and its rows: what a blank glyph becomes when every line is trimmed.
constexpr std::uint64_t lines_per_glyph = rows_per_glyph + 1;

// How a line ends: the writers' CR LF, the three ways a whole file may end its lines
// otherwise, any other run of CRs with or without an LF, or the end of the file.
enum class End { crlf, lf, cr, crcrlf, other, none };

inline End end_kind(std::uint64_t crs, bool has_lf)
{
    if (has_lf)
        return crs == 0 ? End::lf : crs == 1 ? End::crlf : crs == 2 ? End::crcrlf : End::other;
    return crs == 0 ? End::none : crs == 1 ? End::cr : End::other;
}

// A place in the file as editors count it: the line is 1 more than the LFs before it, the
// column 1 more than the bytes after the last of them.
struct Place {
    std::uint64_t line;
    std::uint64_t column;
};

struct Line {
    // Where it starts, as editors count, and as a byte offset in the file.
    std::uint64_t number = 0;
    std::uint64_t first_column = 1;
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
    unsigned char head[marks_per_row] = {};
    unsigned char last_byte = 0;
    std::uint64_t tab_column = 0;
    // Its first byte was taken by position, as a header's character, whatever it is;
    // lf_first: that character is an LF, after which the line goes on on the next editor line.
    bool first_is_character = false;
    bool lf_first = false;
    std::uint64_t crs = 0;
    bool lf = false;
    bool last = false; // ended by the end of the file
    // An empty line right after it, or a byte and LF, taken as part of its line end.
    std::uint64_t extra_end_bytes = 0;
    // The byte typed between its CR and LF, which made them two line ends; -1 for none.
    int byte_inside_end = -1;

    End end() const { return end_kind(crs, lf); }
    // The place of its byte k; k = length is its line end.
    Place at(std::uint64_t k) const
    {
        if (lf_first && k > 0)
            return {number + 1, k};
        return {number, first_column + k};
    }
    std::uint64_t end_column() const { return at(length).column; }
    std::uint64_t size() const { return length + crs + (lf ? 1 : 0) + extra_end_bytes; }
    std::uint64_t kept() const { return length < marks_per_row ? length : marks_per_row; }
};

} // namespace fontpack

#endif

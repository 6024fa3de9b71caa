// The first half of the text checker: it cuts the chunks of font.txt into physical lines. A
// line ends at LF, at a run of CRs followed by LF, or at a run of CRs alone; its place is
// counted as editors count it, a new line after each LF and none after a CR. Where a header
// line belongs, its first byte is the character whatever it is, as fontpack takes it, so that
// a CR or LF there is a character and not a line end. Chunks are read in place; only the few
// bytes of lookahead that one leaves for the next are kept, in a small window.
//
// The splitter knows nothing of glyphs: before each line the checker says what it expects
// there (an Expectation), and takes the pieces one at a time with next(). Rows and headers
// in the writers' form, the common case, the checker walks in place from run_start(),
// without a Line.
#ifndef TEXT_CHECK_LINE_SPLITTER_H
#define TEXT_CHECK_LINE_SPLITTER_H

#include <cstddef>
#include <cstdint>

#include "common/glyph_codec.h"
#include "common/glyph_format.h"
#include "line.h"

namespace fontpack {

// What the checker expects of the line to come.
struct Expectation {
    // A header line belongs here: its first byte is the character, and a file that ends
    // with too few bytes for a header ends here with trailing bytes.
    bool header = false;
    // The last row of a glyph belongs here, with no line waiting: a run of 3 or more CRs and
    // an LF is then the row's lost LF and a next header whose character is CR.
    bool last_row = false;
    // The file's own line end, which must follow a CR or LF that is a header's character.
    End line_end = End::crlf;
};

// What next() found.
struct Piece {
    enum class Kind {
        none,             // nothing more until more bytes come (or ever, after the end)
        byte_order_mark,  // the file starts with EF BB BF, now passed over
        line,             // a line, in the Line given to next()
        trailing_bytes,   // too few bytes for a glyph at the end of the file
    };
    Kind kind = Kind::none;
    // The trailing bytes, the place where they start and their offset in the file.
    const unsigned char* bytes = nullptr;
    std::size_t size = 0;
    std::uint64_t line = 0;
    std::uint64_t column = 0;
    std::uint64_t offset = 0;
};

class LineSplitter {
public:
    LineSplitter() = default;
    LineSplitter(const LineSplitter&) = delete;
    LineSplitter& operator=(const LineSplitter&) = delete;

    // A chunk of the file is presented, its pieces are taken, and release() says how many of
    // its bytes were used up: the caller presents the rest again.
    void present(const unsigned char* bytes, std::size_t n);
    std::size_t release();
    // After the last chunk: the pieces still to come are the end of the file's.
    void end_input();

    Piece next(const Expectation& expect, Line& line);

    // Whether no line is begun, so that a run of lines in the writers' form may be taken.
    bool at_line_start() const { return scan_ == Scan::line_start && !queued_; }

    // The bytes at hand from the start of the next line, for the caller to walk the lines in
    // the writers' form with writers_row() and writers_header(), and passed() to say how
    // far it went and how many editor lines that was. The walk keeps its place in
    // registers, which a call per line could not.
    const unsigned char* run_start() const { return data_ + begin_; }
    const unsigned char* run_stop() const { return data_ + end_; }
    void passed(const unsigned char* p, std::uint64_t lines)
    {
        const std::size_t at = static_cast<std::size_t>(p - data_);
        if (at == begin_)
            return;
        line_offset_ += at - begin_;
        begin_ = at;
        line_number_ += lines;
        line_column_ = 1;
    }

    // Whether a pixel line in the writers' form starts at p: 8 marks of 'X' or space and
    // CR LF.
    static bool writers_row(const unsigned char* p, const unsigned char* stop)
    {
        if (stop - p < pixel_line_size || p[marks_per_row] != cr || p[marks_per_row + 1] != lf)
            return false;
        const std::uint64_t word = load_marks(p);
        return (bytes_equal_to(word, set_mark) | bytes_equal_to(word, clear_mark)) ==
               0x8080808080808080ull;
    }

    // Whether a header line of one character and CR LF starts at p, with enough bytes after
    // it to be a glyph's.
    static bool writers_header(const unsigned char* p, const unsigned char* stop)
    {
        return stop - p >= static_cast<std::ptrdiff_t>(header_lookahead) && p[1] == cr &&
               p[2] == lf;
    }

    // Where the line to come starts.
    std::uint64_t line_number() const { return line_number_; }
    std::uint64_t line_column() const { return line_column_; }
    std::uint64_t line_offset() const { return line_offset_; }
    // Where the file ends: at the end of a line that it cuts, else where the next line
    // would start.
    std::uint64_t end_line_number() const
    {
        return line_.last ? line_.at(line_.length).line : line_number_;
    }
    std::uint64_t end_column() const;

private:
    // Enough to tell the bytes after the last glyph (up to 4) from a glyph, and to see
    // whether a CR or LF at the start of a header line is followed by the line end.
    static constexpr std::size_t header_lookahead = ignored_trailing_bytes + 1;
    // The few bytes of lookahead that one chunk leaves for the next.
    static constexpr std::size_t window_size = 128;
    static constexpr std::size_t window_top_up = 64;

    Piece start_line(const Expectation& expect);
    Piece scan_bytes(const Expectation& expect, Line& line);
    Piece end_line(bool last, Line& line);
    Piece cr_header_behind_lost_lf(Line& line);
    void begin_line();
    void content_byte(unsigned char b, bool character_position);
    bool character_by_position(const unsigned char* p, std::size_t avail, End line_end) const;

    unsigned char window_[window_size];
    const unsigned char* data_ = window_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    // What present() gave: the chunk read in place, or how many bytes it added to the window.
    bool in_place_ = false;
    std::size_t presented_ = 0;
    bool started_ = false;
    bool finished_ = false;
    // The end of the file is reached and every piece before it taken.
    bool drained_ = false;

    enum class Scan { line_start, content, line_end } scan_ = Scan::line_start;
    Line line_;
    // A second line that one run of bytes made, handed out by the next call.
    bool queued_ = false;
    std::uint64_t line_number_ = 1;
    std::uint64_t line_column_ = 1;
    std::uint64_t line_offset_ = 0;
};

} // namespace fontpack

#endif

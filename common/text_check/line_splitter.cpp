#include "line_splitter.h"

#include <cstring>

namespace fontpack {

void LineSplitter::present(const unsigned char* bytes, std::size_t n)
{
    if (begin_ == end_) {
        // Nothing held back: the chunk is read in place, and what it leaves is kept.
        data_ = bytes;
        begin_ = 0;
        end_ = n;
        in_place_ = true;
        presented_ = n;
        return;
    }
    // The bytes held back get a few more, enough to decide on them; the rest of the chunk is
    // then read in place from where the window stopped.
    if (begin_ > 0) {
        std::memmove(window_, window_ + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    std::size_t take = window_size - end_;
    take = take < window_top_up ? take : window_top_up;
    take = take < n ? take : n;
    std::memcpy(window_ + end_, bytes, take);
    end_ += take;
    data_ = window_;
    in_place_ = false;
    presented_ = take;
}

std::size_t LineSplitter::release()
{
    const std::size_t left = end_ - begin_;
    if (in_place_) {
        std::memcpy(window_, data_ + begin_, left);
        data_ = window_;
        begin_ = 0;
        end_ = left;
        return presented_;
    }
    if (left > presented_)
        return presented_;
    // The window is used up to within the bytes it was given: they are read in place again.
    begin_ = end_ = 0;
    return presented_ - left;
}

void LineSplitter::end_input()
{
    finished_ = true;
    data_ = window_;
}

Piece LineSplitter::next(const Expectation& expect, Line& line)
{
    if (queued_) {
        queued_ = false;
        line = line_;
        return Piece{Piece::Kind::line};
    }
    if (drained_)
        return Piece{};
    if (scan_ == Scan::line_start) {
        const Piece start = start_line(expect);
        if (start.kind != Piece::Kind::line)
            return start;
    }
    return scan_bytes(expect, line);
}

// At the start of a line: the byte order mark, the trailing bytes, the character of a
// header. Kind::line when the line is begun and its bytes are to be scanned.
Piece LineSplitter::start_line(const Expectation& expect)
{
    std::size_t avail = end_ - begin_;
    if (!started_) {
        if (avail < header_lookahead && !finished_)
            return Piece{};
        started_ = true;
        const unsigned char* w = data_;
        if (avail > 3 && w[begin_] == 0xEF && w[begin_ + 1] == 0xBB && w[begin_ + 2] == 0xBF) {
            begin_ += 3;
            line_column_ = 4;
            line_offset_ = 3;
            return Piece{Piece::Kind::byte_order_mark};
        }
    }
    const unsigned char* p = data_ + begin_;
    if (expect.header) {
        if (avail < header_lookahead && !finished_)
            return Piece{};
        if (avail < header_lookahead) {
            Piece tail{Piece::Kind::trailing_bytes, p,           avail,
                       line_number_,                 line_column_, line_offset_};
            begin_ = end_;
            drained_ = true;
            return tail;
        }
        begin_line();
        if ((p[0] != cr && p[0] != lf) || character_by_position(p, avail, expect.line_end)) {
            content_byte(p[0], true);
            ++begin_;
        }
    } else {
        if (avail == 0)
            return Piece{};
        begin_line();
    }
    return Piece{Piece::Kind::line};
}

// Scans the line in progress as far as the bytes go.
Piece LineSplitter::scan_bytes(const Expectation& expect, Line& line)
{
    while (begin_ < end_) {
        const unsigned char b = data_[begin_];
        if (scan_ == Scan::content) {
            ++begin_;
            if (b == cr) {
                scan_ = Scan::line_end;
                line_.crs = 1;
            } else if (b == lf) {
                line_.lf = true;
                return end_line(false, line);
            } else {
                content_byte(b, false);
            }
        } else if (b == cr) {
            ++begin_;
            ++line_.crs;
        } else if (b == lf) {
            ++begin_;
            if (line_.crs >= 3 && expect.last_row)
                return cr_header_behind_lost_lf(line);
            line_.lf = true;
            return end_line(false, line);
        } else {
            return end_line(false, line);
        }
    }
    if (!finished_)
        return Piece{};
    drained_ = true;
    return end_line(true, line);
}

Piece LineSplitter::end_line(bool last, Line& line)
{
    line_.last = last;
    scan_ = Scan::line_start;
    const Place end = line_.at(line_.length);
    line_number_ = line_.lf ? end.line + 1 : end.line;
    line_column_ = line_.lf ? 1 : end.column + line_.crs;
    line_offset_ = line_.offset + line_.length + line_.crs + (line_.lf ? 1 : 0);
    line = line_;
    return Piece{Piece::Kind::line};
}

// The last row of a glyph whose LF was lost or turned into a CR, and a next glyph whose
// character is CR, make a run of CRs and an LF: the row's line end, then the character and
// its CR LF, which the next call hands out.
Piece LineSplitter::cr_header_behind_lost_lf(Line& line)
{
    line_.crs -= 2;
    end_line(false, line);
    begin_line();
    content_byte(cr, true);
    line_.crs = 1;
    line_.lf = true;
    line_.last = false;
    scan_ = Scan::line_start;
    line_number_ = line_.number + 1;
    line_column_ = 1;
    line_offset_ = line_.offset + line_.length + line_.crs + 1;
    queued_ = true;
    return Piece{Piece::Kind::line};
}

void LineSplitter::begin_line()
{
    line_ = Line{};
    line_.number = line_number_;
    line_.first_column = line_column_;
    line_.offset = line_offset_;
    scan_ = Scan::content;
}

void LineSplitter::content_byte(unsigned char b, bool character_position)
{
    Line& l = line_;
    if (l.length < static_cast<std::uint64_t>(marks_per_row))
        l.head[l.length] = b;
    ++l.length;
    l.last_byte = b;
    if (character_position) {
        l.first_is_character = true;
        l.lf_first = b == lf;
        return;
    }
    if (b == '\t' && l.tab_column == 0)
        l.tab_column = l.at(l.length - 1).column;
}

// Whether the CR or LF at p is a header's character: the file's line end follows it.
bool LineSplitter::character_by_position(const unsigned char* p, std::size_t avail,
                                         End line_end) const
{
    auto follows = [&](const char* seq, std::size_t n) {
        return avail >= 1 + n && std::memcmp(p + 1, seq, n) == 0;
    };
    switch (line_end) {
    case End::lf: return follows("\n", 1) || follows("\r\n", 2);
    // A CR and CR LF there is the file's own empty line, as a trimmed space header leaves
    // it, and not the character CR.
    case End::crcrlf: return follows("\r\r\n", 3) || (p[0] == lf && follows("\r\n", 2));
    default: return follows("\r\n", 2);
    }
}

std::uint64_t LineSplitter::end_column() const
{
    if (scan_ == Scan::line_start && !line_.last)
        return line_column_;
    return line_.end_column() + line_.crs;
}

} // namespace fontpack

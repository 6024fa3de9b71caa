// The parts of the text checker's state that own their fields and the little that is done
// with them alone: the counts of what it reported, the file's line end and the layout it
// gives, the line that waits for the next, the evidence of trimmed trailing spaces, the
// codes seen, the other marks. The state
// (checker.h) composes them with the glyph being read. Private to the library.
#ifndef TEXT_CHECK_STATE_PARTS_H
#define TEXT_CHECK_STATE_PARTS_H

#include <cstdint>

#include "common/glyph_format.h"
#include "line.h"
#include "messages.h"
#include "text_check.h"

namespace fontpack {

// What the checker has reported, by kind; a note is counted as neither.
struct DiagnosticCounts {
    std::uint64_t errors = 0;
    std::uint64_t warnings = 0;
    std::uint64_t unfixable = 0;  // errors that --fix cannot repair
    std::uint64_t fixable = 0;    // warnings and errors that --fix repairs

    void add(Severity severity, bool can_fix)
    {
        if (severity == Severity::error) {
            ++errors;
            if (!can_fix)
                ++unfixable;
        } else if (severity == Severity::warning) {
            ++warnings;
        }
        if (can_fix && severity != Severity::note)
            ++fixable;
    }
};

// The file's own line end, decided from its first three lines, and what it makes of the
// layout: a header, a row and a block. In a file of CR LF lines that is fontpack's; in one
// whose lines all end otherwise, the shifts are counted as if its line ends were mended.
struct FileLineEnds {
    End kind = End::crlf;
    bool known = false;
    // The first two lines, held until the third decides.
    int lines_held = 0;
    Line first[2];

    // Whether every line held is empty, so that a header belongs next.
    bool held_lines_empty() const
    {
        return first[lines_held - 1].length == 0 && (lines_held == 1 || first[0].length == 0);
    }
    // Holds one of the first two lines; false for the third, which decides.
    bool hold(const Line& l)
    {
        if (lines_held == 2)
            return false;
        first[lines_held++] = l;
        return true;
    }
    // The file's own line end is that of its first three lines when they agree, which one
    // slip cannot bring about: true when it is one of the wrong ones that a whole file may
    // have (LF only, CR CR LF, CR only). Without a third line the file's end is CR LF.
    bool decide(const Line* third)
    {
        known = true;
        lines_held = 0;
        if (third == nullptr)
            return false;
        const End e = first[0].end();
        if (first[1].end() != e || third->end() != e || third->last)
            return false;
        if (e != End::lf && e != End::crcrlf && e != End::cr)
            return false;
        kind = e;
        return true;
    }

    std::uint64_t end_size() const
    {
        return kind == End::lf || kind == End::cr ? 1 : kind == End::crcrlf ? 3 : 2;
    }
    std::uint64_t header_size() const { return 1 + end_size(); }
    // Where a block of that layout expects the line after `rows_done` rows of a glyph.
    std::uint64_t expected_after_rows(int rows_done) const
    {
        return header_size() +
               static_cast<std::uint64_t>(rows_done) * (marks_per_row + end_size());
    }
    // How far the line at `offset`, expected at `expected` bytes into a block, is from
    // where fontpack reads it: the distance to the nearest block start, either way.
    std::uint64_t step_distance(std::uint64_t offset, std::uint64_t expected) const
    {
        const std::uint64_t b = expected_after_rows(rows_per_glyph);
        const std::uint64_t phase = (offset + b - expected % b) % b;
        return phase < b - phase ? phase : b - phase;
    }
    // Before and after a line that stands where `rows_done` rows of a glyph were read.
    Step row_step(const Line& l, int rows_done) const
    {
        return Step{step_distance(l.offset, expected_after_rows(rows_done - 1)),
                    step_distance(l.offset + l.size(), expected_after_rows(rows_done))};
    }
    // Before and after a line that stands where a header belongs.
    Step header_step(const Line& l) const
    {
        return Step{step_distance(l.offset, 0),
                    step_distance(l.offset + l.size(), expected_after_rows(0))};
    }
    // CR LF, or the file's own end on any line but the last.
    bool good_end(const Line& l) const
    {
        const End e = l.end();
        return e == End::crlf || (e == kind && !l.last);
    }
};

// A line that waits for the next one to be understood, or a run of empty lines.
struct WaitingLine {
    enum class Kind { none, row_end, header_end, lone_character, header, empty_lines };
    Kind kind = Kind::none;
    Line line;
    std::uint64_t empty_lines = 0;
    std::uint64_t empty_bytes = 0;
    Line last_empty;

    bool any() const { return kind != Kind::none; }
    void hold(Kind k, const Line& l)
    {
        kind = k;
        line = l;
    }
    void start_empty(const Line& l)
    {
        hold(Kind::empty_lines, l);
        last_empty = l;
        empty_lines = 1;
        empty_bytes = l.size();
    }
    // One more empty line after those held: kind was reset to none when it came.
    void add_empty(const Line& l)
    {
        kind = Kind::empty_lines;
        ++empty_lines;
        empty_bytes += l.size();
        last_empty = l;
    }
};

// Whether the file's trailing spaces were trimmed: the rows and header lines that trimming
// would have shortened, and whether a row still ends with a space, which says not.
struct TrimmingEvidence {
    std::uint64_t short_rows = 0;
    Place first_short{0, 0};
    // The second short row, where the rest are counted.
    Place second_short{0, 0};
    GlyphName second_short_glyph{0, false, 0};
    int second_short_row = 0;
    std::uint64_t empty_headers = 0;
    Place first_empty_header{0, 0};
    std::uint64_t first_empty_glyph = 0;
    bool spaces_kept = false;
    // A glyph of the tab whose header line is whole, so that an empty one is not the tab.
    bool tab_seen = false;

    void short_row(Place place, const GlyphName& glyph, int row)
    {
        if (short_rows++ == 0) {
            first_short = place;
        } else if (short_rows == 2) {
            second_short = place;
            second_short_glyph = glyph;
            second_short_row = row;
        }
    }
    void empty_header(Place place, std::uint64_t glyph)
    {
        if (empty_headers++ == 0) {
            first_empty_header = place;
            first_empty_glyph = glyph;
        }
    }
    // Short rows and no row that ends with a space.
    bool shows_trimming() const { return short_rows > 0 && !spaces_kept; }
};

// The first two glyphs of each character that fontpack reads in step, so that it writes
// their code, for the warning at the second.
struct CodesSeen {
    struct Seen {
        std::uint64_t count = 0;
        std::uint64_t first_glyph = 0;
        Place first_place{0, 0};
        std::uint64_t second_glyph = 0;
        Place second_place{0, 0};
    };
    Seen of[256];

    void note(unsigned char c, std::uint64_t glyph, Place header)
    {
        Seen& s = of[c];
        if (++s.count == 1) {
            s.first_glyph = glyph;
            s.first_place = header;
        } else if (s.count == 2) {
            s.second_glyph = glyph;
            s.second_place = header;
        }
    }
};

// Each mark other than 'X', space and tab: told where it first stands, then counted.
struct OtherMarks {
    struct Mark {
        bool reported = false;
        std::uint64_t more = 0;
        std::uint64_t glyphs = 0;
        std::uint64_t last_glyph = 0;
        Place second{0, 0};
        GlyphName second_glyph{0, false, 0};
        int second_row = 0;
    };
    Mark of[256];

    // A mark after its first: counted, with the place, the glyph and the row of the second.
    void count(unsigned char b, Place place, const GlyphName& glyph, int row)
    {
        Mark& m = of[b];
        if (m.more++ == 0) {
            m.second = place;
            m.second_glyph = glyph;
            m.second_row = row;
        }
        if (m.last_glyph != glyph.number) {
            m.last_glyph = glyph.number;
            ++m.glyphs;
        }
    }
};

} // namespace fontpack

#endif

// The state of the text checker, for its three files: text_check.cpp reads the pieces that
// the splitter cuts and puts glyphs together from them, waiting_lines.cpp decides what each
// line is, holding a line that looks wrong until the next one explains it, trimming.cpp
// tells what trimmed trailing spaces left. Private to the library; its users see
// text_check.h.
#ifndef TEXT_CHECK_CHECKER_H
#define TEXT_CHECK_CHECKER_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "glyph_assembly.h"
#include "line.h"
#include "line_splitter.h"
#include "messages.h"
#include "text_check.h"

namespace fontpack {

struct TextChecker::State {
    TextCheckListener& listener;
    const bool repairing;
    std::uint64_t errors = 0;
    std::uint64_t warnings = 0;
    std::uint64_t unfixable = 0;
    std::uint64_t fixable = 0;

    LineSplitter splitter;
    bool finished = false;

    // The file's own line end, decided from its first three lines.
    End style = End::crlf;
    bool style_known = false;
    int held_first = 0;
    Line first[2];

    GlyphAssembly glyph;
    // Whether the glyph's header line holds one character, by which the messages name it.
    bool character_known = false;

    // A line that waits for the next one to be understood.
    enum class Pending { none, row_end, header_end, lone_character, header, empty_lines } pending =
        Pending::none;
    Line held;
    std::uint64_t empty_lines = 0;
    std::uint64_t empty_bytes = 0;
    Line last_empty;

    // Where the glyph being read starts, for what fontpack makes of it; whether its header
    // is an LF taken by position in a file of LF lines, and its rows so far are empty, which
    // a space glyph trimmed to nothing also gives.
    std::uint64_t glyph_offset = 0;
    Place glyph_place{0, 0};
    bool header_lf = false;
    bool rows_empty = true;
    // Whether its header's character is a CR or an LF, taken by position: with every row
    // empty, such a glyph is nothing but line ends, as empty lines put in are too.
    bool header_line_end = false;

    // The last glyph of nothing but line ends in a file that may be trimmed, held until what
    // follows shows whether the empty lines of the file's end start with it.
    struct LineEndGlyph {
        bool held = false;
        GlyphName name{0, false, 0};
        Place place{0, 0};
        std::uint64_t lines = 0;
    } line_end_glyph;

    // The first two glyphs of each character that fontpack reads in step, so that it writes
    // their code, for the warning at the second.
    struct Seen {
        std::uint64_t count = 0;
        std::uint64_t first_glyph = 0;
        Place first_place{0, 0};
        std::uint64_t second_glyph = 0;
        Place second_place{0, 0};
    };
    Seen seen[256];

    // Each mark other than 'X', space and tab: told where it first stands, then counted.
    struct OtherMark {
        bool reported = false;
        std::uint64_t more = 0;
        std::uint64_t glyphs = 0;
        std::uint64_t last_glyph = 0;
        Place second{0, 0};
        GlyphName second_glyph{0, false, 0};
        int second_row = 0;
    };
    OtherMark other_marks[256];

    // Whether the file's trailing spaces were trimmed: the rows and header lines that
    // trimming would have shortened, and whether a row still ends with a space, which says
    // not.
    std::uint64_t trimmed_rows = 0;
    Place first_trimmed{0, 0};
    Place more_trimmed{0, 0};
    GlyphName more_trimmed_glyph{0, false, 0};
    int more_trimmed_row = 0;
    std::uint64_t empty_headers = 0;
    Place first_empty_header{0, 0};
    std::uint64_t first_empty_glyph = 0;
    bool spaces_kept = false;
    // A glyph of the tab whose header line is whole, so that an empty one is not the tab.
    bool tab_seen = false;

    State(TextCheckListener& l, bool r) : listener(l), repairing(r), glyph(l, r) {}

    // `about` and `row` are the glyph and the row where the fault lies, as the message names
    // them; no glyph (number 0) for a fault of the file or between glyphs.
    void report(Severity severity, std::uint64_t line_no, std::uint64_t column,
                const std::string& message, bool can_fix, Fault fault,
                const GlyphName& about = GlyphName{0, false, 0}, int row = 0)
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
        std::optional<std::uint8_t> code;
        if (about.character_known)
            code = code_from_character(about.character);
        listener.diagnostic(Diagnostic{severity, line_no, column, message, can_fix, fault,
                                       about.number, code, row});
    }

    GlyphName glyph_name() const
    {
        return GlyphName{glyph.count(), character_known, glyph.character()};
    }

    // The file's own layout: what its line end makes of a header, a row and a block. In a
    // file of CR LF lines that is fontpack's; in one whose lines all end otherwise, the
    // shifts are counted as if its line ends were mended.
    std::uint64_t style_end_size() const
    {
        return style == End::lf || style == End::cr ? 1 : style == End::crcrlf ? 3 : 2;
    }
    std::uint64_t style_header_size() const { return 1 + style_end_size(); }
    // Where a block of that layout expects the line after `rows_done` rows of a glyph.
    std::uint64_t expected_after_rows(int rows_done) const
    {
        return style_header_size() +
               static_cast<std::uint64_t>(rows_done) * (marks_per_row + style_end_size());
    }
    // How far the line at `offset`, expected at `expected` bytes into a block, is from
    // where fontpack reads it: the distance to the nearest block start, either way.
    std::uint64_t step_distance(std::uint64_t offset, std::uint64_t expected) const
    {
        const std::uint64_t b = expected_after_rows(rows_per_glyph);
        const std::uint64_t phase = (offset + b - expected % b) % b;
        return phase < b - phase ? phase : b - phase;
    }
    // Before and after a line that stands where `rows_done` rows of a glyph were read, or
    // (header) where a header belongs.
    Step row_step(const Line& l, int rows_done) const
    {
        return Step{step_distance(l.offset, expected_after_rows(rows_done - 1)),
                    step_distance(l.offset + l.size(), expected_after_rows(rows_done))};
    }

    bool good_end(const Line& l) const
    {
        const End e = l.end();
        return e == End::crlf || (e == style && !l.last);
    }

    // text_check.cpp: the pieces, the glyphs, the end of the file.
    void take_pieces();
    void take_writers_form();
    Expectation expectation() const;
    bool at_header_position() const;
    void begin_glyph(unsigned char c, bool known, Place header, std::uint64_t offset);
    void open_glyph(const Line& l);
    void note_marks(const Line& l, int row);
    void count_other_marks();
    void accept_row(const Line& l, bool final = false);
    void report_row(const Line& l, int row, bool count_wrong, bool bad_end, bool at_end_of_file);
    void accept_split(const Line& a, const Line& b);
    void short_glyph(const Line& next_header);
    void tail(const unsigned char* rest, std::size_t n, Place place, std::uint64_t offset);
    void list_removed_lines(std::uint64_t held_lines, const unsigned char* rest, std::size_t n,
                            Place place);
    void end_of_file();

    // trimming.cpp: what trimming shortened, and whether the file shows it.
    void note_trimmed(Place place, int row);
    void spaces_seen(Place place, int row);
    void trimmed_header(const Line& l);
    void trimmed_glyph();
    bool trimmed_glyph_taken_for_lf(const Line& next_header);
    void note_empty_header(Place place);
    void note_line_end_glyph();
    void report_line_end_glyph();
    void settle_empty_headers();
    // With the repair on: the line as the repaired text writes it differs from the file's,
    // by `done` (at `place`, when given) and by its line end.
    void note_change(const Line& l, const std::string& done, Place place = Place{0, 0});

    // waiting_lines.cpp: what each line is.
    void take_line(const Line& l);
    void decide_style(const Line* third);
    void handle(const Line& l);
    void header_line(const Line& l);
    void row_line(const Line& l);
    bool resolve(const Line* next);
    bool resolve_header_end(const Line* next);
    bool resolve_row_end(const Line* next);
    bool rejoins_cut_row(const Line& next) const;
    void resolve_lone_character(const Line* next);
    void resolve_header(const Line* next);
    bool resolve_empty_lines(const Line* next);
    void settle();
};

} // namespace fontpack

#endif

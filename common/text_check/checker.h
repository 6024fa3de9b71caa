// The state of the text checker, for its three files: text_check.cpp reads the pieces that
// the splitter cuts and puts glyphs together from them, waiting_lines.cpp decides what each
// line is, holding a line that looks wrong until the next one explains it, trimming.cpp
// tells what trimmed trailing spaces left. It is made of the parts in state_parts.h, which
// own their fields, and the glyph being read. Private to the library; its users see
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
#include "state_parts.h"
#include "text_check.h"

namespace fontpack {

struct TextChecker::State {
    TextCheckListener& listener;
    const bool repairing;
    DiagnosticCounts counts;

    LineSplitter splitter;
    bool finished = false;

    FileLineEnds line_ends;
    WaitingLine waiting;
    TrimmingEvidence trimming;
    CodesSeen codes;
    OtherMarks other_marks;

    GlyphAssembly glyph;
    // Whether the glyph's header line holds one character, by which the messages name it.
    bool character_known = false;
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
    // The empty rows that end the glyph being read, and those that ended the glyph before:
    // with a header of a line end among them, 13 of them may be empty lines put in.
    std::uint64_t empty_rows_at_end = 0;
    std::uint64_t empty_rows_before = 0;

    // The last glyph of nothing but line ends in a file that may be trimmed, held until what
    // follows shows whether the empty lines of the file's end start with it.
    struct LineEndGlyph {
        bool held = false;
        GlyphName name{0, false, 0};
        Place place{0, 0};
        std::uint64_t lines = 0;
    } line_end_glyph;

    State(TextCheckListener& l, bool r) : listener(l), repairing(r), glyph(l, r) {}

    // `about` and `row` are the glyph and the row where the fault lies, as the message names
    // them; no glyph (number 0) for a fault of the file or between glyphs.
    void report(Severity severity, std::uint64_t line_no, std::uint64_t column,
                const std::string& message, bool can_fix, Fault fault,
                const GlyphName& about = GlyphName{0, false, 0}, int row = 0)
    {
        counts.add(severity, can_fix);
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
    void after_last_glyph(const unsigned char* rest, std::size_t n, Place place,
                          std::uint64_t offset);
    void list_removed_lines(std::uint64_t held_lines, const unsigned char* rest, std::size_t n,
                            Place place);
    void end_of_file();

    // trimming.cpp: what trimming shortened, and whether the file shows it.
    void spaces_seen(Place place, int row);
    void trimmed_header(const Line& l);
    void trimmed_glyph();
    bool trimmed_glyph_taken_for_lf(const Line& next_header);
    void note_line_end_glyph();
    void note_row_of_marks();
    void report_line_end_glyph();
    void settle_empty_headers();
    // With the repair on: the line as the repaired text writes it differs from the file's,
    // by `done` (at `place`, when given) and by its line end.
    void note_change(const Line& l, const std::string& done, Place place = Place{0, 0});

    // waiting_lines.cpp: what each line is.
    void take_line(const Line& l);
    void decide_line_ends(const Line* third);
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
    void settle_waiting_lines();
};

} // namespace fontpack

#endif

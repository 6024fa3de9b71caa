// The state of the text checker, for its two files: text_check.cpp reads the pieces that the
// splitter cuts and puts glyphs together from them, waiting_lines.cpp decides what each line
// is, holding a line that looks wrong until the next one explains it. Private to the
// library; its users see text_check.h.
#ifndef TEXT_CHECK_CHECKER_H
#define TEXT_CHECK_CHECKER_H

#include <cstddef>
#include <cstdint>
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

    bool mark_reported[256] = {};
    LineSplitter splitter{mark_reported};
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

    // The first two glyphs of each character, for the warning at the second.
    struct Seen {
        std::uint64_t count = 0;
        std::uint64_t first_glyph = 0;
        std::uint64_t first_line = 0;
        std::uint64_t second_glyph = 0;
        std::uint64_t second_line = 0;
    };
    Seen seen[256];
    std::uint64_t trimmed_rows = 0;
    std::uint64_t more_trimmed_line = 0;
    std::uint64_t more_trimmed_column = 0;

    State(TextCheckListener& l, bool r) : listener(l), repairing(r), glyph(l, r) {}

    void report(Severity severity, std::uint64_t line_no, std::uint64_t column,
                const std::string& message, bool can_fix, Fault fault)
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
        listener.diagnostic(Diagnostic{severity, line_no, column, message, can_fix, fault});
    }

    GlyphName glyph_name() const
    {
        return GlyphName{glyph.count(), character_known, glyph.character()};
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
    void begin_glyph(unsigned char c, bool known, std::uint64_t header_line);
    void open_glyph(const Line& l);
    void note_marks(const Line& l, int row);
    void accept_row(const Line& l);
    void report_row(const Line& l, int row, bool count_wrong, bool bad_end, bool at_end_of_file);
    void accept_split(const Line& a, const Line& b);
    void short_glyph(const Line& next_header);
    void tail(const unsigned char* rest, std::size_t n, std::uint64_t line_no,
              std::uint64_t column);
    void end_of_file();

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

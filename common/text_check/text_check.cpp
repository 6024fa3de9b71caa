// The text checker's reading: it takes the pieces that the splitter cuts from the chunks,
// rows and headers in the writers' form in bulk and every other line through
// waiting_lines.cpp, puts glyphs together from them, and at the end of the file reports
// what only the end shows: a glyph cut short, the rows shortened alike, the repeated
// characters. Every report goes through report(), which counts it.
#include "text_check.h"

#include <cstring>
#include <string>

#include "checker.h"

namespace fontpack {

namespace {

bool end_fixable(const Line& l)
{
    const End e = l.end();
    return e == End::crlf || e == End::lf || e == End::crcrlf || e == End::cr;
}

} // namespace

// Takes every piece of the bytes at hand: whole rows and headers in the writers' form as
// long as they come, with no line waiting, else one line at a time.
void TextChecker::State::take_pieces()
{
    for (;;) {
        if (splitter.at_line_start() && line_ends.known && !waiting.any())
            take_writers_form();
        Line line;
        const Piece piece = splitter.next(expectation(), line);
        switch (piece.kind) {
        case Piece::Kind::none: return;
        case Piece::Kind::byte_order_mark:
            // Its first byte is taken for the character of glyph 1.
            report(Severity::error, 1, 1, byte_order_mark_message(), true,
                   Fault::byte_order_mark, GlyphName{1, false, 0});
            if (repairing)
                listener.changed(Change{1, 1, byte_order_mark_change()});
            break;
        case Piece::Kind::line: take_line(line); break;
        case Piece::Kind::trailing_bytes:
            after_last_glyph(piece.bytes, piece.size, Place{piece.line, piece.column},
                             piece.offset);
            break;
        }
    }
}

// Lines are counted as editors count them: a header whose character is an LF is two.
void TextChecker::State::take_writers_form()
{
    const unsigned char* const start = splitter.run_start();
    const unsigned char* p = start;
    const unsigned char* const stop = splitter.run_stop();
    std::uint64_t lines = 0;
    auto place = [&] {
        return Place{splitter.line_number() + lines, p == start ? splitter.line_column() : 1};
    };
    // Until a row that ends with a space shows that the file was not trimmed, each row is
    // looked at for one; after it, none is.
    bool watch_spaces = !trimming.spaces_kept;
    for (;;) {
        if (glyph.open()) {
            if (!LineSplitter::writers_row(p, stop))
                break;
            if (watch_spaces && p[marks_per_row - 1] == clear_mark) {
                const Place row_place = place();
                spaces_seen(Place{row_place.line, row_place.column + marks_per_row - 1},
                            glyph.rows() + 1);
                watch_spaces = false;
            }
            // A row of 8 marks: the glyph is no longer nothing but line ends, however the
            // chunks fell.
            note_row_of_marks();
            glyph.add_row(p, marks_per_row);
            p += pixel_line_size;
            ++lines;
        } else {
            if (line_ends.kind != End::crlf || !LineSplitter::writers_header(p, stop))
                break;
            begin_glyph(p[0], true, place(),
                        splitter.line_offset() + static_cast<std::uint64_t>(p - start));
            // The CR or LF of a header in the writers' form is taken by position too.
            header_line_end = p[0] == cr || p[0] == lf;
            lines += p[0] == lf ? 2 : 1;
            p += header_line_size;
        }
    }
    splitter.passed(p, lines);
}

Expectation TextChecker::State::expectation() const
{
    Expectation expect;
    expect.header = at_header_position();
    expect.last_row =
        glyph.open() && !waiting.any() && glyph.rows() == rows_per_glyph - 1;
    expect.line_end = line_ends.kind;
    return expect;
}

bool TextChecker::State::at_header_position() const
{
    if (line_ends.lines_held > 0)
        return line_ends.held_lines_empty();
    switch (waiting.kind) {
    case WaitingLine::Kind::row_end:
    case WaitingLine::Kind::lone_character: return glyph.rows() + 1 == rows_per_glyph;
    case WaitingLine::Kind::header:
    case WaitingLine::Kind::header_end: return false;
    case WaitingLine::Kind::empty_lines: return true;
    case WaitingLine::Kind::none: break;
    }
    return !glyph.open();
}

// `offset` is where its header line starts: fontpack writes the character's code only when
// it starts a block there.
void TextChecker::State::begin_glyph(unsigned char c, bool known, Place header,
                                     std::uint64_t offset)
{
    report_line_end_glyph();
    glyph.begin(c);
    glyph_offset = offset;
    glyph_place = header;
    header_lf = false;
    rows_empty = true;
    header_line_end = false;
    empty_rows_before = empty_rows_at_end;
    empty_rows_at_end = 0;
    character_known = known;
    if (!known)
        return;
    if (c == '\t')
        trimming.tab_seen = true;
    if (offset % block_size == 0)
        codes.note(c, glyph.count(), header);
}

void TextChecker::State::open_glyph(const Line& l)
{
    const bool one = l.length == 1;
    // fontpack takes the byte where the character belongs, whatever it is.
    const unsigned char c = l.length > 0 ? l.head[0] : l.crs > 0 ? cr : lf;
    const bool bad_end = !line_ends.good_end(l) || l.extra_end_bytes > 0;
    // A header line that is wrong in any way has no say in the repeated characters.
    begin_glyph(c, one && !bad_end, l.at(0), l.offset);
    character_known = one;
    header_lf = one && l.lf_first && line_ends.kind == End::lf;
    header_line_end = one && l.first_is_character && (l.head[0] == cr || l.head[0] == lf);
    if (one)
        note_change(l, "");
    // In a file of LF lines an LF, a CR and an LF are the LF glyph's header with a wrong line
    // end, or an empty line put in before the CR glyph's header.
    if (header_lf && l.end() == End::crlf && l.extra_end_bytes == 0)
        report(Severity::error, l.number, l.first_column, lf_or_empty_line_message(glyph_name()),
               false, Fault::header, glyph_name());
    if (one && !bad_end)
        return;
    Place place = l.at(0);
    if (l.length > 1)
        place = l.at(1);
    else if (one)
        place = l.at(l.length);
    const Step step = line_ends.header_step(l);
    const bool can_fix = one && l.extra_end_bytes == 0 && end_fixable(l);
    report(Severity::error, place.line, place.column,
           header_message(glyph_name(), l, bad_end, step), can_fix,
           one ? Fault::line_end : Fault::header, glyph_name());
}

// Each byte value other than 'X', space and tab among the marks that fontpack reads is told
// in full where it first stands; the rest of it is counted for the end.
void TextChecker::State::note_marks(const Line& l, int row)
{
    for (std::uint64_t i = l.first_is_character ? 1 : 0; i < l.kept(); ++i) {
        const unsigned char b = l.head[i];
        if (b == set_mark || b == clear_mark || b == '\t')
            continue;
        const Place place = l.at(i);
        bool& reported = other_marks.of[b].reported;
        if (reported) {
            other_marks.count(b, place, glyph_name(), row);
            continue;
        }
        reported = true;
        report(Severity::warning, place.line, place.column,
               other_mark_message(glyph_name(), row, b, place.column), false, Fault::other_mark,
               glyph_name(), row);
    }
}

void TextChecker::State::count_other_marks()
{
    for (int b = 0; b < 256; ++b) {
        const OtherMarks::Mark& m = other_marks.of[b];
        if (m.more > 0)
            report(Severity::warning, m.second.line, m.second.column,
                   more_other_marks_message(static_cast<unsigned char>(b), m.more, m.glyphs),
                   false, Fault::other_mark, m.second_glyph, m.second_row);
    }
}

// `final`: nothing follows the line in the file.
void TextChecker::State::accept_row(const Line& l, bool final)
{
    const int row = glyph.rows() + 1;
    if (l.length > 0 && l.last_byte == clear_mark)
        spaces_seen(l.at(l.length - 1), row);
    // The last line of the file needs no line end of its own: fontpack reads its 8 marks the
    // same, and at most one byte after them, which it ignores.
    const bool at_end_of_file =
        (l.last && (l.end() == End::none || l.end() == End::cr)) ||
        (final && l.extra_end_bytes == 0 && (l.end() == End::lf || l.end() == End::crcrlf));
    // A row that the end of the file cuts is told by the message about the glyph.
    const bool cut = at_end_of_file && row < rows_per_glyph;
    const bool count_wrong = l.length != marks_per_row;
    const bool bad_end = (!line_ends.good_end(l) && !at_end_of_file) || l.extra_end_bytes > 0;
    if (!cut && (l.tab_column != 0 || count_wrong || bad_end))
        report_row(l, row, count_wrong, bad_end, at_end_of_file);
    else if (!cut && at_end_of_file && row == rows_per_glyph &&
             !(line_ends.kind == End::cr && l.end() == End::cr))
        report(Severity::warning, l.at(l.length).line, l.end_column(),
               missing_line_end_message(glyph_name(), row, l), true, Fault::missing_line_end,
               glyph_name(), row);
    note_marks(l, row);
    note_change(l,
                l.length < marks_per_row ? padded_row_change(glyph_name(), row, l.length) : "",
                l.at(l.length));
    if (l.length == 0)
        ++empty_rows_at_end;
    else
        note_row_of_marks();
    glyph.add_row(l.head, l.kept());
    if (!glyph.open())
        note_line_end_glyph();
}

// The place is that of the first thing wrong: the tab, the mark past the 8th or the end of
// a short row, the line end.
void TextChecker::State::report_row(const Line& l, int row, bool count_wrong, bool bad_end,
                                    bool at_end_of_file)
{
    Place place{l.number, l.tab_column};
    Fault fault = l.tab_column != 0 ? Fault::tab : Fault::mark_count;
    if (place.column == 0 && count_wrong)
        place = l.length < marks_per_row ? l.at(l.length) : l.at(marks_per_row);
    if (place.column == 0) {
        place = l.at(l.length);
        fault = Fault::line_end;
    }
    // A row that trimming could have shortened ends in 'X' or is empty; short rows are
    // padded only in a file that shows its trailing spaces trimmed: no row in it still ends
    // with a space.
    const bool trimmable = l.length < marks_per_row &&
                           (l.length == 0 || l.last_byte != clear_mark);
    const bool can_fix = l.tab_column == 0 && l.extra_end_bytes == 0 &&
                         (at_end_of_file || end_fixable(l)) &&
                         (!count_wrong || (trimmable && !trimming.spaces_kept));
    if (count_wrong && can_fix)
        trimming.short_row(place, glyph_name(), row);
    // A trimming editor shortens every row that ends in spaces: after the first such row
    // the rest are counted and told once at the end.
    const bool only_short = l.tab_column == 0 && !bad_end && count_wrong && can_fix;
    if (only_short && trimming.short_rows > 1)
        return;
    const RowFault fault_facts{bad_end, count_wrong && can_fix, at_end_of_file,
                               line_ends.row_step(l, row)};
    report(Severity::error, place.line, place.column,
           row_message(glyph_name(), row, l, fault_facts), can_fix, fault, glyph_name(), row);
}

void TextChecker::State::accept_split(const Line& a, const Line& b)
{
    const int row = glyph.rows() + 1;
    const Step step{line_ends.step_distance(a.offset, line_ends.expected_after_rows(row - 1)),
                    line_ends.step_distance(a.offset + a.size() + b.size(),
                                            line_ends.expected_after_rows(row))};
    report(Severity::error, a.at(a.length).line, a.end_column(),
           split_row_message(glyph_name(), row, a, step), false, Fault::split_row, glyph_name(),
           row);
    Line joined = a;
    for (std::uint64_t i = 0; i < b.kept() && joined.length < marks_per_row; ++i)
        joined.head[joined.length++] = b.head[i];
    note_marks(a, row);
    note_marks(b, row);
    empty_rows_at_end = 0;
    glyph.add_row(joined.head, joined.kept());
}

void TextChecker::State::short_glyph(const Line& next_header)
{
    if (trimmed_glyph_taken_for_lf(next_header))
        return;
    report(Severity::error, next_header.number, next_header.first_column,
           short_glyph_message(glyph_name(), glyph.rows(), next_header.head[0],
                               line_ends.step_distance(next_header.offset, 0)),
           false, Fault::short_glyph, glyph_name(), glyph.rows() + 1);
    glyph.end();
}

// The bytes after the last glyph: rest, which starts at `place` and `offset`, and the empty
// lines that wait before it. --fix takes away empty lines there only where they cannot be a
// glyph.
void TextChecker::State::after_last_glyph(const unsigned char* rest, std::size_t n, Place place,
                              std::uint64_t offset)
{
    settle_waiting_lines();
    std::uint64_t bytes = n;
    std::uint64_t lines = 0;
    const Place rest_place = place;
    if (waiting.kind == WaitingLine::Kind::empty_lines) {
        waiting.kind = WaitingLine::Kind::none;
        bytes += waiting.empty_bytes;
        lines = waiting.empty_lines;
        place = waiting.line.at(0);
        offset = waiting.line.offset;
    }
    bool all_line_ends = true;
    for (std::size_t i = 0; i < n; ++i)
        all_line_ends = all_line_ends && (rest[i] == cr || rest[i] == lf);
    // A last glyph of nothing but line ends is where the empty lines at the end start.
    if (all_line_ends && line_end_glyph.held && !trimming.spaces_kept) {
        line_end_glyph.held = false;
        place = line_end_glyph.place;
        lines += line_end_glyph.lines;
        for (std::size_t i = 0; i < n; ++i)
            lines += rest[i] == lf;
        report(Severity::error, place.line, place.column, trailing_glyph_message(lines), false,
               Fault::trailing_bytes);
        return;
    }
    report_line_end_glyph();
    if (bytes == 0)
        return;
    const std::uint64_t held_lines = lines;
    for (std::size_t i = 0; i < n; ++i)
        lines += rest[i] == lf;
    if (all_line_ends && lines >= lines_per_glyph && trimming.shows_trimming()) {
        report(Severity::error, place.line, place.column, trailing_glyph_message(lines), false,
               Fault::trailing_bytes);
        return;
    }
    const bool ignored = bytes <= static_cast<std::uint64_t>(ignored_trailing_bytes);
    report(ignored ? Severity::warning : Severity::error, place.line, place.column,
           trailing_bytes_message(glyph.count(), bytes, all_line_ends, ignored,
                                  line_ends.step_distance(offset, 0)),
           all_line_ends, Fault::trailing_bytes);
    if (repairing && !all_line_ends)
        listener.repaired(rest, n);
    if (repairing && all_line_ends)
        list_removed_lines(held_lines, rest, n, rest_place);
}

// The empty lines at the end that the repair leaves out: those that waited, from the first
// of them on, and those of the last few bytes, from `place` on.
void TextChecker::State::list_removed_lines(std::uint64_t held_lines, const unsigned char* rest,
                                            std::size_t n, Place place)
{
    for (std::uint64_t i = 0; i < held_lines; ++i)
        listener.changed(Change{waiting.line.number + (waiting.line.lf ? i : 0),
                                waiting.line.first_column, empty_line_removed_change()});
    for (std::size_t i = 0; i < n; ++i) {
        if (rest[i] != lf && i + 1 < n)
            continue;
        listener.changed(Change{place.line, place.column, empty_line_removed_change()});
        place = Place{place.line + 1, 1};
    }
}

void TextChecker::State::end_of_file()
{
    settle_waiting_lines();
    if (waiting.kind == WaitingLine::Kind::empty_lines || line_end_glyph.held)
        after_last_glyph(nullptr, 0, waiting.line.at(0), waiting.line.offset);
    if (glyph.open()) {
        report(Severity::error, splitter.end_line_number(), splitter.end_column(),
               short_last_glyph_message(glyph_name(), glyph.rows(),
                                        line_ends.step_distance(glyph_offset, 0) == 0),
               false, Fault::short_glyph, glyph_name(), glyph.rows() + 1);
        glyph.end();
    }
    settle_empty_headers();
    if (trimming.short_rows > 1)
        report(Severity::error, trimming.second_short.line, trimming.second_short.column,
               more_trimmed_rows_message(trimming.short_rows - 1, !trimming.spaces_kept),
               !trimming.spaces_kept,
               Fault::mark_count, trimming.second_short_glyph, trimming.second_short_row);
    count_other_marks();
    for (int c = 0; c < 256; ++c) {
        const CodesSeen::Seen& s = codes.of[c];
        if (s.count < 2)
            continue;
        const unsigned char ch = static_cast<unsigned char>(c);
        report(Severity::warning, s.second_place.line, s.second_place.column,
               duplicate_character_message(ch, s.second_glyph, s.first_glyph, s.count),
               false, Fault::duplicate_character, GlyphName{s.second_glyph, true, ch});
        report(Severity::note, s.first_place.line, s.first_place.column,
               earlier_glyph_message(ch, s.first_glyph), false, Fault::earlier_glyph,
               GlyphName{s.first_glyph, true, ch});
    }
}

void TextChecker::State::note_change(const Line& l, const std::string& done, Place place)
{
    if (!repairing)
        return;
    std::string what = done;
    if (l.end() != End::crlf)
        what += (what.empty() ? "" : " and ") + line_end_change(l);
    if (what.empty())
        return;
    if (done.empty())
        place = l.at(l.length);
    listener.changed(Change{place.line, place.column, what});
}

TextChecker::TextChecker(TextCheckListener& listener, Repair repair)
    : state_(new State(listener, repair == Repair::on))
{
}

TextChecker::~TextChecker() = default;

void TextChecker::feed(const unsigned char* bytes, std::size_t n)
{
    State& s = *state_;
    while (n > 0) {
        s.splitter.present(bytes, n);
        s.take_pieces();
        const std::size_t used = s.splitter.release();
        bytes += used;
        n -= used;
    }
}

void TextChecker::finish()
{
    State& s = *state_;
    if (s.finished)
        return;
    s.finished = true;
    s.splitter.end_input();
    s.take_pieces();
    s.end_of_file();
}

std::uint64_t TextChecker::errors() const { return state_->counts.errors; }
std::uint64_t TextChecker::warnings() const { return state_->counts.warnings; }
std::uint64_t TextChecker::unfixable_errors() const { return state_->counts.unfixable; }
std::uint64_t TextChecker::fixable() const { return state_->counts.fixable; }

} // namespace fontpack

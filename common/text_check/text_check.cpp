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
        if (splitter.at_line_start() && style_known && pending == Pending::none)
            take_writers_form();
        Line line;
        const Piece piece = splitter.next(expectation(), line);
        switch (piece.kind) {
        case Piece::Kind::none: return;
        case Piece::Kind::byte_order_mark:
            report(Severity::error, 1, 1, byte_order_mark_message(), true,
                   Fault::byte_order_mark);
            break;
        case Piece::Kind::line: take_line(line); break;
        case Piece::Kind::trailing_bytes:
            tail(piece.bytes, piece.size, piece.line, piece.column);
            break;
        }
    }
}

void TextChecker::State::take_writers_form()
{
    const unsigned char* p = splitter.run_start();
    const unsigned char* const stop = splitter.run_stop();
    std::uint64_t lines = 0;
    for (;;) {
        if (glyph.open()) {
            if (!LineSplitter::writers_row(p, stop))
                break;
            glyph.add_row(p, marks_per_row);
            p += pixel_line_size;
        } else {
            if (style != End::crlf || !LineSplitter::writers_header(p, stop))
                break;
            begin_glyph(p[0], true, splitter.line_number() + lines);
            p += header_line_size;
        }
        ++lines;
    }
    splitter.passed(p, lines);
}

Expectation TextChecker::State::expectation() const
{
    Expectation expect;
    expect.header = at_header_position();
    expect.last_row =
        glyph.open() && pending == Pending::none && glyph.rows() == rows_per_glyph - 1;
    expect.style = style;
    return expect;
}

bool TextChecker::State::at_header_position() const
{
    if (held_first > 0)
        return first[held_first - 1].length == 0 &&
               (held_first == 1 || first[0].length == 0);
    switch (pending) {
    case Pending::row_end:
    case Pending::lone_character: return glyph.rows() + 1 == rows_per_glyph;
    case Pending::header:
    case Pending::header_end: return false;
    case Pending::empty_lines: return true;
    case Pending::none: break;
    }
    return !glyph.open();
}

void TextChecker::State::begin_glyph(unsigned char c, bool known, std::uint64_t header_line)
{
    glyph.begin(c);
    character_known = known;
    if (!known)
        return;
    Seen& s = seen[c];
    if (++s.count == 1) {
        s.first_glyph = glyph.count();
        s.first_line = header_line;
    } else if (s.count == 2) {
        s.second_glyph = glyph.count();
        s.second_line = header_line;
    }
}

void TextChecker::State::open_glyph(const Line& l)
{
    const bool one = l.length == 1;
    // fontpack takes the byte where the character belongs, whatever it is.
    const unsigned char c = l.length > 0 ? l.head[0] : l.crs > 0 ? cr : lf;
    const bool bad_end = !good_end(l) || l.extra_end_bytes > 0;
    // A header line that is wrong in any way has no say in the repeated characters.
    begin_glyph(c, one && !bad_end, l.number);
    character_known = one;
    if (one && !bad_end)
        return;
    std::uint64_t column = l.first_column;
    if (l.length > 1)
        column = l.first_column + 1;
    else if (one)
        column = l.end_column();
    const bool can_fix = one && l.extra_end_bytes == 0 && end_fixable(l);
    report(Severity::error, l.number, column, header_message(glyph_name(), l, bad_end),
           can_fix, one ? Fault::line_end : Fault::header);
}

void TextChecker::State::note_marks(const Line& l, int row)
{
    for (int i = 0; i < l.odd_marks; ++i) {
        const unsigned char b = l.odd_byte[i];
        if (mark_reported[b])
            continue;
        mark_reported[b] = true;
        report(Severity::warning, l.number, l.odd_column[i],
               other_mark_message(glyph_name(), row, b, l.odd_column[i]), false,
               Fault::other_mark);
    }
}

void TextChecker::State::accept_row(const Line& l)
{
    const int row = glyph.rows() + 1;
    const bool at_end_of_file = l.last && (l.end() == End::none || l.end() == End::cr);
    // A row that the end of the file cuts is told by the message about the glyph.
    const bool cut = at_end_of_file && row < rows_per_glyph;
    const bool count_wrong = l.length != marks_per_row;
    const bool bad_end = (!good_end(l) && !at_end_of_file) || l.extra_end_bytes > 0;
    if (!cut && (l.tab_column != 0 || count_wrong || bad_end))
        report_row(l, row, count_wrong, bad_end, at_end_of_file);
    else if (!cut && at_end_of_file && row == rows_per_glyph)
        report(Severity::warning, l.number, l.end_column(),
               missing_line_end_message(glyph_name(), row), true, Fault::missing_line_end);
    note_marks(l, row);
    glyph.add_row(l.head, l.kept());
}

// The column is that of the first thing wrong: the tab, the mark past the 8th or the
// end of a short row, the line end.
void TextChecker::State::report_row(const Line& l, int row, bool count_wrong, bool bad_end,
                                    bool at_end_of_file)
{
    std::uint64_t column = l.tab_column;
    Fault fault = l.tab_column != 0 ? Fault::tab : Fault::mark_count;
    if (column == 0 && count_wrong)
        column = l.length < marks_per_row ? l.end_column() : l.first_column + marks_per_row;
    if (column == 0) {
        column = l.end_column();
        fault = Fault::line_end;
    }
    const bool trimmed = l.length < marks_per_row &&
                         (l.length == 0 || l.head[l.length - 1] != clear_mark);
    const bool can_fix = l.tab_column == 0 && l.extra_end_bytes == 0 &&
                         (at_end_of_file || end_fixable(l)) && (!count_wrong || trimmed);
    // A trimming editor shortens every row that ends in spaces: after the first such row
    // the rest are counted and told once at the end.
    const bool only_short = l.tab_column == 0 && !bad_end && count_wrong && can_fix;
    if (only_short && trimmed_rows++ > 0) {
        if (trimmed_rows == 2) {
            more_trimmed_line = l.number;
            more_trimmed_column = column;
        }
        return;
    }
    const RowFault fault_facts{bad_end, count_wrong && can_fix, at_end_of_file};
    report(Severity::error, l.number, column,
           row_message(glyph_name(), row, l, fault_facts), can_fix, fault);
}

void TextChecker::State::accept_split(const Line& a, const Line& b)
{
    const int row = glyph.rows() + 1;
    const std::int64_t shift = static_cast<std::int64_t>(a.size() + b.size()) -
                               pixel_line_size;
    report(Severity::error, a.number, a.end_column(),
           split_row_message(glyph_name(), row, a, shift), false, Fault::split_row);
    Line joined = a;
    for (std::uint64_t i = 0; i < b.kept() && joined.length < marks_per_row; ++i)
        joined.head[joined.length++] = b.head[i];
    note_marks(a, row);
    note_marks(b, row);
    glyph.add_row(joined.head, joined.kept());
}

void TextChecker::State::short_glyph(const Line& next_header)
{
    report(Severity::error, next_header.number, next_header.first_column,
           short_glyph_message(glyph_name(), glyph.rows(), next_header.head[0]), false,
           Fault::short_glyph);
    glyph.end();
}

// The bytes after the last glyph: rest, which starts at line_no and column, and the
// empty lines that wait before it.
void TextChecker::State::tail(const unsigned char* rest, std::size_t n, std::uint64_t line_no,
                              std::uint64_t column)
{
    settle();
    std::uint64_t bytes = n;
    if (pending == Pending::empty_lines) {
        pending = Pending::none;
        bytes += empty_bytes;
        line_no = held.number;
        column = held.first_column;
    }
    if (bytes == 0)
        return;
    bool line_ends = true;
    for (std::size_t i = 0; i < n; ++i)
        line_ends = line_ends && (rest[i] == cr || rest[i] == lf);
    const bool ignored = bytes <= static_cast<std::uint64_t>(ignored_trailing_bytes);
    report(ignored ? Severity::warning : Severity::error, line_no, column,
           trailing_bytes_message(glyph.count(), bytes, line_ends, ignored), line_ends,
           Fault::trailing_bytes);
    if (repairing && !line_ends)
        listener.repaired(rest, n);
}

void TextChecker::State::end_of_file()
{
    settle();
    if (pending == Pending::empty_lines)
        tail(nullptr, 0, held.number, held.first_column);
    if (glyph.open()) {
        report(Severity::error, splitter.end_line_number(), splitter.end_column(),
               short_last_glyph_message(glyph_name(), glyph.rows()), false, Fault::short_glyph);
        glyph.end();
    }
    if (trimmed_rows > 1)
        report(Severity::error, more_trimmed_line, more_trimmed_column,
               more_trimmed_rows_message(trimmed_rows - 1), true, Fault::mark_count);
    for (int c = 0; c < 256; ++c) {
        const Seen& s = seen[c];
        if (s.count < 2)
            continue;
        const unsigned char ch = static_cast<unsigned char>(c);
        report(Severity::warning, s.second_line, 1,
               duplicate_character_message(ch, s.second_glyph, s.first_glyph, s.count),
               false, Fault::duplicate_character);
        report(Severity::note, s.first_line, 1, earlier_glyph_message(ch, s.first_glyph),
               false, Fault::earlier_glyph);
    }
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

std::uint64_t TextChecker::errors() const { return state_->errors; }
std::uint64_t TextChecker::warnings() const { return state_->warnings; }
std::uint64_t TextChecker::unfixable_errors() const { return state_->unfixable; }
std::uint64_t TextChecker::fixable() const { return state_->fixable; }

} // namespace fontpack

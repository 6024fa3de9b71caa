// What each line of font.txt is, for the text checker: the first three lines decide the
// file's own line end; then a line is a header or a row by its place in the glyph, and a line
// that looks wrong waits for the next one, so that a line end typed into a row, a missing row
// or a line between two glyphs is told as one fault and not as a cascade.
#include "checker.h"

namespace fontpack {

namespace {

bool looks_like_header(const Line& l) { return l.length == 1; }

// A line end with an LF typed before or after it leaves an empty line behind it; one
// with a byte typed between its CR and its LF leaves a line of that byte and an LF.
// Either is taken as one odd line end of the line before.
bool joins_line_end(const Line* next, Line& joined)
{
    if (next == nullptr)
        return false;
    const bool empty = next->length == 0;
    const bool byte_inside = joined.end() == End::cr && next->length == 1 && next->end() == End::lf;
    if (!empty && !byte_inside)
        return false;
    joined.extra_end_bytes = next->size();
    joined.byte_inside_end = byte_inside ? next->head[0] : -1;
    joined.last = next->last;
    return true;
}

} // namespace

void TextChecker::State::take_line(const Line& l)
{
    if (!line_ends.known) {
        if (line_ends.hold(l))
            return;
        decide_line_ends(&l);
        handle(line_ends.first[0]);
        handle(line_ends.first[1]);
    }
    handle(l);
}

void TextChecker::State::decide_line_ends(const Line* third)
{
    if (!line_ends.decide(third))
        return;
    const Line& first = line_ends.first[0];
    const Place end = first.at(first.length);
    report(Severity::error, end.line, end.column, file_line_ends_message(first), true,
           Fault::file_line_ends);
}

void TextChecker::State::handle(const Line& l)
{
    if (waiting.any() && resolve(&l))
        return;
    if (!glyph.open())
        header_line(l);
    else
        row_line(l);
}

void TextChecker::State::header_line(const Line& l)
{
    if (l.length == 0)
        waiting.start_empty(l);
    else if (l.length == 1 && line_ends.good_end(l))
        open_glyph(l);
    else if (l.length == 1 && l.end() != End::none && !l.last)
        waiting.hold(WaitingLine::Kind::header_end, l);
    else
        waiting.hold(WaitingLine::Kind::header, l);
}

void TextChecker::State::row_line(const Line& l)
{
    if (l.end() != End::none && !line_ends.good_end(l) && !l.last)
        waiting.hold(WaitingLine::Kind::row_end, l);
    else if (l.length == 1 && l.head[0] != set_mark && line_ends.good_end(l))
        waiting.hold(WaitingLine::Kind::lone_character, l);
    else
        accept_row(l);
}

// Settles the waiting line with the next one (none at the end of the file); true when
// the next line was taken in with it.
bool TextChecker::State::resolve(const Line* next)
{
    const WaitingLine::Kind was = waiting.kind;
    waiting.kind = WaitingLine::Kind::none;
    switch (was) {
    case WaitingLine::Kind::header_end: return resolve_header_end(next);
    case WaitingLine::Kind::row_end: return resolve_row_end(next);
    case WaitingLine::Kind::lone_character: resolve_lone_character(next); return false;
    case WaitingLine::Kind::header: resolve_header(next); return false;
    case WaitingLine::Kind::empty_lines: return resolve_empty_lines(next);
    case WaitingLine::Kind::none: break;
    }
    return false;
}

bool TextChecker::State::resolve_header_end(const Line* next)
{
    Line joined = waiting.line;
    if (joins_line_end(next, joined)) {
        open_glyph(joined);
        return true;
    }
    open_glyph(waiting.line);
    return false;
}

bool TextChecker::State::resolve_row_end(const Line* next)
{
    Line joined = waiting.line;
    if (joins_line_end(next, joined)) {
        accept_row(joined);
        return true;
    }
    if (next != nullptr && rejoins_cut_row(*next)) {
        accept_split(waiting.line, *next);
        return true;
    }
    accept_row(waiting.line, next == nullptr);
    return false;
}

// Whether the held row and the next line are one row that a single LF or CR cuts in two
// (a CR CR LF is a line end gone wrong): together they hold 8 marks, or 7 and the line
// end in the middle is read as the 8th.
bool TextChecker::State::rejoins_cut_row(const Line& next) const
{
    const std::uint64_t marks = waiting.line.length + next.length;
    return (waiting.line.end() == End::lf || waiting.line.end() == End::cr) &&
           waiting.line.length < marks_per_row && next.length <= marks_per_row &&
           (marks == marks_per_row || marks == marks_per_row - 1) &&
           (line_ends.good_end(next) || next.last);
}

void TextChecker::State::resolve_lone_character(const Line* next)
{
    if (next != nullptr && !(next->length == 1 && next->head[0] != set_mark)) {
        short_glyph(waiting.line);
        open_glyph(waiting.line);
    } else {
        accept_row(waiting.line);
    }
}

void TextChecker::State::resolve_header(const Line* next)
{
    const Line& stray = waiting.line;
    if (next != nullptr && looks_like_header(*next)) {
        report(Severity::error, stray.number, stray.first_column,
               stray_line_message(stray, glyph.count(),
                                  line_ends.step_distance(stray.offset + stray.size(), 0)),
               false, Fault::stray_line);
        return;
    }
    open_glyph(waiting.line);
}

bool TextChecker::State::resolve_empty_lines(const Line* next)
{
    if (next != nullptr && next->length == 0) {
        waiting.add_empty(*next);
        return true;
    }
    if (next == nullptr) {
        waiting.kind = WaitingLine::Kind::empty_lines; // left to the end of the file
        return false;
    }
    const bool header_next = looks_like_header(*next);
    // Where the file may have been trimmed, a header and the blank rows after it are empty
    // lines alike, and a blank glyph is 13 of them.
    if (!trimming.spaces_kept && header_next && waiting.empty_lines == lines_per_glyph) {
        trimmed_glyph();
        return false;
    }
    if (!trimming.spaces_kept && !header_next && waiting.empty_lines < lines_per_glyph) {
        trimmed_header(waiting.line);
        for (std::uint64_t i = 1; i < waiting.empty_lines; ++i) {
            Line empty_row = waiting.line;
            empty_row.number = waiting.line.number + (waiting.line.lf ? i : 0);
            empty_row.offset = waiting.line.offset + i * waiting.line.size();
            accept_row(empty_row);
        }
        return false;
    }
    if (header_next || waiting.empty_lines > 1) {
        // Without a header next, the last empty line is the next glyph's header.
        const std::uint64_t stray = header_next ? waiting.empty_lines : waiting.empty_lines - 1;
        const std::uint64_t bytes = header_next ? waiting.empty_bytes
                                                : waiting.empty_bytes - waiting.last_empty.size();
        report(Severity::error, waiting.line.number, waiting.line.first_column,
               stray_empty_lines_message(stray, glyph.count(),
                                         line_ends.step_distance(waiting.line.offset + bytes, 0)),
               false, Fault::stray_line);
    }
    if (!header_next)
        open_glyph(waiting.last_empty);
    return false;
}

// Settles every line that waits, except empty lines, which the end of the file makes
// trailing ones.
void TextChecker::State::settle_waiting_lines()
{
    if (!line_ends.known) {
        const int held_lines = line_ends.lines_held;
        decide_line_ends(nullptr);
        for (int i = 0; i < held_lines; ++i)
            handle(line_ends.first[i]);
    }
    if (waiting.any() && waiting.kind != WaitingLine::Kind::empty_lines)
        resolve(nullptr);
}

} // namespace fontpack

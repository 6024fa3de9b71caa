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
    const bool wedged = joined.end() == End::cr && next->length == 1 && next->end() == End::lf;
    if (!empty && !wedged)
        return false;
    joined.extra_end_bytes = next->size();
    joined.wedged = wedged ? next->head[0] : -1;
    joined.last = next->last;
    return true;
}

} // namespace

void TextChecker::State::take_line(const Line& l)
{
    if (!style_known) {
        if (held_first < 2) {
            first[held_first++] = l;
            return;
        }
        decide_style(&l);
        handle(first[0]);
        handle(first[1]);
    }
    handle(l);
}

// The file's own line end is that of its first three lines when they agree, which one
// slip cannot bring about.
void TextChecker::State::decide_style(const Line* third)
{
    style_known = true;
    held_first = 0;
    if (third == nullptr)
        return;
    const End e = first[0].end();
    if (first[1].end() != e || third->end() != e || third->last)
        return;
    if (e != End::lf && e != End::crcrlf && e != End::cr)
        return;
    style = e;
    const Place end = first[0].at(first[0].length);
    report(Severity::error, end.line, end.column, file_line_ends_message(first[0]), true,
           Fault::file_line_ends);
}

void TextChecker::State::handle(const Line& l)
{
    if (pending != Pending::none && resolve(&l))
        return;
    if (!glyph.open())
        header_line(l);
    else
        row_line(l);
}

void TextChecker::State::header_line(const Line& l)
{
    if (l.length == 0) {
        pending = Pending::empty_lines;
        held = l;
        last_empty = l;
        empty_lines = 1;
        empty_bytes = l.size();
    } else if (l.length == 1 && good_end(l)) {
        open_glyph(l);
    } else if (l.length == 1 && l.end() != End::none && !l.last) {
        pending = Pending::header_end;
        held = l;
    } else {
        pending = Pending::header;
        held = l;
    }
}

void TextChecker::State::row_line(const Line& l)
{
    if (l.end() != End::none && !good_end(l) && !l.last) {
        pending = Pending::row_end;
        held = l;
    } else if (l.length == 1 && l.head[0] != set_mark && good_end(l)) {
        pending = Pending::lone_character;
        held = l;
    } else {
        accept_row(l);
    }
}

// Settles the waiting line with the next one (none at the end of the file); true when
// the next line was taken in with it.
bool TextChecker::State::resolve(const Line* next)
{
    const Pending was = pending;
    pending = Pending::none;
    switch (was) {
    case Pending::header_end: return resolve_header_end(next);
    case Pending::row_end: return resolve_row_end(next);
    case Pending::lone_character: resolve_lone_character(next); return false;
    case Pending::header: resolve_header(next); return false;
    case Pending::empty_lines: return resolve_empty_lines(next);
    case Pending::none: break;
    }
    return false;
}

bool TextChecker::State::resolve_header_end(const Line* next)
{
    Line joined = held;
    if (joins_line_end(next, joined)) {
        open_glyph(joined);
        return true;
    }
    open_glyph(held);
    return false;
}

bool TextChecker::State::resolve_row_end(const Line* next)
{
    Line joined = held;
    if (joins_line_end(next, joined)) {
        accept_row(joined);
        return true;
    }
    if (next != nullptr && rejoins_cut_row(*next)) {
        accept_split(held, *next);
        return true;
    }
    accept_row(held, next == nullptr);
    return false;
}

// Whether the held row and the next line are one row that a single LF or CR cuts in two
// (a CR CR LF is a line end gone wrong): together they hold 8 marks, or 7 and the line
// end in the middle is read as the 8th.
bool TextChecker::State::rejoins_cut_row(const Line& next) const
{
    const std::uint64_t marks = held.length + next.length;
    return (held.end() == End::lf || held.end() == End::cr) &&
           held.length < marks_per_row && next.length <= marks_per_row &&
           (marks == marks_per_row || marks == marks_per_row - 1) &&
           (good_end(next) || next.last);
}

void TextChecker::State::resolve_lone_character(const Line* next)
{
    if (next != nullptr && !(next->length == 1 && next->head[0] != set_mark)) {
        short_glyph(held);
        open_glyph(held);
    } else {
        accept_row(held);
    }
}

void TextChecker::State::resolve_header(const Line* next)
{
    if (next != nullptr && looks_like_header(*next)) {
        report(Severity::error, held.number, held.first_column,
               stray_line_message(held, glyph.count(),
                                  step_distance(held.offset + held.size(), 0)),
               false, Fault::stray_line);
        return;
    }
    open_glyph(held);
}

bool TextChecker::State::resolve_empty_lines(const Line* next)
{
    if (next != nullptr && next->length == 0) {
        ++empty_lines;
        empty_bytes += next->size();
        last_empty = *next;
        pending = Pending::empty_lines;
        return true;
    }
    if (next == nullptr) {
        pending = Pending::empty_lines; // left to the end of the file
        return false;
    }
    const bool header_next = looks_like_header(*next);
    // Where the file may have been trimmed, a header and the blank rows after it are empty
    // lines alike, and a blank glyph is 13 of them.
    if (!spaces_kept && header_next && empty_lines == lines_per_glyph) {
        trimmed_glyph();
        return false;
    }
    if (!spaces_kept && !header_next && empty_lines < lines_per_glyph) {
        trimmed_header(held);
        for (std::uint64_t i = 1; i < empty_lines; ++i) {
            Line empty_row = held;
            empty_row.number = held.number + (held.lf ? i : 0);
            empty_row.offset = held.offset + i * held.size();
            accept_row(empty_row);
        }
        return false;
    }
    if (header_next || empty_lines > 1) {
        const std::uint64_t stray = header_next ? empty_lines : empty_lines - 1;
        const std::uint64_t bytes = header_next ? empty_bytes : empty_bytes - last_empty.size();
        report(Severity::error, held.number, held.first_column,
               stray_empty_lines_message(stray, glyph.count(),
                                         step_distance(held.offset + bytes, 0)),
               false, Fault::stray_line);
    }
    if (!header_next)
        open_glyph(last_empty);
    return false;
}

// Settles every line that waits, except empty lines, which the end of the file makes
// trailing ones.
void TextChecker::State::settle()
{
    if (!style_known) {
        const int held_lines = held_first;
        decide_style(nullptr);
        for (int i = 0; i < held_lines; ++i)
            handle(first[i]);
    }
    if (pending != Pending::none && pending != Pending::empty_lines)
        resolve(nullptr);
}

} // namespace fontpack

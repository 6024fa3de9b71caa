// What trimming trailing spaces leaves of a font, for the text checker: rows shortened, the
// header line of the space or the tab glyph emptied, a blank glyph turned into 13 empty
// lines; and whether the file shows it was trimmed at all, which no row that still ends with
// a space allows. --fix pads and gives back only what the file shows beyond doubt.
#include "checker.h"

namespace fontpack {

// A row that still ends with a space: the file's trailing spaces were not trimmed, so what
// was taken for trimming before it was not.
void TextChecker::State::spaces_seen(Place place, int row)
{
    if (trimming.spaces_kept)
        return;
    trimming.spaces_kept = true;
    if (trimming.short_rows == 0 && trimming.empty_headers == 0)
        return;
    report(Severity::error, place.line, place.column,
           spaces_kept_message(glyph_name(), row, trimming.short_rows, trimming.first_short.line,
                               trimming.empty_headers, trimming.first_empty_header.line),
           false, Fault::mark_count, glyph_name(), row);
}

// An empty header line where the file may have been trimmed: its character, a space or a
// tab, went with the trailing spaces. The repair gives it back as a space, which the end of
// the file must show is the only one meant.
void TextChecker::State::trimmed_header(const Line& l)
{
    trimming.empty_header(l.at(0), glyph.count() + 1);
    begin_glyph(clear_mark, false, l.at(0), l.offset);
    note_change(l, space_given_back_change(glyph_name()), l.at(0));
    report(Severity::error, l.number, l.first_column,
           trimmed_header_message(glyph_name(), line_ends.header_step(l)), true, Fault::header,
           glyph_name());
}

// 13 empty lines between two glyphs, where the file may have been trimmed: a blank glyph
// whose header and rows were all trimmed.
void TextChecker::State::trimmed_glyph()
{
    trimming.empty_header(waiting.line.at(0), glyph.count() + 1);
    begin_glyph(clear_mark, false, waiting.line.at(0), waiting.line.offset);
    for (std::uint64_t i = 0; i < lines_per_glyph; ++i) {
        Line trimmed = waiting.line;
        trimmed.number = waiting.line.number + (waiting.line.lf ? i : 0);
        note_change(trimmed,
                    i == 0 ? space_given_back_change(glyph_name())
                           : padded_row_change(glyph_name(), static_cast<int>(i), 0),
                    trimmed.at(0));
    }
    const Line& first = waiting.line;
    report(Severity::error, first.number, first.first_column,
           trimmed_glyph_message(glyph_name(),
                                 line_ends.step_distance(first.offset + waiting.empty_bytes, 0)),
           true, Fault::short_glyph, glyph_name());
    glyph.end();
}

// In a file of LF lines, 13 empty lines start as an LF and its line end, which is how the LF
// glyph's header looks; when 11 empty rows and a next header follow, they were a blank glyph
// trimmed to nothing, which is taken back as one.
bool TextChecker::State::trimmed_glyph_taken_for_lf(const Line& next_header)
{
    if (!header_lf || !rows_empty || trimming.spaces_kept || glyph.rows() != rows_per_glyph - 1)
        return false;
    character_known = false;
    glyph.set_character(clear_mark);
    trimming.empty_header(glyph_place, glyph.count());
    if (repairing)
        listener.changed(Change{glyph_place.line, glyph_place.column,
                                space_given_back_change(glyph_name())});
    report(Severity::error, glyph_place.line, glyph_place.column,
           trimmed_glyph_message(glyph_name(), line_ends.step_distance(next_header.offset, 0)),
           true, Fault::short_glyph, glyph_name());
    const unsigned char blank[marks_per_row] = {clear_mark, clear_mark, clear_mark, clear_mark,
                                                clear_mark, clear_mark, clear_mark, clear_mark};
    ++empty_rows_at_end;
    glyph.add_row(blank, 0);
    return true;
}

// A glyph just read whose header is a CR or an LF and whose rows are empty, where the file may
// have been trimmed, is held: empty lines put in make the same bytes.
void TextChecker::State::note_line_end_glyph()
{
    if (!header_line_end || !rows_empty || trimming.spaces_kept)
        return;
    line_end_glyph = LineEndGlyph{true, glyph_name(), glyph_place,
                                  lines_per_glyph + (glyph.character() == lf ? 1 : 0)};
}

// The first row with marks of a glyph whose header is a CR or an LF, where the file may have
// been trimmed: when the empty rows before it, its header and the empty rows that end the
// glyph before are 13 lines or more, 13 of them may be empty lines put in among the rows of
// one glyph, which --fix must not make a glyph of.
void TextChecker::State::note_row_of_marks()
{
    const bool first = rows_empty;
    rows_empty = false;
    empty_rows_at_end = 0;
    if (!first || !header_line_end || trimming.spaces_kept)
        return;
    const std::uint64_t rows = empty_rows_before + static_cast<std::uint64_t>(glyph.rows());
    if (rows + 1 < lines_per_glyph)
        return;
    report(Severity::error, glyph_place.line, glyph_place.column,
           line_end_among_empty_lines_message(glyph_name(),
                                              rows + (glyph.character() == lf ? 2 : 1)),
           false, Fault::short_glyph, glyph_name());
}

// A glyph of line ends that a next glyph follows: it may be empty lines put in between two
// glyphs, which --fix must not make a glyph of. At the end of the file after_last_glyph() tells it
// with the empty lines after it instead.
void TextChecker::State::report_line_end_glyph()
{
    if (!line_end_glyph.held)
        return;
    line_end_glyph.held = false;
    if (trimming.spaces_kept)
        return;
    report(Severity::error, line_end_glyph.place.line, line_end_glyph.place.column,
           line_end_glyph_message(line_end_glyph.name, line_end_glyph.lines), false,
           Fault::short_glyph, line_end_glyph.name);
}

// At the end of the file: an empty header is given back as a space only where that is
// certain, in a file whose rows were trimmed, with one such header and its tab glyph whole,
// so that the empty one cannot be the tab.
void TextChecker::State::settle_empty_headers()
{
    if (trimming.empty_headers == 0 || trimming.spaces_kept)
        return;
    std::string text;
    if (trimming.short_rows == 0)
        text = untrimmed_empty_header_message(trimming.first_empty_glyph);
    else if (trimming.empty_headers > 1)
        text = ambiguous_empty_headers_message(trimming.empty_headers, trimming.first_empty_glyph);
    else if (!trimming.tab_seen)
        text = no_tab_to_tell_message(trimming.first_empty_glyph);
    else
        return;
    const Place place = trimming.first_empty_header;
    report(Severity::error, place.line, place.column, text, false, Fault::header,
           GlyphName{trimming.first_empty_glyph, false, 0});
}

} // namespace fontpack

/*
 * Turns the checker's findings into the English sentences that a user reads: faults, what fontpack
 * will make of them, and what the repair changed. Small helpers in the unnamed namespace word the
 * parts that recur, such as a line end, a glyph's name or how far out of step the reading is, and
 * the public functions join them into whole messages. Nothing is kept between calls, and counts,
 * steps and places are worded as given, so the caller must have worked them out. Messages carry no
 * place, severity or newline until diagnostic_line() or change_line() puts them round the text.
 */
#include "messages.h"

#include "common/counted.h"
#include "text_check.h"

namespace fontpack {

namespace {

// Names a line end from its count of CRs and whether an LF follows, using the same end_kind() by
// which the checker sorts lines, so that messages and decisions agree.
std::string end_name(std::uint64_t crs, bool has_lf)
{
    switch (end_kind(crs, has_lf)) {
    case End::crlf: return "CR LF";
    case End::lf: return "LF only";
    case End::cr: return "CR only";
    case End::crcrlf: return "CR CR LF";
    case End::none: return "no line end";
    case End::other: break;
    }
    // End::other means 3 or more CRs before an LF, or 2 or more with none, so the plural is right:
    // 3 and an LF give "3 CRs and LF", 2 alone give "2 CRs".
    return std::to_string(crs) + " CRs" + (has_lf ? " and LF" : "");
}

// How the end of a line that does not end in CR LF is wrong.
std::string end_fault(const Line& l)
{
    // Extra end bytes are tested along with the kind of end, since a line that took some into its
    // end needs the wordings further down, whatever its own CRs and LF are.
    if (l.extra_end_bytes == 0 && l.end() == End::none)
        return "has no line end";
    if (l.extra_end_bytes == 0)
        return "ends with " + end_name(l.crs, l.lf) + ", not CR LF";
    // The byte is an int with -1 for none, so a zero byte typed between CR and LF still counts as
    // one. It must be tested before the empty line, because both cases have extra end bytes.
    if (l.byte_inside_end >= 0)
        return "ends with CR, " + quoted_byte(static_cast<unsigned char>(l.byte_inside_end)) +
               ", LF instead of CR LF";
    // The line's own end may be a right CR LF here; the fault is then the empty line taken with
    // it, and the text reads "ends with CR LF and an empty line".
    return "ends with " + end_name(l.crs, l.lf) + " and an empty line";
}

std::string bytes_of(std::uint64_t bytes)
{
    return bytes == 1 ? std::string("one byte") : std::to_string(bytes) + " bytes";
}

// Words how fontpack reads on after a fault. It has no subject, so that header_message() can put
// it after "and"; out_of_step() gives it one.
std::string read_rest(Step step)
{
    // With nothing out of step afterwards, the step before decides the wording: 0 before gives "in
    // step", 2 before gives "in step again", as the fault made up for an earlier one.
    if (step.after == 0)
        return step.before == 0 ? "read the rest of the file in step"
                                : "read the rest of the file in step again";
    return "read the rest of the file " + bytes_of(step.after) + " out of step";
}

std::string out_of_step(Step step) { return "fontpack will " + read_rest(step); }

// Joins n parts as a list in prose: "a", "a and b", "a, b and c". With n of 0 it gives an empty
// string, which leaves a hole in the caller's sentence.
std::string join(const std::string parts[], int n)
{
    std::string text;
    // The test for the first part comes before that for the last, since a single part is both and
    // must get no " and ".
    for (int i = 0; i < n; ++i)
        text += (i == 0 ? "" : i == n - 1 ? " and " : ", ") + parts[i];
    return text;
}

// Gives "glyph 5 'A'", or just "glyph 5" when the header did not show one character to name it by.
std::string name(const GlyphName& glyph)
{
    std::string text = "glyph " + std::to_string(glyph.number);
    if (glyph.character_known)
        text += " " + quoted_byte(glyph.character);
    return text;
}

std::string row_name(const GlyphName& glyph, int row)
{
    return "row " + std::to_string(row) + " of " + name(glyph);
}

// Takes the number of glyphs before the place, not a glyph's number: 0 gives "before glyph 1", 4
// gives "between glyph 4 and glyph 5".
std::string between(std::uint64_t glyphs_before)
{
    return glyphs_before == 0 ? "before glyph 1"
                              : "between glyph " + std::to_string(glyphs_before) +
                                    " and glyph " + std::to_string(glyphs_before + 1);
}

} // namespace

// Shows a byte as a C character literal, so that control bytes, quotes and bytes beyond ASCII
// cannot upset the line of output they are printed in.
std::string quoted_byte(unsigned char c)
{
    switch (c) {
    case '\0': return "'\\x00'";
    case '\t': return "'\\t'";
    case '\n': return "'\\n'";
    case '\r': return "'\\r'";
    case '\'': return "'\\''";
    case '\\': return "'\\\\'";
    default: break;
    }
    // The high and the low half of the byte each pick a hex digit: 0xE9 gives 14 and 9, shown as
    // '\xe9'. 0x7F is a control character too and goes this way, while a space is shown as itself.
    if (c < 0x20 || c >= 0x7F) {
        const char digits[] = "0123456789abcdef";
        return std::string("'\\x") + digits[c >> 4] + digits[c & 15] + "'";
    }
    return std::string("'") + static_cast<char>(c) + "'";
}

const char* severity_name(Severity severity)
{
    switch (severity) {
    case Severity::error: return "error";
    case Severity::warning: return "warning";
    case Severity::note: return "note";
    }
    // Reached only by a value that is none of the enumerators. The switch has no default, so a
    // compiler can warn when a new severity is not handled.
    return "error";
}

// "FILE:LINE:COL: ", or "LINE:COL: " with no file name.
static std::string place(const std::string& file_name, std::uint64_t line, std::uint64_t column)
{
    return (file_name.empty() ? std::string() : file_name + ":") + std::to_string(line) + ":" +
           std::to_string(column) + ": ";
}

Diagnostic whole_file_diagnostic(const std::string& message, Fault fault)
{
    return Diagnostic{Severity::error, 1, 1, message, false, fault, 0, std::nullopt, 0};
}

std::string diagnostic_line(const Diagnostic& d, const std::string& file_name)
{
    // The newline is added here and in change_line(), so a message must not end with its own.
    return place(file_name, d.line, d.column) + severity_name(d.severity) + ": " + d.message +
           "\n";
}

std::string change_line(const Change& c, const std::string& file_name)
{
    return place(file_name, c.line, c.column) + "fixed: " + c.what + "\n";
}

std::string byte_order_mark_message()
{
    return "the file starts with a UTF-8 byte order mark; fontpack will take its first byte "
           "for the character of glyph 1 and read the rest of the file 3 bytes out of step";
}

std::string file_line_ends_message(const Line& first_line)
{
    // "One byte further" at each line holds for the three ends a whole file may have instead: LF
    // and CR are one byte shorter than CR LF, CR CR LF is one longer.
    return "the lines of this file end with " + end_name(first_line.crs, first_line.lf) +
           ", not CR LF; fontpack will read each line one byte further out of step than the "
           "one before and garble every glyph (reported once for the file)";
}

// Needs at least one fault to name, a length other than 1 or a bad end; with neither, the part of
// the sentence before the semicolon has no verb.
std::string header_message(const GlyphName& glyph, const Line& header, bool bad_end, Step step)
{
    // Two places are enough, since a header is either empty or too long, never both, and the other
    // part is its line end.
    std::string parts[2];
    int n = 0;
    if (header.length == 0)
        parts[n++] = "has no character";
    else if (header.length > 1)
        parts[n++] = "has " + std::to_string(header.length) + " characters, " +
                     quoted_byte(header.head[0]) + " first";
    if (bad_end)
        parts[n++] = end_fault(header);
    std::string text = "the header line of " + name(glyph) + " " + join(parts, n) +
                       "; fontpack will ";
    // What fontpack takes for the character is told only where it reads this line.
    if (step.before == 0 && header.length == 0)
        text += "take the " + std::string(header.crs > 0 ? "CR" : "LF") +
                " for its character and ";
    else if (step.before == 0 && header.length > 1)
        text += "take " + quoted_byte(header.head[0]) + " for its character and ";
    // When fontpack comes to this line already out of step, the character it takes is not a byte
    // of this header's start, so the text goes straight to how it reads on.
    return text + read_rest(step);
}

// Up to three faults of one row go into one message, in the order tab, count of marks, line end.
// The ending is chosen by the first of the tests below that holds, so their order matters.
std::string row_message(const GlyphName& glyph, int row, const Line& line, const RowFault& fault)
{
    std::string parts[3];
    int n = 0;
    if (line.tab_column != 0)
        parts[n++] = "has a tab in column " + std::to_string(line.tab_column);
    const bool count_wrong = line.length != marks_per_row;
    if (count_wrong)
        parts[n++] = line.length == 0 ? std::string("is empty")
                                      : "has " + counted(line.length, "mark");
    if (fault.bad_end)
        parts[n++] = end_fault(line);
    std::string text = row_name(glyph, row) + " " + join(parts, n);
    if (fault.maybe_trimmed)
        text += " (trailing spaces trimmed?)";
    // A nonzero step on either side is told, so that a row that brings the reading back in step
    // says so too. At the end of the file the step is passed over, as no later line is left to
    // suffer from it.
    if (!fault.at_end_of_file && (fault.step.before != 0 || fault.step.after != 0))
        return text + "; " + out_of_step(fault.step);
    if (line.tab_column != 0 && !count_wrong)
        return text + "; fontpack reads the tab as one clear pixel, which an editor shows wider";
    // A row can be wrong and still keep the step: 9 marks and a lone LF are 10 bytes, as many as 8
    // marks and CR LF.
    return text + "; fontpack will read this row out of shape but the rest of the file in step";
}

std::string more_trimmed_rows_message(std::uint64_t more, bool trimmed)
{
    return std::to_string(more) + " more row" + (more == 1 ? " is" : "s are") +
           " short in the same way from here on" +
           (trimmed ? " (trailing spaces trimmed?)" : "") +
           "; fontpack will read the file further out of step at each";
}

std::string missing_line_end_message(const GlyphName& glyph, int row, const Line& line)
{
    // The two wordings part on whether the last line has any end at all: a file that stops after a
    // lone CR is said to end with "CR only", not to lack its line end.
    return (line.end() == End::none
                ? "the file ends without the CR LF of " + row_name(glyph, row)
                : "the file ends with " + end_name(line.crs, line.lf) + " after " +
                      row_name(glyph, row) + ", not CR LF") +
           "; fontpack reads the glyph the same";
}

std::string split_row_message(const GlyphName& glyph, int row, const Line& first_part, Step step)
{
    // Both steps are 0 when the cut takes the place of one mark: 3 marks, an LF, 4 marks and CR LF
    // are the 10 bytes of a whole row, with the LF read as the fourth pixel.
    return row_name(glyph, row) + " is cut in two by a line end (" +
           end_name(first_part.crs, first_part.lf) + ") after " +
           counted(first_part.length, "mark") + "; " +
           (step.before == 0 && step.after == 0
                ? std::string("fontpack will read the line end as a clear pixel and the rest "
                              "of the file in step")
                : out_of_step(step));
}

std::string other_mark_message(const GlyphName& glyph, int row, unsigned char mark,
                               std::uint64_t column)
{
    const std::string shown = quoted_byte(mark);
    return row_name(glyph, row) + " has " + shown + " in column " + std::to_string(column) +
           ": " + shown + " is a clear pixel; only capital 'X' sets one";
}

std::string more_other_marks_message(unsigned char mark, std::uint64_t more,
                                     std::uint64_t glyphs)
{
    return quoted_byte(mark) + " comes " + std::to_string(more) +
           (more == 1 ? " more time" : " more times") + " from here on, in " +
           counted(glyphs, "glyph") + ": each is a clear pixel too";
}

std::string short_glyph_message(const GlyphName& glyph, int rows, unsigned char next_character,
                                std::uint64_t after)
{
    // The message stands on the line where the next glyph starts, hence the number plus 1. The
    // step before is given as 0, so a step after of 0 reads "in step" without "again".
    return name(glyph) + " has only " + std::to_string(rows) + " of its " +
           std::to_string(rows_per_glyph) + " rows: glyph " + std::to_string(glyph.number + 1) +
           " " + quoted_byte(next_character) + " starts on this line; " +
           out_of_step(Step{0, after});
}

std::string short_last_glyph_message(const GlyphName& glyph, int rows, bool in_step)
{
    return name(glyph) + " has only " + std::to_string(rows) + " of its " +
           std::to_string(rows_per_glyph) + " rows: the file ends; " +
           (in_step ? "fontpack will read the missing rows as clear"
                    : "fontpack reads it out of step");
}

std::string stray_line_message(const Line& line, std::uint64_t glyphs_before,
                               std::uint64_t after)
{
    return "line " + std::to_string(line.number) + " stands " + between(glyphs_before) +
           " and belongs to neither; " + out_of_step(Step{0, after});
}

std::string stray_empty_lines_message(std::uint64_t lines, std::uint64_t glyphs_before,
                                      std::uint64_t after)
{
    return (lines == 1 ? std::string("an empty line stands ")
                       : std::to_string(lines) + " empty lines stand ") +
           between(glyphs_before) + "; " + out_of_step(Step{0, after});
}

// The start tells a file with no glyph from one with bytes left over after the last. `behind` is
// how far out of step fontpack is on reaching these bytes; `ignored` matters only when that is 0.
std::string trailing_bytes_message(std::uint64_t glyphs, std::uint64_t bytes, bool line_ends,
                                   bool ignored, std::uint64_t behind)
{
    std::string text = glyphs == 0 ? "the file holds " + counted(bytes, "byte") + " and no glyph"
                                   : "the file ends with " + counted(bytes, "byte") +
                                         " after the last glyph";
    if (line_ends)
        text += " (empty lines)";
    // What fontpack makes of them is told only where it reads them in step.
    if (behind != 0)
        return text + "; fontpack is " + bytes_of(behind) + " out of step there";
    // Bytes that are not ignored become one more glyph: after 40 glyphs the text speaks of glyph
    // 41.
    return text + (ignored ? "; fontpack ignores them"
                           : "; fontpack will make glyph " + std::to_string(glyphs + 1) +
                                 " of them");
}

std::string trimmed_header_message(const GlyphName& glyph, Step step)
{
    return "the header line of " + name(glyph) +
           " is empty (its character, a space or a tab, trimmed with the trailing spaces?); "
           "fontpack will " +
           read_rest(step);
}

std::string trimmed_glyph_message(const GlyphName& glyph, std::uint64_t after)
{
    // The count is the header line and its 12 rows, 13 in all, each trimmed to nothing.
    return std::to_string(lines_per_glyph) + " empty lines stand where " + name(glyph) +
           " belongs: a blank glyph trimmed to nothing (its character, a space or a tab, "
           "trimmed with the trailing spaces?); " +
           out_of_step(Step{0, after});
}

std::string trailing_glyph_message(std::uint64_t lines)
{
    return "the file ends with " + std::to_string(lines) +
           " empty lines in a file whose trailing spaces were trimmed: they may be a glyph "
           "trimmed to nothing, which --fix cannot tell";
}

std::string line_end_glyph_message(const GlyphName& glyph, std::uint64_t lines)
{
    return name(glyph) + " is " + std::to_string(lines) +
           " empty lines in a file whose trailing spaces were trimmed: a blank glyph whose "
           "character is a line end, or empty lines put in, which --fix cannot tell";
}

// Unlike line_end_glyph_message(), this is for a header that lies among empty rows on both sides,
// so the empty lines may equally belong to a single glyph; the two readings are told because
// neither can be ruled out.
std::string line_end_among_empty_lines_message(const GlyphName& glyph, std::uint64_t lines)
{
    return "the header of " + name(glyph) + " is one of " + std::to_string(lines) +
           " empty lines, with the empty rows around it, in a file whose trailing spaces were "
           "trimmed: a glyph whose character is a line end, or empty lines put in among the "
           "rows of one glyph, which --fix cannot tell";
}

std::string lf_or_empty_line_message(const GlyphName& glyph)
{
    return "the header line of " + name(glyph) +
           " ends with CR LF in a file of LF lines: the LF glyph's header with a wrong "
           "line end, or an empty line put in before the CR glyph's, which --fix cannot tell";
}

std::string spaces_kept_message(const GlyphName& glyph, int row, std::uint64_t short_rows,
                                std::uint64_t first_short_line, std::uint64_t empty_headers,
                                std::uint64_t first_empty_line)
{
    // At least one of the two counts must be above 0, or the sentence has nothing to name as lost.
    // The line number that goes with a count of 0 is not used.
    std::string what[2];
    int n = 0;
    if (short_rows > 0)
        what[n++] = short_rows == 1
                        ? "the short row on line " + std::to_string(first_short_line)
                        : "the " + std::to_string(short_rows) + " short rows from line " +
                              std::to_string(first_short_line) + " on";
    if (empty_headers > 0)
        what[n++] = empty_headers == 1
                        ? "the empty header line on line " + std::to_string(first_empty_line)
                        : "the " + std::to_string(empty_headers) +
                              " empty header lines from line " +
                              std::to_string(first_empty_line) + " on";
    return row_name(glyph, row) +
           " ends with a space, so this file's trailing spaces were not trimmed: --fix "
           "cannot tell what " +
           join(what, n) + " lost";
}

std::string untrimmed_empty_header_message(std::uint64_t glyph)
{
    return "the header line of glyph " + std::to_string(glyph) +
           " is empty, and no row of this file was shortened by trimming: --fix cannot tell "
           "its character";
}

// The text is plural whatever the count, so it suits two headers or more; no_tab_to_tell_message()
// is worded for a single one.
std::string ambiguous_empty_headers_message(std::uint64_t headers, std::uint64_t first_glyph)
{
    return std::to_string(headers) + " header lines were trimmed empty, the first that of "
           "glyph " + std::to_string(first_glyph) +
           ": a tab cannot be told from a space, so --fix cannot give them their characters "
           "back";
}

std::string no_tab_to_tell_message(std::uint64_t glyph)
{
    return "the header line of glyph " + std::to_string(glyph) +
           " was trimmed empty, and the file has no tab glyph to tell it from: a tab cannot "
           "be told from a space, so --fix cannot give it its character back";
}

std::string padded_row_change(const GlyphName& glyph, int row, std::uint64_t marks)
{
    // The subtraction is unsigned, so `marks` must not be above 8: 5 marks give 3 spaces, but 9
    // would wrap round to a huge number.
    const std::uint64_t spaces = marks_per_row - marks;
    return "padded " + row_name(glyph, row) + " with " + counted(spaces, "space");
}

std::string space_given_back_change(const GlyphName& glyph)
{
    return "gave " + name(glyph) + " its space back";
}

std::string line_end_change(const Line& line)
{
    // A line cut off by the end of the file had nothing to replace, so its CR LF is "added"; any
    // other end is named as it was before the repair.
    if (line.end() == End::none)
        return "added the CR LF at its end";
    return "made its line end CR LF (it was " + end_name(line.crs, line.lf) + ")";
}

std::string byte_order_mark_change() { return "removed the byte order mark"; }

std::string empty_line_removed_change() { return "took away the empty line after the last glyph"; }

// `glyphs` counts all that share the character, the first and this one included.
std::string duplicate_character_message(unsigned char character, std::uint64_t glyph,
                                        std::uint64_t first_glyph, std::uint64_t glyphs)
{
    std::string text = "glyph " + std::to_string(glyph) + " " + quoted_byte(character) +
                       " has the same character as glyph " + std::to_string(first_glyph);
    // With 2 the sentence has already named both, so the total is told only from 3 on.
    if (glyphs > 2)
        text += " (" + std::to_string(glyphs) + " glyphs have it)";
    return text + "; fontpack will write " + std::to_string(glyphs) + " glyphs of code " +
           std::to_string(code_from_character(character));
}

// "It" is the character that duplicate_character_message() speaks of, so this text makes sense
// only next to that one.
std::string earlier_glyph_message(unsigned char character, std::uint64_t first_glyph)
{
    return "glyph " + std::to_string(first_glyph) + " " + quoted_byte(character) +
           " is the first with it";
}

} // namespace fontpack

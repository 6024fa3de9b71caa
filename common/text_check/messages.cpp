#include "messages.h"

#include "text_check.h"

namespace fontpack {

namespace {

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
    return std::to_string(crs) + " CRs" + (has_lf ? " and LF" : "");
}

// How the end of a line that does not end in CR LF is wrong.
std::string end_fault(const Line& l)
{
    if (l.extra_end_bytes == 0)
        return "ends with " + end_name(l.crs, l.lf) + ", not CR LF";
    if (l.wedged >= 0)
        return "ends with CR, " + quoted_byte(static_cast<unsigned char>(l.wedged)) +
               ", LF instead of CR LF";
    return "ends with " + end_name(l.crs, l.lf) + " and an empty line";
}

std::string read_rest(std::int64_t shift)
{
    const std::uint64_t bytes = static_cast<std::uint64_t>(shift < 0 ? -shift : shift);
    if (bytes == 0)
        return "read the rest of the file in step";
    return "read the rest of the file " +
           (bytes == 1 ? std::string("one byte") : std::to_string(bytes) + " bytes") +
           " out of step";
}

std::string out_of_step(std::int64_t shift) { return "fontpack will " + read_rest(shift); }

std::string join(const std::string parts[], int n)
{
    std::string text;
    for (int i = 0; i < n; ++i)
        text += (i == 0 ? "" : i == n - 1 ? " and " : ", ") + parts[i];
    return text;
}

std::string counted(std::uint64_t n, const char* what)
{
    return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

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

std::string between(std::uint64_t glyphs_before)
{
    return glyphs_before == 0 ? "before glyph 1"
                              : "between glyph " + std::to_string(glyphs_before) +
                                    " and glyph " + std::to_string(glyphs_before + 1);
}

} // namespace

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
    return "error";
}

std::string diagnostic_line(const Diagnostic& d, const std::string& file_name)
{
    return (file_name.empty() ? std::string() : file_name + ":") + std::to_string(d.line) + ":" +
           std::to_string(d.column) + ": " + severity_name(d.severity) + ": " + d.message + "\n";
}

std::string byte_order_mark_message()
{
    return "the file starts with a UTF-8 byte order mark; fontpack will take its first byte "
           "for the character of glyph 1 and read the rest of the file 3 bytes out of step";
}

std::string file_line_ends_message(const Line& first_line)
{
    return "the lines of this file end with " + end_name(first_line.crs, first_line.lf) +
           ", not CR LF; fontpack will read every line " +
           (first_line.end() == End::crcrlf ? "one byte late" : "one byte early") +
           " and garble every glyph after the first (reported once for the file)";
}

std::string header_message(const GlyphName& glyph, const Line& header, bool bad_end)
{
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
    if (header.length == 0)
        text += "take the " + std::string(header.crs > 0 ? "CR" : "LF") +
                " for its character and ";
    else if (header.length > 1)
        text += "take " + quoted_byte(header.head[0]) + " for its character and ";
    return text + read_rest(static_cast<std::int64_t>(header.size()) -
                            static_cast<std::int64_t>(header_line_size));
}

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
    const std::int64_t shift = static_cast<std::int64_t>(line.size()) - pixel_line_size;
    if (!fault.at_end_of_file && shift != 0)
        return text + "; " + out_of_step(shift);
    if (line.tab_column != 0 && !count_wrong)
        return text + "; fontpack reads the tab as one clear pixel, which an editor shows wider";
    return text + "; fontpack will read this row out of shape but the rest of the file in step";
}

std::string more_trimmed_rows_message(std::uint64_t more)
{
    return std::to_string(more) + " more row" + (more == 1 ? " is" : "s are") +
           " short in the same way from here on (trailing spaces trimmed?); fontpack will "
           "read the file further out of step at each";
}

std::string missing_line_end_message(const GlyphName& glyph, int row)
{
    return "the file ends without the CR LF of " + row_name(glyph, row) +
           "; fontpack reads the glyph the same";
}

std::string split_row_message(const GlyphName& glyph, int row, const Line& first_part,
                              std::int64_t shift)
{
    return row_name(glyph, row) + " is cut in two by a line end (" +
           end_name(first_part.crs, first_part.lf) + ") after " +
           counted(first_part.length, "mark") + "; " +
           (shift == 0 ? std::string("fontpack will read the line end as a clear pixel and "
                                     "the rest of the file in step")
                       : out_of_step(shift));
}

std::string other_mark_message(const GlyphName& glyph, int row, unsigned char mark,
                               std::uint64_t column)
{
    const std::string shown = quoted_byte(mark);
    return row_name(glyph, row) + " has " + shown + " in column " + std::to_string(column) +
           ": " + shown + " is a clear pixel; only capital 'X' sets one (reported once)";
}

std::string short_glyph_message(const GlyphName& glyph, int rows, unsigned char next_character)
{
    return name(glyph) + " has only " + std::to_string(rows) + " of its " +
           std::to_string(rows_per_glyph) + " rows: glyph " + std::to_string(glyph.number + 1) +
           " " + quoted_byte(next_character) + " starts on this line; " +
           out_of_step((rows_per_glyph - rows) * pixel_line_size);
}

std::string short_last_glyph_message(const GlyphName& glyph, int rows)
{
    return name(glyph) + " has only " + std::to_string(rows) + " of its " +
           std::to_string(rows_per_glyph) +
           " rows: the file ends; fontpack will read the missing rows as clear";
}

std::string stray_line_message(const Line& line, std::uint64_t glyphs_before)
{
    return "line " + std::to_string(line.number) + " stands " + between(glyphs_before) +
           " and belongs to neither; " + out_of_step(static_cast<std::int64_t>(line.size()));
}

std::string stray_empty_lines_message(std::uint64_t lines, std::uint64_t glyphs_before,
                                      std::int64_t bytes)
{
    return (lines == 1 ? std::string("an empty line stands ")
                       : std::to_string(lines) + " empty lines stand ") +
           between(glyphs_before) + "; " + out_of_step(bytes);
}

std::string trailing_bytes_message(std::uint64_t glyphs, std::uint64_t bytes, bool line_ends,
                                   bool ignored)
{
    std::string text = glyphs == 0 ? "the file holds " + counted(bytes, "byte") + " and no glyph"
                                   : "the file ends with " + counted(bytes, "byte") +
                                         " after the last glyph";
    if (line_ends)
        text += " (empty lines)";
    return text + (ignored ? "; fontpack ignores them"
                           : "; fontpack will make glyph " + std::to_string(glyphs + 1) +
                                 " of them");
}

std::string duplicate_character_message(unsigned char character, std::uint64_t glyph,
                                        std::uint64_t first_glyph, std::uint64_t glyphs)
{
    std::string text = "glyph " + std::to_string(glyph) + " " + quoted_byte(character) +
                       " has the same character as glyph " + std::to_string(first_glyph);
    if (glyphs > 2)
        text += " (" + std::to_string(glyphs) + " glyphs have it)";
    return text + "; fontpack will write " + std::to_string(glyphs) + " glyphs of code " +
           std::to_string(code_from_character(character));
}

std::string earlier_glyph_message(unsigned char character, std::uint64_t first_glyph)
{
    return "glyph " + std::to_string(first_glyph) + " " + quoted_byte(character) +
           " is the first with it";
}

} // namespace fontpack

// The text checker: splits font.txt into lines (a line ends at LF, at a run of CRs followed
// by LF, or at a run of CRs alone), reads a glyph as a header line and 12 pixel lines, and
// reports what it finds in plain words with the line and column. A line that looks wrong
// waits for the next one, so that a line end typed into a row, a missing row or a line
// between two glyphs is told as one fault and not as a cascade. The header character is
// taken by position, as fontpack takes it, so a CR or LF there is a character and not a line
// end. Chunks are read in place, and only the few bytes of lookahead that one leaves for the
// next are kept; nothing grows with the file.
#include "text_check.h"

#include <cstring>
#include <string>

#include "glyph_codec.h"

namespace fontpack {

namespace {

constexpr unsigned char cr = '\r';
constexpr unsigned char lf = '\n';
// The few bytes of lookahead that one chunk leaves for the next; the rest is read in place.
constexpr std::size_t window_size = 128;
constexpr std::size_t window_top_up = 64;
// Enough to tell the bytes after the last glyph (up to 4) from a glyph, and to see whether
// a CR or LF at the start of a header line is followed by the line end.
constexpr std::size_t header_lookahead = ignored_trailing_bytes + 1;

enum class End { crlf, lf, cr, crcrlf, other, none };

End end_kind(std::uint64_t crs, bool has_lf)
{
    if (has_lf)
        return crs == 0 ? End::lf : crs == 1 ? End::crlf : crs == 2 ? End::crcrlf : End::other;
    return crs == 0 ? End::none : crs == 1 ? End::cr : End::other;
}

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

std::string shown(unsigned char c)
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

// One physical line, as the splitter found it; its content is not kept.
struct Line {
    std::uint64_t number = 0;
    std::uint64_t first_column = 1;
    std::uint64_t length = 0;
    unsigned char head[marks_per_row] = {};
    std::uint64_t tab_column = 0;
    // The first few marks other than 'X' and space not reported yet, by their columns.
    static constexpr int odd_kept = 4;
    int odd_marks = 0;
    std::uint64_t odd_column[odd_kept] = {};
    unsigned char odd_byte[odd_kept] = {};
    std::uint64_t crs = 0;
    bool lf = false;
    bool last = false; // ended by the end of the file
    // An empty line right after it, or a byte and LF, taken as part of its line end.
    std::uint64_t extra_end_bytes = 0;
    int wedged = -1;

    End end() const { return end_kind(crs, lf); }
    std::uint64_t end_column() const { return first_column + length; }
    std::uint64_t size() const { return length + crs + (lf ? 1 : 0) + extra_end_bytes; }
    std::uint64_t kept() const { return length < marks_per_row ? length : marks_per_row; }
};

struct Seen {
    std::uint64_t count = 0;
    std::uint64_t first_glyph = 0;
    std::uint64_t first_line = 0;
    std::uint64_t second_glyph = 0;
    std::uint64_t second_line = 0;
};

} // namespace

struct TextChecker::State {
    TextCheckListener& listener;
    const bool repairing;
    std::uint64_t errors = 0;
    std::uint64_t warnings = 0;
    std::uint64_t unfixable = 0;
    std::uint64_t fixable = 0;

    unsigned char window[window_size];
    const unsigned char* data = window;
    std::size_t begin = 0;
    std::size_t end = 0;
    bool started = false;
    bool finished = false;

    // The splitter.
    enum class Scan { line_start, content, line_end } scan = Scan::line_start;
    Line line;
    std::uint64_t line_number = 1;
    std::uint64_t line_one_column = 1;

    // The file's own line end, decided from its first two lines.
    End style = End::crlf;
    bool style_known = false;
    int held_first = 0;
    Line first[2];

    // The glyph being read.
    std::uint64_t glyph = 0;
    bool in_glyph = false;
    int rows = 0;
    unsigned char character = 0;
    bool character_known = false;
    GlyphRecord record{};
    unsigned char block[block_size];

    // A line that waits for the next one to be understood.
    enum class Pending { none, row_end, header_end, lone_character, header, empty_lines } pending =
        Pending::none;
    Line held;
    std::uint64_t empty_lines = 0;
    std::uint64_t empty_bytes = 0;
    Line last_empty;

    Seen seen[256];
    bool mark_reported[256] = {};
    std::uint64_t trimmed_rows = 0;
    std::uint64_t more_trimmed_line = 0;
    std::uint64_t more_trimmed_column = 0;

    State(TextCheckListener& l, bool r) : listener(l), repairing(r) {}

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

    std::string glyph_name(std::uint64_t number) const
    {
        std::string name = "glyph " + std::to_string(number);
        if (number == glyph && character_known)
            name += " " + shown(character);
        return name;
    }

    std::string row_name(int row) const
    {
        return "row " + std::to_string(row) + " of " + glyph_name(glyph);
    }

    bool good_end(const Line& l) const
    {
        const End e = l.end();
        return e == End::crlf || (e == style && !l.last);
    }

    static bool end_fixable(const Line& l)
    {
        const End e = l.end();
        return e == End::crlf || e == End::lf || e == End::crcrlf || e == End::cr;
    }

    // --- Glyphs -------------------------------------------------------------------------

    void begin_glyph(unsigned char c, bool known, std::uint64_t header_line)
    {
        ++glyph;
        in_glyph = true;
        rows = 0;
        character = c;
        character_known = known;
        record = GlyphRecord{};
        record.code = code_from_character(c);
        if (known) {
            Seen& s = seen[c];
            if (++s.count == 1) {
                s.first_glyph = glyph;
                s.first_line = header_line;
            } else if (s.count == 2) {
                s.second_glyph = glyph;
                s.second_line = header_line;
            }
        }
        if (repairing) {
            block[0] = c;
            std::memcpy(block + 1, line_end, line_end_size);
        }
    }

    void end_glyph()
    {
        in_glyph = false;
        listener.glyph(record);
        if (repairing) {
            for (int row = rows; row < rows_per_glyph; ++row)
                put_row(row, nullptr, 0);
            listener.repaired(block, block_size);
        }
    }

    void put_row(int row, const unsigned char* marks, std::size_t n)
    {
        unsigned char* out = block + header_line_size + row * pixel_line_size;
        std::memset(out, clear_mark, marks_per_row);
        if (n > 0)
            std::memcpy(out, marks, n);
        std::memcpy(out + marks_per_row, line_end, line_end_size);
    }

    void fast_header(unsigned char c, std::uint64_t header_line)
    {
        begin_glyph(c, true, header_line);
    }

    // Takes the next row of the glyph: marks holds 8 bytes, of which the first n are kept.
    void store_row(const unsigned char* marks, std::size_t n)
    {
        record.rows[rows] = pack_row(marks);
        if (repairing)
            put_row(rows, marks, n);
        if (++rows == rows_per_glyph)
            end_glyph();
    }

    void fast_row(const unsigned char* marks) { store_row(marks, marks_per_row); }

    void open_glyph(const Line& l)
    {
        const bool one = l.length == 1;
        // fontpack takes the byte where the character belongs, whatever it is.
        const unsigned char c = l.length > 0 ? l.head[0] : l.crs > 0 ? cr : lf;
        const bool bad_end = !good_end(l) || l.extra_end_bytes > 0;
        // A header line that is wrong in any way has no say in the repeated characters.
        begin_glyph(c, one && !bad_end, l.number);
        character_known = one;
        std::string parts[2];
        int n = 0;
        std::uint64_t column = l.first_column;
        if (l.length == 0)
            parts[n++] = "has no character";
        else if (!one)
            parts[n++] = "has " + std::to_string(l.length) + " characters, " + shown(c) +
                         " first";
        if (l.length > 1)
            column = l.first_column + 1;
        if (bad_end) {
            if (n == 0)
                column = l.end_column();
            parts[n++] = end_fault(l);
        }
        if (n == 0)
            return;
        const std::int64_t shift =
            static_cast<std::int64_t>(l.size()) - static_cast<std::int64_t>(header_line_size);
        std::string text = "the header line of " + glyph_name(glyph) + " " + join(parts, n) +
                           "; fontpack will ";
        if (l.length == 0)
            text += "take the " + std::string(l.crs > 0 ? "CR" : "LF") +
                    " for its character and ";
        else if (!one)
            text += "take " + shown(c) + " for its character and ";
        text += read_rest(shift);
        const bool can_fix = one && l.extra_end_bytes == 0 && end_fixable(l);
        report(Severity::error, l.number, column, text,
               can_fix, one ? Fault::line_end : Fault::header);
    }

    void note_marks(const Line& l, int row)
    {
        for (int i = 0; i < l.odd_marks; ++i) {
            const unsigned char b = l.odd_byte[i];
            if (mark_reported[b])
                continue;
            mark_reported[b] = true;
            const std::string mark = shown(b);
            report(Severity::warning, l.number, l.odd_column[i],
                   row_name(row) + " has " + mark + " in column " +
                       std::to_string(l.odd_column[i]) + ": " + mark +
                       " is a clear pixel; only capital 'X' sets one (reported once)",
                   false, Fault::other_mark);
        }
    }

    void accept_row(const Line& l)
    {
        const int row = rows + 1;
        std::string parts[3];
        int n = 0;
        std::uint64_t column = 0;
        Fault fault = Fault::mark_count;
        if (l.tab_column != 0) {
            parts[n++] = "has a tab in column " + std::to_string(l.tab_column);
            column = l.tab_column;
            fault = Fault::tab;
        }
        const bool at_end_of_file = l.last && (l.end() == End::none || l.end() == End::cr);
        // A row that the end of the file cuts is told by the message about the glyph.
        const bool cut = at_end_of_file && row < rows_per_glyph;
        const bool count_wrong = l.length != marks_per_row;
        if (count_wrong) {
            parts[n++] = l.length == 0 ? std::string("is empty")
                                       : "has " + std::to_string(l.length) + " mark" +
                                             (l.length == 1 ? "" : "s");
            if (column == 0)
                column = l.length < marks_per_row ? l.end_column()
                                                  : l.first_column + marks_per_row;
        }
        const bool bad_end = (!good_end(l) && !at_end_of_file) || l.extra_end_bytes > 0;
        if (bad_end) {
            parts[n++] = end_fault(l);
            if (column == 0) {
                column = l.end_column();
                fault = Fault::line_end;
            }
        }
        if (cut)
            n = 0;
        if (n > 0) {
            const std::int64_t shift = static_cast<std::int64_t>(l.size()) - pixel_line_size;
            std::string consequence;
            if (at_end_of_file || shift == 0)
                consequence = l.tab_column != 0 && !count_wrong
                                  ? "fontpack reads the tab as one clear pixel, which an "
                                    "editor shows wider"
                                  : "fontpack will read this row out of shape but the rest "
                                    "of the file in step";
            else
                consequence = out_of_step(shift);
            const bool trimmed = l.length < marks_per_row &&
                                 (l.length == 0 || l.head[l.length - 1] != clear_mark);
            const bool can_fix = l.tab_column == 0 && l.extra_end_bytes == 0 &&
                                 (at_end_of_file || end_fixable(l)) &&
                                 (!count_wrong || trimmed);
            // A trimming editor shortens every row that ends in spaces: after the first
            // such row the rest are counted and told once at the end.
            const bool only_short = n == 1 && count_wrong && can_fix;
            if (only_short && trimmed_rows++ > 0) {
                if (trimmed_rows == 2) {
                    more_trimmed_line = l.number;
                    more_trimmed_column = column;
                }
            } else {
                std::string text = row_name(row) + " " + join(parts, n);
                if (count_wrong && can_fix)
                    text += " (trailing spaces trimmed?)";
                text += "; " + consequence;
                report(Severity::error, l.number, column, text, can_fix, fault);
            }
        } else if (at_end_of_file && row == rows_per_glyph) {
            report(Severity::warning, l.number, l.end_column(),
                   "the file ends without the CR LF of " + row_name(row) +
                       "; fontpack reads the glyph the same",
                   true, Fault::missing_line_end);
        }
        note_marks(l, row);
        store_row(l.head, l.kept());
    }

    void accept_split(const Line& a, const Line& b)
    {
        const int row = rows + 1;
        const std::int64_t shift = static_cast<std::int64_t>(a.size() + b.size()) -
                                   pixel_line_size;
        report(Severity::error, a.number, a.end_column(),
               row_name(row) + " is cut in two by a line end (" + end_name(a.crs, a.lf) +
                   ") after " + std::to_string(a.length) + " mark" +
                   (a.length == 1 ? "" : "s") + "; " +
                   (shift == 0 ? std::string("fontpack will read the line end as a clear "
                                             "pixel and the rest of the file in step")
                               : out_of_step(shift)),
               false, Fault::split_row);
        Line joined = a;
        for (std::uint64_t i = 0; i < b.kept() && joined.length < marks_per_row; ++i)
            joined.head[joined.length++] = b.head[i];
        note_marks(a, row);
        note_marks(b, row);
        store_row(joined.head, joined.kept());
    }

    void short_glyph(const Line& next_header)
    {
        const std::int64_t missing = (rows_per_glyph - rows) * pixel_line_size;
        report(Severity::error, next_header.number, next_header.first_column,
               glyph_name(glyph) + " has only " + std::to_string(rows) +
                   " of its " + std::to_string(rows_per_glyph) + " rows: glyph " +
                   std::to_string(glyph + 1) + " " + shown(next_header.head[0]) +
                   " starts on this line; " + out_of_step(missing),
               false, Fault::short_glyph);
        end_glyph();
    }

    std::string between() const
    {
        return glyph == 0 ? "before glyph 1"
                          : "between glyph " + std::to_string(glyph) + " and glyph " +
                                std::to_string(glyph + 1);
    }

    // --- Lines --------------------------------------------------------------------------

    void take_line(const Line& l)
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
    void decide_style(const Line* third)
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
        report(Severity::error, first[0].number, first[0].end_column(),
               "the lines of this file end with " + end_name(first[0].crs, first[0].lf) +
                   ", not CR LF; fontpack will read every line " +
                   (e == End::crcrlf ? "one byte late" : "one byte early") +
                   " and garble every glyph after the first (reported once for the file)",
               true, Fault::file_line_ends);
    }

    bool at_header_position() const
    {
        if (held_first > 0)
            return first[held_first - 1].length == 0 &&
                   (held_first == 1 || first[0].length == 0);
        switch (pending) {
        case Pending::row_end:
        case Pending::lone_character: return rows + 1 == rows_per_glyph;
        case Pending::header:
        case Pending::header_end: return false;
        case Pending::empty_lines: return true;
        case Pending::none: break;
        }
        return !in_glyph;
    }

    void handle(const Line& l)
    {
        if (pending != Pending::none && resolve(&l))
            return;
        if (!in_glyph)
            header_line(l);
        else
            row_line(l);
    }

    void header_line(const Line& l)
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

    void row_line(const Line& l)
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

    static bool looks_like_header(const Line& l) { return l.length == 1; }

    // A line end with an LF typed before or after it leaves an empty line behind it; one
    // with a byte typed between its CR and its LF leaves a line of that byte and an LF.
    // Either is taken as one odd line end of the line before.
    static bool joins_line_end(const Line* next, Line& joined)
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

    // How the end of a line that does not end in CR LF is wrong, in words.
    static std::string end_fault(const Line& l)
    {
        if (l.extra_end_bytes == 0)
            return "ends with " + end_name(l.crs, l.lf) + ", not CR LF";
        if (l.wedged >= 0)
            return "ends with CR, " + shown(static_cast<unsigned char>(l.wedged)) +
                   ", LF instead of CR LF";
        return "ends with " + end_name(l.crs, l.lf) + " and an empty line";
    }

    // Settles the waiting line with the next one (none at the end of the file); true when
    // the next line was taken in with it.
    bool resolve(const Line* next)
    {
        const Pending was = pending;
        pending = Pending::none;
        Line joined = held;
        switch (was) {
        case Pending::header_end:
            if (joins_line_end(next, joined)) {
                open_glyph(joined);
                return true;
            }
            open_glyph(held);
            return false;
        case Pending::row_end:
            if (joins_line_end(next, joined)) {
                accept_row(joined);
                return true;
            }
            // Only a single LF or CR cuts a row: a CR CR LF is a line end gone wrong.
            if (next != nullptr && (held.end() == End::lf || held.end() == End::cr) &&
                held.length < marks_per_row &&
                next->length <= marks_per_row &&
                (held.length + next->length == marks_per_row ||
                 held.length + next->length == marks_per_row - 1) &&
                (good_end(*next) || next->last)) {
                accept_split(held, *next);
                return true;
            }
            accept_row(held);
            return false;
        case Pending::lone_character:
            if (next != nullptr && !(next->length == 1 && next->head[0] != set_mark)) {
                short_glyph(held);
                open_glyph(held);
            } else {
                accept_row(held);
            }
            return false;
        case Pending::header:
            if (next != nullptr && looks_like_header(*next)) {
                report(Severity::error, held.number, held.first_column,
                       "line " + std::to_string(held.number) + " stands " + between() +
                           " and belongs to neither; " +
                           out_of_step(static_cast<std::int64_t>(held.size())),
                       false, Fault::stray_line);
                return false;
            }
            open_glyph(held);
            return false;
        case Pending::empty_lines: {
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
            if (header_next || empty_lines > 1) {
                const std::uint64_t stray = header_next ? empty_lines : empty_lines - 1;
                const std::uint64_t bytes =
                    header_next ? empty_bytes : empty_bytes - last_empty.size();
                report(Severity::error, held.number, held.first_column,
                       (stray == 1 ? std::string("an empty line stands ")
                                   : std::to_string(stray) + " empty lines stand ") +
                           between() + "; " + out_of_step(static_cast<std::int64_t>(bytes)),
                       false, Fault::stray_line);
            }
            if (!header_next)
                open_glyph(last_empty);
            return false;
        }
        case Pending::none: break;
        }
        return false;
    }

    // --- The end of the file ------------------------------------------------------------

    // Settles every line that waits, except empty lines, which the end of the file makes
    // trailing ones.
    void settle()
    {
        if (!style_known) {
            const int held = held_first;
            decide_style(nullptr);
            for (int i = 0; i < held; ++i)
                handle(first[i]);
        }
        if (pending != Pending::none && pending != Pending::empty_lines)
            resolve(nullptr);
    }

    void tail(const unsigned char* rest, std::size_t n)
    {
        settle();
        std::uint64_t bytes = n;
        std::uint64_t line_no = line_number;
        std::uint64_t column = line_start_column();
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
        std::string text = glyph == 0 ? "the file holds " + std::to_string(bytes) +
                                            " byte" + (bytes == 1 ? "" : "s") + " and no glyph"
                                      : "the file ends with " + std::to_string(bytes) +
                                            " byte" + (bytes == 1 ? "" : "s") +
                                            " after the last glyph";
        if (line_ends)
            text += " (empty lines)";
        text += ignored ? "; fontpack ignores them"
                        : "; fontpack will make glyph " + std::to_string(glyph + 1) +
                              " of them";
        report(ignored ? Severity::warning : Severity::error, line_no, column, text,
               line_ends, Fault::trailing_bytes);
        if (repairing && !line_ends)
            listener.repaired(rest, n);
    }

    void end_of_file()
    {
        settle();
        if (pending == Pending::empty_lines)
            tail(nullptr, 0);
        if (in_glyph) {
            // When the file ends inside a line, at the end of that line.
            const bool cut = line.last;
            report(Severity::error, cut ? line.number : line_number,
                   cut ? line.end_column() + line.crs : scan_column(),
                   glyph_name(glyph) + " has only " + std::to_string(rows) +
                       " of its " + std::to_string(rows_per_glyph) +
                       " rows: the file ends; fontpack will read the missing rows as clear",
                   false, Fault::short_glyph);
            end_glyph();
        }
        if (trimmed_rows > 1) {
            const std::uint64_t more = trimmed_rows - 1;
            report(Severity::error, more_trimmed_line, more_trimmed_column,
                   std::to_string(more) + " more row" + (more == 1 ? " is" : "s are") +
                       " short in the same way from here on (trailing spaces trimmed?); "
                       "fontpack will read the file further out of step at each",
                   true, Fault::mark_count);
        }
        for (int c = 0; c < 256; ++c) {
            const Seen& s = seen[c];
            if (s.count < 2)
                continue;
            const unsigned char ch = static_cast<unsigned char>(c);
            std::string text = "glyph " + std::to_string(s.second_glyph) + " " + shown(ch) +
                               " has the same character as glyph " +
                               std::to_string(s.first_glyph);
            if (s.count > 2)
                text += " (" + std::to_string(s.count) + " glyphs have it)";
            text += "; fontpack will write " + std::to_string(s.count) + " glyphs of code " +
                    std::to_string(code_from_character(ch));
            report(Severity::warning, s.second_line, 1, text, false,
                   Fault::duplicate_character);
            report(Severity::note, s.first_line, 1,
                   "glyph " + std::to_string(s.first_glyph) + " " + shown(ch) +
                       " is the first with it",
                   false, Fault::earlier_glyph);
        }
    }

    // The column of the first byte of the next line: line 1 starts after a byte order mark.
    std::uint64_t line_start_column() const { return line_number == 1 ? line_one_column : 1; }

    std::uint64_t scan_column() const
    {
        if (scan == Scan::line_start)
            return line_start_column();
        return line.first_column + line.length + line.crs;
    }

    // --- The splitter -------------------------------------------------------------------

    void start_line()
    {
        line = Line{};
        line.number = line_number;
        line.first_column = line_start_column();
        scan = Scan::content;
    }

    void end_line(bool last)
    {
        line.last = last;
        scan = Scan::line_start;
        ++line_number;
        take_line(line);
    }

    void content_byte(unsigned char b, bool character_position)
    {
        if (line.length < static_cast<std::uint64_t>(marks_per_row))
            line.head[line.length] = b;
        ++line.length;
        if (character_position)
            return;
        if (b == '\t') {
            if (line.tab_column == 0)
                line.tab_column = line.first_column + line.length - 1;
        } else if (b != set_mark && b != clear_mark && line.odd_marks < Line::odd_kept &&
                   !mark_reported[b]) {
            for (int i = 0; i < line.odd_marks; ++i)
                if (line.odd_byte[i] == b)
                    return;
            line.odd_column[line.odd_marks] = line.first_column + line.length - 1;
            line.odd_byte[line.odd_marks++] = b;
        }
    }

    // Whether the CR or LF at p is a header's character: the style's line end follows it.
    bool character_by_position(const unsigned char* p, std::size_t avail) const
    {
        auto follows = [&](const char* seq, std::size_t n) {
            return avail >= 1 + n && std::memcmp(p + 1, seq, n) == 0;
        };
        switch (style) {
        case End::lf: return follows("\n", 1) || follows("\r\n", 2);
        case End::crcrlf: return follows("\r\r\n", 3) || follows("\r\n", 2);
        default: return follows("\r\n", 2);
        }
    }

    // Whole rows and headers in the writers' form, as long as they come: the common case,
    // with no line waiting and nothing to report.
    void run_fast()
    {
        const unsigned char* p = data + begin;
        const unsigned char* const stop = data + end;
        for (;;) {
            if (in_glyph) {
                if (stop - p < pixel_line_size || p[marks_per_row] != cr ||
                    p[marks_per_row + 1] != lf)
                    break;
                const std::uint64_t word = load_marks(p);
                if ((bytes_equal_to(word, set_mark) | bytes_equal_to(word, clear_mark)) !=
                    0x8080808080808080ull)
                    break;
                fast_row(p);
                ++line_number;
                p += pixel_line_size;
            } else {
                if (style != End::crlf || stop - p < static_cast<std::ptrdiff_t>(header_lookahead) ||
                    p[1] != cr || p[2] != lf)
                    break;
                fast_header(p[0], line_number++);
                p += header_line_size;
            }
        }
        begin = static_cast<std::size_t>(p - data);
    }

    void process()
    {
        const unsigned char* w = data;
        while (true) {
            if (scan == Scan::line_start && style_known && pending == Pending::none)
                run_fast();
            std::size_t avail = end - begin;
            if (scan == Scan::line_start) {
                if (!started) {
                    if (avail < header_lookahead && !finished)
                        return;
                    started = true;
                    if (avail >= 3 && w[begin] == 0xEF && w[begin + 1] == 0xBB &&
                        w[begin + 2] == 0xBF && avail > 3) {
                        report(Severity::error, 1, 1,
                               "the file starts with a UTF-8 byte order mark; fontpack will "
                               "take its first byte for the character of glyph 1 and read "
                               "the rest of the file 3 bytes out of step",
                               true, Fault::byte_order_mark);
                        begin += 3;
                        avail -= 3;
                        line_one_column = 4;
                    }
                }
                const unsigned char* p = w + begin;
                if (at_header_position()) {
                    if (avail < header_lookahead && !finished)
                        return;
                    if (avail < header_lookahead) {
                        tail(p, avail);
                        begin = end;
                        return;
                    }
                    start_line();
                    if ((p[0] != cr && p[0] != lf) || character_by_position(p, avail)) {
                        content_byte(p[0], true);
                        ++begin;
                    }
                } else {
                    if (avail == 0) {
                        return;
                    }
                    start_line();
                }
            }
            if (!scan_bytes())
                return;
        }
    }

    // The last row of a glyph whose LF was lost or turned into a CR, and a next glyph whose
    // character is CR, make a run of CRs and an LF: the row's line end, then the character
    // and its CR LF.
    void cr_header_behind_lost_lf()
    {
        line.crs -= 2;
        end_line(false);
        start_line();
        content_byte(cr, true);
        line.crs = 1;
        line.lf = true;
        end_line(false);
    }

    // Scans the line in progress as far as the window goes; false when it needs more bytes.
    bool scan_bytes()
    {
        while (begin < end) {
            const unsigned char b = data[begin];
            if (scan == Scan::content) {
                ++begin;
                if (b == cr) {
                    scan = Scan::line_end;
                    line.crs = 1;
                } else if (b == lf) {
                    line.lf = true;
                    end_line(false);
                    return true;
                } else {
                    content_byte(b, false);
                }
            } else {
                if (b == cr) {
                    ++begin;
                    ++line.crs;
                } else if (b == lf) {
                    ++begin;
                    if (line.crs >= 3 && in_glyph && pending == Pending::none &&
                        rows == rows_per_glyph - 1) {
                        cr_header_behind_lost_lf();
                        return true;
                    }
                    line.lf = true;
                    end_line(false);
                    return true;
                } else {
                    end_line(false);
                    return true;
                }
            }
        }
        if (!finished)
            return false;
        if (scan != Scan::line_start)
            end_line(true);
        return scan == Scan::line_start && begin < end;
    }
};

std::string quoted_byte(unsigned char byte) { return shown(byte); }

const char* severity_name(Severity severity)
{
    switch (severity) {
    case Severity::error: return "error";
    case Severity::warning: return "warning";
    case Severity::note: return "note";
    }
    return "error";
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
        if (s.begin == s.end) {
            // Nothing held back: the chunk is read in place, and what it leaves is kept.
            s.data = bytes;
            s.begin = 0;
            s.end = n;
            s.process();
            const std::size_t left = s.end - s.begin;
            std::memcpy(s.window, bytes + s.begin, left);
            s.data = s.window;
            s.begin = 0;
            s.end = left;
            return;
        }
        // The bytes held back get a few more, enough to decide on them; the rest of the
        // chunk is then read in place from where the window stopped.
        if (s.begin > 0) {
            std::memmove(s.window, s.window + s.begin, s.end - s.begin);
            s.end -= s.begin;
            s.begin = 0;
        }
        std::size_t take = window_size - s.end;
        take = take < window_top_up ? take : window_top_up;
        take = take < n ? take : n;
        std::memcpy(s.window + s.end, bytes, take);
        s.end += take;
        s.data = s.window;
        s.process();
        const std::size_t left = s.end - s.begin;
        if (left > take) {
            bytes += take;
            n -= take;
            continue;
        }
        s.begin = s.end = 0;
        bytes += take - left;
        n -= take - left;
    }
}

void TextChecker::finish()
{
    State& s = *state_;
    if (s.finished)
        return;
    s.finished = true;
    s.data = s.window;
    s.process();
    s.end_of_file();
}

std::uint64_t TextChecker::errors() const { return state_->errors; }
std::uint64_t TextChecker::warnings() const { return state_->warnings; }
std::uint64_t TextChecker::unfixable_errors() const { return state_->unfixable; }
std::uint64_t TextChecker::fixable() const { return state_->fixable; }

} // namespace fontpack

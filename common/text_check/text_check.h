// The checker of the text form, shared by fontcheck and fontconv. It reads font.txt by its
// lines, so that after a broken line it finds its footing at the next one, and reports every
// fault with its line and column (both from 1, in bytes, as editors count them: a line ends
// at an LF). Fed in chunks of any size, it keeps a fixed amount of state whatever the file's
// length. While a file has no error, the glyphs it passes on are exactly the records that
// fontpack writes from it.
//
// Inside: line_splitter cuts the chunks into lines, waiting_lines and text_check read glyphs
// from the lines, trimming tells what trimmed trailing spaces left, glyph_assembly puts each
// glyph together, messages words every fault.
#ifndef TEXT_CHECK_H
#define TEXT_CHECK_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "common/glyph_format.h"

namespace fontpack {

// A note points at a place that a warning or an error before it refers to; it is counted
// as neither.
enum class Severity { warning, error, note };

const char* severity_name(Severity severity);

// A byte as the messages show it, in single quotes: 'A', ' ', '\r', '\x00', '\xff'.
std::string quoted_byte(unsigned char byte);

// What a diagnostic is about, for programs and tests that act on the kind rather than on
// the words.
enum class Fault {
    byte_order_mark,      // the file starts with EF BB BF
    file_line_ends,       // every line ends the same wrong way: LF only, CR CR LF, CR only
    line_end,             // one line ends other than CR LF
    mark_count,           // a pixel line has fewer or more than 8 marks
    split_row,            // a line end inside a pixel line cuts it in two
    tab,                  // a tab among the marks
    header,               // a header line that is not one character
    short_glyph,          // a glyph with fewer than 12 pixel lines
    stray_line,           // a line between two glyphs
    trailing_bytes,       // bytes after the last glyph
    missing_line_end,     // the last line has no CR LF
    other_mark,           // a mark other than 'X' and space
    duplicate_character,  // two glyphs with the same character
    earlier_glyph,        // the note at the first of them
    not_font_text,        // fontcheck's: the file is plainly something else (gzip, C source)
};

struct Diagnostic {
    Severity severity;
    std::uint64_t line;
    std::uint64_t column;
    // Plain words, without the file name or the severity: fontcheck and fontconv add those.
    std::string message;
    // Whether fontcheck --fix can repair it without guessing.
    bool fixable;
    Fault fault;
    // The glyph where the fault lies, numbered from 1 in the file's order, as the message
    // names it (a fault counted to the end, as more marks or more short rows, is told where
    // its second stands, and has that glyph); 0 where it lies in no one glyph (the file's
    // line ends, a line between two glyphs, the bytes after the last).
    std::uint64_t glyph = 0;
    // The code that fontpack writes for that glyph, when its header line holds one character.
    std::optional<std::uint8_t> code;
    // The pixel line of that glyph, from 1: the faulty one, or the first that a glyph cut
    // short lacks; 0 for its header line or the glyph as a whole.
    int row = 0;
};

// A diagnostic of the file as a whole, at its start (no glyph, no row): fontcheck's and
// fontedit's one error for a file that is plainly no font text.
Diagnostic whole_file_diagnostic(const std::string& message, Fault fault);

// The diagnostic as one line of standard error, in the form that editors and build tools
// jump from: "FILE:LINE:COL: severity: message" and a line feed. With no file name, the line
// starts at LINE.
std::string diagnostic_line(const Diagnostic& diagnostic, const std::string& file_name = "");

// With Repair::on: a line of the file that the repaired text holds otherwise, at the place
// where they first differ, and what was done to it ("padded row 3 of glyph 2 'B' with 2
// spaces").
struct Change {
    std::uint64_t line;
    std::uint64_t column;
    std::string what;
};

// The change as one line of standard error, as diagnostic_line gives a diagnostic:
// "FILE:LINE:COL: fixed: what" and a line feed.
std::string change_line(const Change& change, const std::string& file_name = "");

class TextCheckListener {
public:
    virtual ~TextCheckListener() = default;
    virtual void diagnostic(const Diagnostic& diagnostic) = 0;
    // Every record that fontpack would write, in the file's order.
    virtual void glyph(const GlyphRecord&) {}
    // With Repair::on: the file in the writers' form, in pieces, with the fixable faults
    // mended and every mark kept. It means something only while every error is fixable.
    virtual void repaired(const unsigned char*, std::size_t) {}
    virtual void changed(const Change&) {}
};

enum class Repair { off, on };

class TextChecker {
public:
    explicit TextChecker(TextCheckListener& listener, Repair repair = Repair::off);
    ~TextChecker();
    TextChecker(const TextChecker&) = delete;
    TextChecker& operator=(const TextChecker&) = delete;

    void feed(const unsigned char* bytes, std::size_t n);
    // After the last byte: reports what only the end of the file shows.
    void finish();
    std::uint64_t errors() const;
    std::uint64_t warnings() const;
    // Errors that --fix cannot repair.
    std::uint64_t unfixable_errors() const;
    // Warnings and errors that --fix repairs.
    std::uint64_t fixable() const;

    struct State;

private:
    std::unique_ptr<State> state_;
};

} // namespace fontpack

#endif

// What the checker's tests share: what the checker says about a text, fed in chunks, and
// the edits with which the cases damage a font.
#ifndef TESTS_SUPPORT_FONTCHECK_REFERENCE_H
#define TESTS_SUPPORT_FONTCHECK_REFERENCE_H

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "common/glyph_format.h"
#include "in_process.h"
#include "common/text_check/text_check.h"

using namespace fontpack;

// The writers' form: what fontunpack gives back from fontpack's data of it.
inline bool in_writers_form(const std::string& text)
{
    return fontunpack_in_process(fontpack_in_process(text)) == text;
}

// Edits of a text of whole blocks, for the cases to damage a font with.

// Where row R of glyph G (both from 1) starts.
inline std::size_t row_at(int glyph, int row)
{
    return static_cast<std::size_t>((glyph - 1) * 123 + 3 + (row - 1) * 10);
}

// The text with `erase` bytes at `at` replaced by `insert`.
inline std::string with(const std::string& text, std::size_t at, std::size_t erase,
                        const std::string& insert)
{
    std::string changed = text;
    changed.replace(at, erase, insert);
    return changed;
}

// The text with every CR LF replaced by `end`.
inline std::string each_line_end(const std::string& text, const std::string& end)
{
    std::string changed;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "\r\n") == 0) {
            changed += end;
            ++i;
        } else {
            changed += text[i];
        }
    }
    return changed;
}

enum class Trim { spaces, spaces_and_tabs };

// The text with the trailing spaces (and tabs, as some editors take them too) of every line
// ended by CR LF taken off.
inline std::string trimmed(const std::string& text, Trim trim = Trim::spaces)
{
    std::string changed;
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "\r\n") == 0) {
            while (!line.empty() &&
                   (line.back() == ' ' || (trim == Trim::spaces_and_tabs && line.back() == '\t')))
                line.pop_back();
            changed += line + "\r\n";
            line.clear();
            ++i;
        } else {
            line += text[i];
        }
    }
    return changed + line;
}

// Everything the checker says about a text, and the records it passes on.
struct CheckResult : TextCheckListener {
    std::vector<Diagnostic> diagnostics;
    std::string records;
    std::uint64_t errors = 0;

    void diagnostic(const Diagnostic& d) override { diagnostics.push_back(d); }
    void glyph(const GlyphRecord& r) override
    {
        records.append(reinterpret_cast<const char*>(&r), sizeof r);
    }
};

// Feeds the text in chunks of the given size (0: all at once).
inline CheckResult check_text(const std::string& text, std::size_t chunk = 0)
{
    CheckResult result;
    TextChecker checker(result);
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t step = chunk == 0 ? text.size() + 1 : chunk;
    for (std::size_t at = 0; at < text.size(); at += step)
        checker.feed(bytes + at, text.size() - at < step ? text.size() - at : step);
    checker.finish();
    result.errors = checker.errors();
    return result;
}

// As fontcheck prints them, for a file of that name.
inline std::string rendered(const CheckResult& result, const std::string& file_name = "")
{
    std::string lines;
    for (const Diagnostic& d : result.diagnostics)
        lines += diagnostic_line(d, file_name);
    return lines;
}

// What a diagnostic is about, for programs that act on it without reading its words
// (fontedit leads to its glyph): the fault, its place, the glyph by its number in the file and
// the code fontpack writes for it (none when its header line is not one character), the row.
inline std::string facts_of(const CheckResult& result)
{
    static const char* const faults[] = {
        "byte_order_mark", "file_line_ends", "line_end", "mark_count", "split_row", "tab",
        "header", "short_glyph", "stray_line", "trailing_bytes", "missing_line_end",
        "other_mark", "duplicate_character", "earlier_glyph", "not_font_text"};
    std::ostringstream out;
    for (const Diagnostic& d : result.diagnostics) {
        out << d.line << ":" << d.column << " " << faults[static_cast<int>(d.fault)] << " glyph "
            << d.glyph;
        if (d.code)
            out << " code " << int{*d.code};
        out << " row " << d.row << "\n";
    }
    return out.str();
}

#endif

#include "file_kind.h"

#include <cstring>

namespace {

struct Signature {
    const char* bytes;
    std::size_t size;
    const char* what;
    const char* form; // fontconv's name for it
};

// Each the way its files start.
const Signature signatures[] = {
    {"\x89PNG\r\n\x1a\n", 8, "a PNG image", "png"},
    {"\x01" "fcp", 4, "a PCF font", "pcf"},
    {"STARTFONT", 9, "a BDF font", "bdf"},
    {"\x36\x04", 2, "a PSF font", "psf"},
    {"\x72\xb5\x4a\x86", 4, "a PSF font", "psf"},
};

bool starts_with(const unsigned char* start, std::size_t n, const char* bytes, std::size_t size)
{
    return n >= size && std::memcmp(start, bytes, size) == 0;
}

bool is_letter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The length of the line at `at`, its line end and the CRs before it aside, and where the next
// starts. A line ends at an LF, or at a CR alone, as CR-only files end them.
std::size_t line_length(const unsigned char* start, std::size_t n, std::size_t& at)
{
    const std::size_t begin = at;
    std::size_t end = at;
    while (at < n) {
        const unsigned char c = start[at++];
        if (c == '\n')
            break;
        if (c == '\r' && at < n && start[at] != '\r' && start[at] != '\n')
            break;
        if (c != '\r')
            end = at;
    }
    return end - begin;
}

// A glyph's lines: a header of one character, pixel lines of 8 marks at most (fewer where an
// editor trimmed them). A file whose first line is no header may still be a font text with a
// slip in it; it is taken for something else only when the lines after it are no pixel lines
// either, or when it has no line end at all.
std::string other_text(const unsigned char* start, std::size_t n)
{
    std::size_t at = 0;
    if (starts_with(start, n, "\xEF\xBB\xBF", 3))
        at = 3;
    const std::size_t first = line_length(start, n, at);
    if (first < 2)
        return "";
    const std::string header = "its first line, " + std::to_string(first) +
                               " bytes, is no glyph's header (one character)";
    if (at == n && first > 8)
        return header + " and has no line end";
    for (int line = 2; line <= 13 && at < n; ++line) {
        const std::size_t length = line_length(start, n, at);
        if (length > 8)
            return header + ", and line " + std::to_string(line) + ", " +
                   std::to_string(length) + " bytes, is no pixel line (8 marks)";
    }
    return "";
}

} // namespace

std::string not_a_font_text(const unsigned char* start, std::size_t n, const std::string& name)
{
    const std::string convert = "fontconv converts it: fontconv --from=";
    for (const Signature& signature : signatures)
        if (starts_with(start, n, signature.bytes, signature.size))
            return std::string("this is ") + signature.what + ", not a font text; " + convert +
                   signature.form + " " + name + " OUTPUT.txt";
    if (starts_with(start, n, "\x1f\x8b", 2))
        return "this is gzip-compressed data, not a font text; fontconv reads a gzipped PCF, "
               "BDF or PSF font: fontconv --from=pcf.gz " + name +
               " OUTPUT.txt (or --from=bdf.gz, --from=psf.gz)";
    if (starts_with(start, n, "/*", 2) || starts_with(start, n, "//", 2) ||
        (n >= 2 && start[0] == '#' && is_letter(start[1])))
        return "this is C source, not a font text; fontconv writes C headers of a font and no "
               "program reads them: convert the font.txt or font.dat that it was made from";
    const std::string why = other_text(start, n);
    if (!why.empty())
        return "this does not seem to be a font text: " + why +
               "; fontconv converts the other forms of a font (fontconv --help lists them)";
    return "";
}

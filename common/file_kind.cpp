#include "file_kind.h"

#include <cstring>

namespace fontpack {

namespace {

// A kind of file that its first bytes give away, and what to run on it instead.
struct FileKind {
    const char* name;
    // The bytes its files start with; a letter must follow them where `letter_follows`.
    const char* signature;
    std::size_t size;
    bool letter_follows;
    // What to do with such a file; FILE stands for its name.
    const char* run;
};

const FileKind kinds[] = {
    {"a PNG image", "\x89PNG\r\n\x1a\n", 8, false,
     "fontconv converts it: fontconv --from=png FILE OUTPUT.txt"},
    {"a PCF font", "\x01" "fcp", 4, false,
     "fontconv converts it: fontconv --from=pcf FILE OUTPUT.txt"},
    {"a BDF font", "STARTFONT", 9, false,
     "fontconv converts it: fontconv --from=bdf FILE OUTPUT.txt"},
    {"a PSF font", "\x36\x04", 2, false,
     "fontconv converts it: fontconv --from=psf FILE OUTPUT.txt"},
    {"a PSF font", "\x72\xb5\x4a\x86", 4, false,
     "fontconv converts it: fontconv --from=psf FILE OUTPUT.txt"},
    {"gzip-compressed data", "\x1f\x8b", 2, false,
     "fontconv reads a gzipped PCF, BDF or PSF font: fontconv --from=pcf.gz FILE OUTPUT.txt "
     "(or --from=bdf.gz, --from=psf.gz)"},
    {"C source", "/*", 2, false,
     "fontconv writes C headers of a font and no program reads them: convert the font.txt or "
     "font.dat that it was made from"},
    {"C source", "//", 2, false,
     "fontconv writes C headers of a font and no program reads them: convert the font.txt or "
     "font.dat that it was made from"},
    {"C source", "#", 1, true,
     "fontconv writes C headers of a font and no program reads them: convert the font.txt or "
     "font.dat that it was made from"},
};

bool is_letter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool starts_as(const unsigned char* start, std::size_t n, const FileKind& kind)
{
    const std::size_t needed = kind.size + (kind.letter_follows ? 1 : 0);
    return n >= needed && std::memcmp(start, kind.signature, kind.size) == 0 &&
           (!kind.letter_follows || is_letter(start[kind.size]));
}

std::string with_name(const char* run, const std::string& name)
{
    std::string text = run;
    const std::size_t at = text.find("FILE");
    if (at != std::string::npos)
        text.replace(at, 4, name);
    return text;
}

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
    if (n >= 3 && std::memcmp(start, "\xEF\xBB\xBF", 3) == 0)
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
    if (n > file_kind_window)
        n = file_kind_window;
    for (const FileKind& kind : kinds)
        if (starts_as(start, n, kind))
            return std::string("this is ") + kind.name + ", not a font text; " +
                   with_name(kind.run, name);
    const std::string why = other_text(start, n);
    if (!why.empty())
        return "this does not seem to be a font text: " + why +
               "; fontconv converts the other forms of a font (fontconv --help lists them)";
    return "";
}

} // namespace fontpack

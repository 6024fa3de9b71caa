#include "file_kind.h"

#include <cstring>

#include "file_signatures.h"

namespace fontpack {

namespace {

// A kind of file that its first bytes give away, and what to run on it instead.
struct FileKind {
    const char* name;
    Signature signature;
    bool letter_follows; // a letter must follow the signature
    const char* from;    // the --from that fontconv reads it with, or null
    const char* advice;  // where fontconv reads it not as it is: what to do, FILE its name
};

const char* const c_header_advice =
    "fontconv writes C headers of a font and no program reads them: convert the font.txt or "
    "font.dat that it was made from";

const FileKind kinds[] = {
    {"a PNG image", png_signature, false, "png", nullptr},
    {"a PCF font", pcf_signature, false, "pcf", nullptr},
    {"a BDF font", bdf_signature, false, "bdf", nullptr},
    {"a PSF font", psf1_signature, false, "psf", nullptr},
    {"a PSF font", psf2_signature, false, "psf", nullptr},
    {"gzip-compressed data", gzip_signature, false, nullptr,
     "fontconv reads a gzipped PCF, BDF or PSF font: fontconv --from=pcf.gz FILE OUTPUT.txt "
     "(or --from=bdf.gz, --from=psf.gz)"},
    {"C source", {"/*", 2}, false, nullptr, c_header_advice},
    {"C source", {"//", 2}, false, nullptr, c_header_advice},
    {"C source", {"#", 1}, true, nullptr, c_header_advice},
};

bool is_letter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool starts_as(const unsigned char* start, std::size_t n, const FileKind& kind)
{
    const std::size_t size = kind.signature.size;
    return has_signature(start, n, kind.signature) &&
           (!kind.letter_follows || (n > size && is_letter(start[size])));
}

std::string advice(const FileKind& kind, const std::string& name)
{
    if (kind.from)
        return "fontconv converts it: fontconv --from=" + std::string(kind.from) + " " + name +
               " OUTPUT.txt";
    std::string text = kind.advice;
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
                   advice(kind, name);
    const std::string why = other_text(start, n);
    if (!why.empty())
        return "this does not seem to be a font text: " + why +
               "; fontconv converts the other forms of a font (fontconv --help lists them)";
    return "";
}

} // namespace fontpack

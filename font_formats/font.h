// The font as fontconv holds it between a reader and a writer: the glyphs in the order of the
// file they came from, codes as they are (repeats and gaps included), rows top to bottom, bit 7
// the leftmost pixel. Every format is one reader and one writer, registered in formats.cpp.
#ifndef FONT_H
#define FONT_H

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "glyph_format.h"
#include "support/charset.h"
#include "text_check.h"

namespace fontpack {

// A glyph is a record of font.dat: the code, then the rows.
using Glyph = GlyphRecord;

struct Font {
    std::vector<Glyph> glyphs;
    Charset charset;  // what the character of each code's byte is
    // What the input says of the font, or --family and --copyright; empty where nothing does.
    std::string family, foundry, weight, copyright;
    std::optional<std::uint8_t> default_code;  // the glyph drawn for a character it lacks
};

// A bad input, or a font that a format cannot hold. The message says what is wrong, in plain
// words; the caller adds the program's and the file's name. It may span several lines.
class FontError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file's whole content, and the name it was given on the command line ("-" for standard
// input or output).
struct Input {
    std::string name;
    std::vector<unsigned char> bytes;
};

// What a reader has to say about an input that it reads all the same, or before it refuses
// it: the library prints nothing, the program decides where it goes.
class Diagnostics {
public:
    virtual ~Diagnostics() = default;
    // One of the text checker's diagnostics, at its line and column in the input, with the
    // glyph and the row it is about.
    virtual void diagnostic(const Diagnostic& diagnostic) = 0;
    // What the reader did that the user did not see coming: what it dropped, how it drew.
    virtual void note(const std::string& text) = 0;
};

// For callers that want the font alone (the fuzzers).
class IgnoredDiagnostics : public Diagnostics {
public:
    void diagnostic(const Diagnostic&) override {}
    void note(const std::string&) override {}
};

} // namespace fontpack

#endif

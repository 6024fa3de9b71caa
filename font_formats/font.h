// The font as fontconv holds it between a reader and a writer: the glyphs in the order of the
// file they came from, codes as they are (repeats and gaps included), rows top to bottom, bit 7
// the leftmost pixel. Every format is one reader and one writer, registered in formats.cpp.
#ifndef FONT_FORMATS_FONT_H
#define FONT_FORMATS_FONT_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "common/glyph_format.h"
#include "font_formats/support/charset.h"
#include "common/text_check/text_check.h"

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

// Every reader and writer reports a bad input, or a font that a format cannot hold, the same
// way: a reader gives no font, a writer false, having written nothing, with the reason in the
// `why` it is given. The reason says what is wrong, in plain words; the caller adds the
// program's and the file's name. It may span several lines. No exception of the library's
// own leaves a reader or a writer; std::bad_alloc does, and whatever a GlyphSink or an Output
// of the caller's throws.

// A file as a reader takes it, by the name it was given on the command line ("-" for standard
// input or output). A format whose files have no largest length (Format::largest_input 0:
// font.txt, font.dat) may be given the open stream instead of the bytes, and reads it a chunk
// at a time from where it stands, so that the file is never held whole; every other reader is
// given the whole content.
struct Input {
    std::string name;
    std::vector<unsigned char> bytes;
    std::FILE* stream = nullptr;  // when set, the content instead of bytes
};

// Where a reader that reads a glyph at a time puts each, as soon as it is whole, in the file's
// order.
class GlyphSink {
public:
    virtual ~GlyphSink() = default;
    virtual void glyph(const Glyph& glyph) = 0;
};

// Where a writer's bytes go, in pieces as it makes them, so that an output of any size is
// never built whole. What a failed write does is the program's to decide (fontconv's ends the
// run, leaving the old output in place); a writer only writes.
class Output {
public:
    virtual ~Output() = default;
    virtual void write(const void* bytes, std::size_t n) = 0;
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

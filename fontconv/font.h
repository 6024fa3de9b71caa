// The font as fontconv holds it between a reader and a writer: the glyphs in the order of the
// file they came from, codes as they are (repeats and gaps included), rows top to bottom, bit 7
// the leftmost pixel. Every format is one reader and one writer, registered in formats.cpp.
#ifndef FONT_H
#define FONT_H

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "charset.h"
#include "glyph_format.h"

// A glyph is a record of font.dat: the code, then the rows.
using Glyph = GlyphRecord;

using Font = std::vector<Glyph>;

struct Options {
    int scale = 4;            // --scale: image pixels per font pixel in a chart
    std::string name;         // --name: the C array's name; empty: from the output's name
    Charset charset = Charset::iso_8859_1;  // --charset: what a character's byte value means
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

using Reader = Font (*)(const Input& input, const Options& options);
using Writer = std::vector<unsigned char> (*)(const Font& font, const std::string& output_name,
                                              const Options& options);

struct Format {
    const char* extension;    // with its dot; the longest that ends a name wins (".pcf.gz")
    Reader read;              // null: not read
    Writer write;             // null: not written
};

// The format of a file by its name's ending, case-insensitively; null when none fits.
const Format* format_for_name(const std::string& file_name);

#endif

// Pixel fonts drawn as outlines: a TrueType or OpenType font in which every point of every
// glyph lies on a pixel grid, as pixel-font converters make them. The grid is found from the
// outlines (or given by --size), the glyphs rendered by FreeType in monochrome at the size
// where one grid square is one pixel, so that nothing is guessed; a glyph with a point off
// the grid is refused by name.
#ifndef FONT_FORMATS_SUPPORT_OUTLINE_FONT_H
#define FONT_FORMATS_SUPPORT_OUTLINE_FONT_H

#include <cstdint>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "cell_window.h"
#include "charset.h"

namespace fontpack {

struct CodedGlyph {
    std::uint8_t code;
    FT_UInt index;  // the face's glyph
};

// The glyphs drawn in the font's cell at its pixel size: pixel_size, or found when it is 0.
// The note says the size and how it was found.
DrawnFont draw_outlines(FT_Face face, const std::vector<CodedGlyph>& glyphs, int pixel_size,
                        const Charset& charset, std::string& note);

} // namespace fontpack

#endif

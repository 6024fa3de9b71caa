// The sfnt tables that say which characters a font holds and what it is called: cmap, OS/2
// and name, for sfnt_tables.cpp.
#ifndef FONT_FORMATS_SUPPORT_SFNT_CHARACTERS_H
#define FONT_FORMATS_SUPPORT_SFNT_CHARACTERS_H

#include <string>
#include <vector>

#include "font_formats/font.h"
#include "font_formats/support/sfnt_tables.h"

namespace fontpack {

// In font units: the line's ascent and descent, and the ink's, which the Windows metrics
// must cover so that no glyph is clipped.
struct VerticalExtent {
    int ascent, descent, ink_ascent, ink_descent;
};

// Unicode's Basic Multilingual Plane (format 4) for Unicode and for Windows, which both
// point to.
std::vector<unsigned char> cmap_table(const std::vector<SfntGlyph>& glyphs);

std::vector<unsigned char> os2_table(const Font& font, const std::vector<SfntGlyph>& glyphs,
                                     const VerticalExtent& extent, bool monospaced);

// The family (the font's, else the output's name), Regular, the copyright where the font has
// one, the version, and the unique, full and PostScript names made of them; for Windows.
std::vector<unsigned char> name_table(const Font& font, const std::string& output_name);

} // namespace fontpack

#endif

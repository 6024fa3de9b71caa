// The formats that place each glyph by its character, and so hold one glyph a code.
#ifndef FONT_FORMATS_SUPPORT_UNIQUE_CODES_H
#define FONT_FORMATS_SUPPORT_UNIQUE_CODES_H

#include <array>
#include <cstdio>

#include "font_formats/font.h"
#include "support/refusal.h"

namespace fontpack {

// The glyph of each code, null where the font has none.
using CodeIndex = std::array<const Glyph*, 256>;

// Fills by_code. Null when the font holds each code at most once; else the first glyph whose
// code an earlier glyph holds, by_code then holding that earlier one.
inline const Glyph* index_by_code(const Font& font, CodeIndex& by_code)
{
    by_code.fill(nullptr);
    for (const Glyph& glyph : font.glyphs) {
        if (by_code[glyph.code])
            return &glyph;
        by_code[glyph.code] = &glyph;
    }
    return nullptr;
}

// The index of a font for a format that places each glyph by its character; a code held
// twice is refused.
inline CodeIndex one_glyph_a_code(const Font& font, const char* format)
{
    CodeIndex by_code;
    if (const Glyph* again = index_by_code(font, by_code)) {
        char text[160];
        std::snprintf(text, sizeof text,
                      "code %d (the character of byte 0x%02X) has more than one glyph; "
                      "%s holds one glyph a character",
                      again->code, character_from_code(again->code), format);
        refuse(text);
    }
    return by_code;
}

} // namespace fontpack

#endif

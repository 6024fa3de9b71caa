// The formats that place each glyph by its character, and so hold one glyph a code.
#ifndef UNIQUE_CODES_H
#define UNIQUE_CODES_H

#include <cstdio>

#include "font.h"

// Each code at most once: a position holds one glyph.
inline void refuse_repeated_codes(const Font& font, const char* format)
{
    bool seen[256] = {};
    for (const Glyph& glyph : font) {
        if (seen[glyph.code]) {
            char text[160];
            std::snprintf(text, sizeof text,
                          "code %d (the character of byte 0x%02X) has more than one glyph; "
                          "%s holds one glyph a character",
                          glyph.code, character_from_code(glyph.code), format);
            throw FontError(text);
        }
        seen[glyph.code] = true;
    }
}

#endif

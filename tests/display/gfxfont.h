/* The glyph and font structures of the Adafruit GFX library, as it documents them. */
#ifndef GFXFONT_H
#define GFXFONT_H

#include <stdint.h>

typedef struct {
    uint16_t bitmapOffset; /* into the font's bitmap */
    uint8_t width;         /* of the bitmap, in pixels */
    uint8_t height;
    uint8_t xAdvance;      /* from this glyph's cursor to the next one's */
    int8_t xOffset;        /* from the cursor to the bitmap's top left corner */
    int8_t yOffset;
} GFXglyph;

typedef struct {
    uint8_t *bitmap;       /* the glyphs' bitmaps, one after the other */
    GFXglyph *glyph;       /* one a character, from first to last */
    uint16_t first;
    uint16_t last;
    uint8_t yAdvance;      /* from one line to the next */
} GFXfont;

#endif

/* A reference decoder of a GFX font: draws every glyph of font.gfx.h into a 12-row cell the
 * way the library draws a character, its cursor's line at row BASELINE_ROW, and writes the
 * cells as the records of font.dat, by character, to back.dat. It fails on a glyph that
 * falls outside the cell or advances other than by 8, and on a line height other than 12. */
#include <stdio.h>
#include <string.h>

#include "gfxfont.h"
#include "font.gfx.h"

static int draw(const GFXglyph *glyph, unsigned char rows[12])
{
    const uint8_t *bitmap = font.bitmap + glyph->bitmapOffset;
    uint8_t bits = 0;
    unsigned int bit = 0;
    int x, y;
    memset(rows, 0, 12);
    for (y = 0; y < glyph->height; ++y)
        for (x = 0; x < glyph->width; ++x) {
            int row = BASELINE_ROW + glyph->yOffset + y, column = glyph->xOffset + x;
            if (!(bit++ & 7))
                bits = *bitmap++;
            if (bits & 0x80) {
                if (row < 0 || row >= 12 || column < 0 || column >= 8)
                    return 0;
                rows[row] |= (unsigned char)(0x80 >> column);
            }
            bits <<= 1;
        }
    return 1;
}

int main(void)
{
    FILE *out = fopen("back.dat", "wb");
    unsigned int character;
    int good = out != NULL && font.yAdvance == 12;
    for (character = font.first; good && character <= font.last; ++character) {
        const GFXglyph *glyph = &font.glyph[character - font.first];
        unsigned char record[13];
        if (glyph->xAdvance == 0 && glyph->width == 0 && glyph->height == 0)
            continue; /* no glyph for this character */
        record[0] = (unsigned char)(character - 48);
        good = glyph->xAdvance == 8 && draw(glyph, record + 1) &&
               fwrite(record, 1, 13, out) == 13;
    }
    if (out != NULL && fclose(out) != 0)
        good = 0;
    return good ? 0 : 1;
}

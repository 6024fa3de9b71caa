/* Draws the text of text.h with the GFX font of font.gfx.h as the library draws it: each line
 * from a cursor at x 0 on the lowest row above its baseline, BASELINE_ROW rows below the line's
 * top, every glyph at the cursor plus its offsets, the cursor then moving by its xAdvance, a
 * character outside the font's range drawing nothing. Prints the picture, as wide as the
 * widest line and 12 rows a line, one row a line of '#' (set) and '.' (clear): on standard
 * output, or on an ATmega328P over the UART, reading the font from flash, after which it sleeps
 * with interrupts off, which ends a simulation. A pixel outside its line fails it. */
#include <stdint.h>
#include <string.h>

#include "gfxfont.h"
#include "font.gfx.h"
#include "text.h" /* static const char text[]: lines parted by '\n', bytes of the charset */

#ifdef __AVR__
#include <avr/interrupt.h>
#include <avr/io.h>
#include <avr/sleep.h>
#define READ_BYTE(address) pgm_read_byte(address)
#define READ_GLYPH(to, from) memcpy_P(to, from, sizeof(GFXglyph))
#define READ_FONT(to) memcpy_P(to, &font, sizeof(GFXfont))
#else
#include <stdio.h>
#define READ_BYTE(address) (*(address))
#define READ_GLYPH(to, from) memcpy(to, from, sizeof(GFXglyph))
#define READ_FONT(to) memcpy(to, &font, sizeof(GFXfont))
#endif

#define WIDEST 320

static GFXfont drawn;
static unsigned char rows[12][WIDEST / 8];

static void put(char c)
{
#ifdef __AVR__
    while (!(UCSR0A & (1 << UDRE0)))
        ;
    UDR0 = (unsigned char)c;
#else
    putchar(c);
#endif
}

/* The glyph of a character, or 0 for one outside the range. */
static int glyph_of(unsigned char c, GFXglyph *glyph)
{
    if (c < drawn.first || c > drawn.last)
        return 0;
    READ_GLYPH(glyph, &drawn.glyph[c - drawn.first]);
    return 1;
}

/* The width of the line from `start`, to its '\n' or the end. */
static int width_of(const char *start)
{
    int width = 0;
    GFXglyph glyph;
    for (; *start && *start != '\n'; ++start)
        if (glyph_of((unsigned char)*start, &glyph))
            width += glyph.xAdvance;
    return width;
}

/* Draws the line into rows; 0 for a pixel outside them. */
static int draw_line(const char *start)
{
    int cursor = 0;
    GFXglyph glyph;
    memset(rows, 0, sizeof rows);
    for (; *start && *start != '\n'; ++start) {
        const uint8_t *bitmap;
        unsigned int bit = 0;
        uint8_t bits = 0;
        int x, y;
        if (!glyph_of((unsigned char)*start, &glyph))
            continue;
        bitmap = drawn.bitmap + glyph.bitmapOffset;
        for (y = 0; y < glyph.height; ++y)
            for (x = 0; x < glyph.width; ++x) {
                const int row = BASELINE_ROW + glyph.yOffset + y;
                const int column = cursor + glyph.xOffset + x;
                if (!(bit++ & 7))
                    bits = READ_BYTE(bitmap++);
                if (bits & 0x80) {
                    if (row < 0 || row >= 12 || column < 0 || column >= WIDEST)
                        return 0;
                    rows[row][column / 8] |= (unsigned char)(0x80 >> (column % 8));
                }
                bits <<= 1;
            }
        cursor += glyph.xAdvance;
    }
    return 1;
}

int main(void)
{
    const char *line;
    int widest = 0, good = 1, row, column;
#ifdef __AVR__
    UBRR0 = 1; /* 1 Mbit/s, at double speed */
    UCSR0A = 1 << U2X0;
    UCSR0B = 1 << TXEN0;
    UCSR0C = 3 << UCSZ00;
#endif
    READ_FONT(&drawn);
    for (line = text; line; line = strchr(line, '\n') ? strchr(line, '\n') + 1 : 0)
        if (width_of(line) > widest)
            widest = width_of(line);
    good = widest <= WIDEST && drawn.yAdvance == 12;
    for (line = text; good && line; line = strchr(line, '\n') ? strchr(line, '\n') + 1 : 0) {
        good = draw_line(line);
        for (row = 0; good && row < 12; ++row) {
            for (column = 0; column < widest; ++column)
                put(rows[row][column / 8] & (0x80 >> (column % 8)) ? '#' : '.');
            put('\n');
        }
    }
    if (!good)
        put('!');
#ifdef __AVR__
    while (!(UCSR0A & (1 << TXC0)))
        ;
    cli();
    sleep_cpu();
#endif
    return good ? 0 : 1;
}

/* A decoder of a u8g2 font, written from the format's description: draws the UTF-8 text of
 * text.txt with FONT of font.u8g2.h as the library draws a string, each line 12 pixels below
 * the one before, its baseline BASELINE_ROW + 1 rows down, and writes the picture to
 * pixels.gray, a byte a pixel, 0 black and 255 white, as wide as the widest line; prints its
 * width and height. Finds a glyph as the library does: a character up to 0xFF from the
 * offset of 'A' or 'a', walking the glyphs by their lengths, one past it through the Unicode
 * part's lookup table. Fails on a character the font lacks, on a pixel outside the picture
 * and on a read past the array, so that a damaged font ends the run instead of hanging it. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "u8g2_font_section.h"
#include "font.u8g2.h"

#define HEADER 23
#define MOST_WIDTH 4096
#define MOST_LINES 64

static unsigned char picture[MOST_LINES * 12][MOST_WIDTH];
static int picture_width, picture_lines;

static int overrun;

/* The byte at an offset into the array, or 0 past its end, noted in overrun. */
static unsigned byte_at(unsigned long offset)
{
    if (offset >= sizeof FONT) {
        overrun = 1;
        return 0;
    }
    return FONT[offset];
}

static unsigned word_at(unsigned long offset) { return byte_at(offset) << 8 | byte_at(offset + 1); }

/* The offset of a glyph's bits in the array, or 0 where the font has no such glyph. */
static unsigned long glyph_data(unsigned character)
{
    unsigned long at = HEADER;
    if (character <= 0xFF) {
        if (character >= 'a')
            at += word_at(19);
        else if (character >= 'A')
            at += word_at(17);
        for (; !overrun && byte_at(at + 1) != 0; at += byte_at(at + 1))
            if (byte_at(at) == character)
                return at + 2;
    } else {
        unsigned long table = at + word_at(21);
        unsigned last;
        at = table;
        do {
            at += word_at(table);
            last = word_at(table + 2);
            table += 4;
        } while (!overrun && last < character);
        for (; !overrun && word_at(at) != 0 && byte_at(at + 2) != 0; at += byte_at(at + 2))
            if (word_at(at) == character)
                return at + 3;
    }
    return 0;
}

/* Bits from bit 0 of each byte on. */
struct bits {
    unsigned long at;
    unsigned long used;
};

static unsigned take(struct bits *b, unsigned count)
{
    unsigned value = 0, i;
    for (i = 0; i < count; ++i, ++b->used)
        value |= ((byte_at(b->at + b->used / 8) >> (b->used % 8)) & 1) << i;
    return value;
}

static int take_signed(struct bits *b, unsigned count)
{
    return (int)take(b, count) - (1 << (count - 1));
}

static int set_pixel(int x, int y)
{
    if (x < 0 || y < 0 || x >= MOST_WIDTH || y >= picture_lines * 12)
        return 0;
    picture[y][x] = 0;
    return 1;
}

/* Draws the glyph with its origin at (x, baseline); its advance, or -1 on a fault. */
static int draw(unsigned long data, int x, int baseline)
{
    struct bits b;
    int width, height, left, top, advance, drawn = 0;
    b.at = data;
    b.used = 0;
    width = (int)take(&b, FONT[4]);
    height = (int)take(&b, FONT[5]);
    left = x + take_signed(&b, FONT[6]);
    top = baseline - (height + take_signed(&b, FONT[7]));
    advance = take_signed(&b, FONT[8]);
    if (width > 0)
        for (;;) {
            unsigned unset = take(&b, FONT[2]), set = take(&b, FONT[3]), i;
            do {
                for (i = 0; i < unset + set; ++i, ++drawn)
                    if (i >= unset && !set_pixel(left + drawn % width, top + drawn / width))
                        return -1;
            } while (take(&b, 1) && !overrun);
            if (drawn >= width * height || overrun)
                break;
        }
    return drawn == width * height && !overrun ? advance : -1;
}

/* The next character of a UTF-8 text. */
static unsigned next_character(const unsigned char **text)
{
    const unsigned char *s = *text;
    unsigned c = *s++;
    if (c >= 0xE0) {
        c = (c & 0x0F) << 12 | (unsigned)(s[0] & 0x3F) << 6 | (s[1] & 0x3F);
        s += 2;
    } else if (c >= 0xC0) {
        c = (c & 0x1F) << 6 | (s[0] & 0x3F);
        s += 1;
    }
    *text = s;
    return c;
}

int main(void)
{
    static unsigned char text[MOST_WIDTH];
    const unsigned char *at;
    FILE *file = fopen("text.txt", "rb");
    size_t length;
    int x = 0, line = 0, y;
    if (file == NULL)
        return 1;
    length = fread(text, 1, sizeof text - 1, file);
    fclose(file);
    text[length] = 0;
    picture_lines = 1;
    for (at = text; *at; ++at)
        picture_lines += *at == '\n';
    if (picture_lines > MOST_LINES)
        return 1;
    memset(picture, 0xFF, sizeof picture);
    for (at = text; *at;) {
        unsigned c = next_character(&at);
        unsigned long data;
        int advance;
        if (c == '\n') {
            ++line;
            x = 0;
            continue;
        }
        data = glyph_data(c);
        if (data == 0) {
            fprintf(stderr, "no glyph for U+%04X\n", c);
            return 1;
        }
        advance = draw(data, x, line * 12 + BASELINE_ROW + 1);
        if (advance < 0) {
            fprintf(stderr, "U+%04X falls outside the picture or the array\n", c);
            return 1;
        }
        x += advance;
        if (x > picture_width)
            picture_width = x;
    }
    file = fopen("pixels.gray", "wb");
    if (file == NULL)
        return 1;
    for (y = 0; y < picture_lines * 12; ++y)
        if (fwrite(picture[y], 1, (size_t)picture_width, file) != (size_t)picture_width)
            return 1;
    if (fclose(file) != 0)
        return 1;
    printf("%d %d\n", picture_width, picture_lines * 12);
    return 0;
}

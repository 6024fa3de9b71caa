/* Draws a text with an LVGL font the way LVGL draws a label, without LVGL: the font's
 * get_glyph_dsc and get_glyph_bitmap are the lv_font_fmt_txt functions written here from the
 * format's description (the character maps of all four kinds, the glyph descriptions, the
 * bitmaps 1 bit a pixel), and each glyph's box is put where LVGL puts it, its top at the
 * line's top + (line_height - base_line) - box_h - ofs_y and its left at the pen + ofs_x, the
 * pen moving on by adv_w. It reads text.txt (UTF-8, lines ended by \n) and writes drawn.gray,
 * 8-bit grey, 0 for a set pixel and 255 elsewhere, as wide as the widest line's advances and
 * line_height rows a line, and its width and height to drawn.size. It fails on a character
 * that the font lacks, a pixel outside the picture, or a bitmap of another kind. The font is
 * FONT_NAME. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "lvgl.h"

LV_FONT_DECLARE(FONT_NAME)

static uint32_t glyph_id(const lv_font_fmt_txt_dsc_t *fdsc, uint32_t letter)
{
    unsigned i, n;
    for (i = 0; i < fdsc->cmap_num; ++i) {
        const lv_font_fmt_txt_cmap_t *cmap = &fdsc->cmaps[i];
        const uint32_t rcp = letter - cmap->range_start;
        if (letter < cmap->range_start || rcp >= cmap->range_length)
            continue;
        switch (cmap->type) {
        case LV_FONT_FMT_TXT_CMAP_FORMAT0_TINY:
            return cmap->glyph_id_start + rcp;
        case LV_FONT_FMT_TXT_CMAP_FORMAT0_FULL:
            return cmap->glyph_id_start + ((const uint8_t *)cmap->glyph_id_ofs_list)[rcp];
        default:
            for (n = 0; n < cmap->list_length; ++n)
                if (cmap->unicode_list[n] == rcp)
                    return cmap->glyph_id_start +
                           (cmap->type == LV_FONT_FMT_TXT_CMAP_SPARSE_TINY
                                ? n
                                : ((const uint16_t *)cmap->glyph_id_ofs_list)[n]);
        }
    }
    return 0;
}

bool lv_font_get_glyph_dsc_fmt_txt(const lv_font_t *font, lv_font_glyph_dsc_t *dsc_out,
                                   uint32_t unicode_letter, uint32_t unicode_letter_next)
{
    const lv_font_fmt_txt_dsc_t *fdsc = (const lv_font_fmt_txt_dsc_t *)font->dsc;
    const lv_font_fmt_txt_glyph_dsc_t *glyph;
    uint32_t id;
    (void)unicode_letter_next;
#if LVGL_VERSION_MAJOR == 8
    if (fdsc->cache && fdsc->cache->last_letter == unicode_letter && unicode_letter != 0)
        id = fdsc->cache->last_glyph_id;
    else
        id = glyph_id(fdsc, unicode_letter);
    if (fdsc->cache) {
        fdsc->cache->last_letter = unicode_letter;
        fdsc->cache->last_glyph_id = id;
    }
#else
    id = glyph_id(fdsc, unicode_letter);
#endif
    if (id == 0)
        return false;
    glyph = &fdsc->glyph_dsc[id];
    memset(dsc_out, 0, sizeof *dsc_out);
    dsc_out->resolved_font = font;
    dsc_out->adv_w = (uint16_t)((glyph->adv_w + 8) >> 4);
    dsc_out->box_w = glyph->box_w;
    dsc_out->box_h = glyph->box_h;
    dsc_out->ofs_x = glyph->ofs_x;
    dsc_out->ofs_y = glyph->ofs_y;
#if LVGL_VERSION_MAJOR == 8
    dsc_out->bpp = (uint8_t)fdsc->bpp;
#else
    dsc_out->format = (uint8_t)fdsc->bpp;
    dsc_out->gid.index = id;
#endif
    return true;
}

#if LVGL_VERSION_MAJOR == 8
const uint8_t *lv_font_get_bitmap_fmt_txt(const lv_font_t *font, uint32_t letter)
{
    const lv_font_fmt_txt_dsc_t *fdsc = (const lv_font_fmt_txt_dsc_t *)font->dsc;
    const uint32_t id = glyph_id(fdsc, letter);
    return id ? &fdsc->glyph_bitmap[fdsc->glyph_dsc[id].bitmap_index] : NULL;
}
#else
const void *lv_font_get_bitmap_fmt_txt(lv_font_glyph_dsc_t *g_dsc, lv_draw_buf_t *draw_buf)
{
    const lv_font_fmt_txt_dsc_t *fdsc = (const lv_font_fmt_txt_dsc_t *)g_dsc->resolved_font->dsc;
    (void)draw_buf;
    return &fdsc->glyph_bitmap[fdsc->glyph_dsc[g_dsc->gid.index].bitmap_index];
}
#endif

/* The next character of a UTF-8 text, or 0 at its end. */
static uint32_t next_character(const unsigned char **at)
{
    const unsigned char *s = *at;
    uint32_t c = *s;
    int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (c == 0)
        return 0;
    if (more)
        c &= 0x3Fu >> more;
    for (++s; more > 0 && *s; --more)
        c = c << 6 | (*s++ & 0x3Fu);
    *at = s;
    return c;
}

static unsigned char text[4096];
static unsigned char *picture;
static long width, height;

/* Draws or measures the text: with no picture, the widest line's advances and the lines. */
static int draw_text(const lv_font_t *font)
{
    const lv_font_fmt_txt_dsc_t *fdsc = (const lv_font_fmt_txt_dsc_t *)font->dsc;
    const unsigned char *at = text;
    long x = 0, top = 0;
    uint32_t c;
    if (fdsc->bpp != 1 || fdsc->bitmap_format != 0)
        return 0;
    height = font->line_height;
    while ((c = next_character(&at)) != 0) {
        lv_font_glyph_dsc_t g;
        const uint8_t *bits;
        long row, column, bit = 0;
        if (c == '\n') {
            x = 0;
            top += font->line_height;
            height = top + font->line_height;
            continue;
        }
        if (!font->get_glyph_dsc(font, &g, c, 0))
            return 0;
#if LVGL_VERSION_MAJOR == 8
        bits = font->get_glyph_bitmap(font, c);
#else
        bits = (const uint8_t *)font->get_glyph_bitmap(&g, NULL);
#endif
        for (row = 0; picture && row < g.box_h; ++row)
            for (column = 0; column < g.box_w; ++column, ++bit) {
                const long y = top + (font->line_height - font->base_line) - g.box_h - g.ofs_y +
                               row;
                const long px = x + g.ofs_x + column;
                if (!((bits[bit / 8] >> (7 - bit % 8)) & 1))
                    continue;
                if (y < 0 || y >= height || px < 0 || px >= width)
                    return 0;
                picture[y * width + px] = 0;
            }
        x += g.adv_w;
        if (!picture && x > width)
            width = x;
    }
    return 1;
}

int main(void)
{
    FILE *in = fopen("text.txt", "rb"), *out, *size;
    size_t n;
    int good;
    if (!in)
        return 1;
    n = fread(text, 1, sizeof text - 1, in);
    fclose(in);
    text[n] = 0;
    if (!draw_text(&FONT_NAME) || width == 0)
        return 1;
    picture = malloc((size_t)(width * height));
    if (!picture)
        return 1;
    memset(picture, 255, (size_t)(width * height));
    if (!draw_text(&FONT_NAME))
        return 1;
    out = fopen("drawn.gray", "wb");
    size = fopen("drawn.size", "w");
    good = out && size && fwrite(picture, 1, (size_t)(width * height), out) ==
                              (size_t)(width * height) &&
           fprintf(size, "%ld %ld\n", width, height) > 0;
    if (out && fclose(out) != 0)
        good = 0;
    if (size && fclose(size) != 0)
        good = 0;
    free(picture);
    return good ? 0 : 1;
}

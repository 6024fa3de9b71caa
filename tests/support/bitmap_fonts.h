// Fonts that the suites of the bitmap formats write byte by byte: random records in which
// every row position takes every value, PSF2 headers, and BDF texts.
#ifndef TESTS_SUPPORT_BITMAP_FONTS_H
#define TESTS_SUPPORT_BITMAP_FONTS_H

#include <cstddef>
#include <string>
#include <vector>

// Every code from 0 to 255 in order, or a random choice of them; the rows are random, but
// every row position takes every value from 0 to 255 over a full font.
std::string random_font(unsigned seed, bool every_code = true);

// The records whose character (code + 48) passes keep.
template <typename Keep>
std::string records_where(const std::string& data, Keep keep)
{
    std::string kept;
    for (std::size_t at = 0; at + 13 <= data.size(); at += 13)
        if (keep(static_cast<unsigned char>(data[at] + 48)))
            kept += data.substr(at, 13);
    return kept;
}

// A PSF2 header: magic, version, its own size (32), flags (1: a Unicode table follows the
// glyphs), the number of glyphs, the bytes a glyph and its height and width in pixels.
std::string psf2_header(unsigned flags, unsigned glyphs, unsigned glyph_size = 12,
                        unsigned height = 12, unsigned width = 8, unsigned version = 0);

// A BDF font of the given cell, ascent and registry, with the given glyphs ("STARTCHAR ..."
// blocks without STARTCHAR and ENDCHAR: "ENCODING 65\nBBX 3 2 2 -1\nBITMAP\nE0\nA0\n").
std::string bdf(int width, int height, int ascent, const std::vector<std::string>& glyphs,
                const std::string& registry = "ISO8859", const std::string& encoding = "1",
                const std::vector<std::string>& more_properties = {});

// One glyph's block for bdf(): its ENCODING, widths, BBX and BITMAP rows.
std::string bdf_glyph(int encoding, const std::string& bbx, const std::string& rows);

#endif

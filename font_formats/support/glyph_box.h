// Where a glyph's pixels are and where its baseline is: the facts that every writer of a
// cropped or proportional font (the GFX font, the outline and bitmap fonts, the display
// libraries' fonts, BDF) takes from one place, so that they all put a glyph at the same spot.
#ifndef FONT_FORMATS_SUPPORT_GLYPH_BOX_H
#define FONT_FORMATS_SUPPORT_GLYPH_BOX_H

#include <algorithm>

#include "font_formats/font.h"

namespace fontpack {

// The rows above the baseline, as BDF has them (FONT_ASCENT 9); the rest are below it.
constexpr int ascent_rows = 9;
constexpr int descent_rows = rows_per_glyph - ascent_rows;
// The lowest row above the baseline, on which a library draws the cursor's line.
constexpr int baseline_row = ascent_rows - 1;

// The smallest box around a glyph's set pixels, in the glyph's columns and rows; a glyph
// with no pixel has width and height 0.
struct GlyphBox {
    int left = 0, top = 0, width = 0, height = 0;
    bool empty() const { return width == 0; }
};

// What stands for a character that the font lacks: an empty box, the outline of columns 1 to
// 6 and rows 1 to 10 of the cell, as --sample draws it and the sfnt fonts' .notdef is.
inline Glyph missing_character_box()
{
    Glyph box{};
    box.rows[1] = box.rows[10] = 0x7E;
    for (int row = 2; row < 10; ++row)
        box.rows[row] = 0x42;
    return box;
}

inline bool pixel_set(const Glyph& glyph, int row, int mark)
{
    return (glyph.rows[row] >> (marks_per_row - 1 - mark)) & 1;
}

inline GlyphBox inked_box(const Glyph& glyph)
{
    int left = marks_per_row, right = -1, top = rows_per_glyph, bottom = -1;
    for (int row = 0; row < rows_per_glyph; ++row)
        for (int mark = 0; mark < marks_per_row; ++mark)
            if (pixel_set(glyph, row, mark)) {
                left = std::min(left, mark);
                right = std::max(right, mark);
                top = std::min(top, row);
                bottom = std::max(bottom, row);
            }
    if (right < 0)
        return {};
    return {left, top, right - left + 1, bottom - top + 1};
}

} // namespace fontpack

#endif

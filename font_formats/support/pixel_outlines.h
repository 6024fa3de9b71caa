// A glyph's set pixels as outlines: one contour around each region of pixels that share
// edges, and one around each hole in it, so that no two squares overlap and every point is a
// pixel's corner. The direction is TrueType's: the ink on the right of the way round, so
// outer contours run clockwise and holes counter-clockwise. Pixels that touch only at a
// corner are two regions, whose contours meet at that point.
#ifndef FONT_FORMATS_SUPPORT_PIXEL_OUTLINES_H
#define FONT_FORMATS_SUPPORT_PIXEL_OUTLINES_H

#include <vector>

#include "font_formats/font.h"

namespace fontpack {

// A pixel corner: x from the glyph's left edge, y up from the baseline, in pixels.
struct Corner {
    int x, y;
    bool operator==(const Corner& other) const { return x == other.x && y == other.y; }
};

// The corners where a contour turns, in order; the contour closes from the last to the first.
using Contour = std::vector<Corner>;

std::vector<Contour> pixel_outlines(const Glyph& glyph);

} // namespace fontpack

#endif

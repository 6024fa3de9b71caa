// How far the pen moves after a glyph and where the glyph's drawing starts: the one rule that
// every writer of a proportional font (the GFX font, BDF, the sample picture, the display
// libraries' and the outline fonts) takes, so that a text is laid out alike in all of them.
#ifndef FONT_FORMATS_SUPPORT_ADVANCE_H
#define FONT_FORMATS_SUPPORT_ADVANCE_H

#include "font_formats/font.h"
#include "font_formats/support/glyph_box.h"

namespace fontpack {

// --advance: every glyph the full cell, or its inked width and one column of space.
struct AdvanceRule {
    bool ink = false;
    int space = 4;  // --advance=ink,space=N: the advance of a glyph without a pixel
    static constexpr int widest_space = 2 * marks_per_row;
};

// A glyph as the pen takes it: its drawing starts at column `left` of its cell, which stands
// at the pen, and the pen then moves `advance` pixels on.
struct GlyphAdvance {
    int left = 0;
    int advance = marks_per_row;
};

inline GlyphAdvance glyph_advance(const Glyph& glyph, const AdvanceRule& rule)
{
    if (!rule.ink)
        return {};
    const GlyphBox box = inked_box(glyph);
    if (box.empty())
        return {0, rule.space};
    return {box.left, box.width + 1};
}

} // namespace fontpack

#endif

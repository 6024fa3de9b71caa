// Fonts of another size than 8 x 12. A reader draws each glyph where the font puts it, in rows
// and columns counted from the top left of the font's own cell; place_in_cell then takes the
// 12 rows and 8 columns that fontconv keeps. A font whose pixels all lie in the usual window
// (the cell's top rows and left columns, or a short PSF's rows centred) comes in as it is;
// another only with --fit (a window that loses nothing), --clip (the window that loses the
// fewest pixels) or --skip (the window that leaves out the fewest glyphs), and its refusal
// says which of them would take it and at what cost.
#ifndef FONT_FORMATS_SUPPORT_CELL_WINDOW_H
#define FONT_FORMATS_SUPPORT_CELL_WINDOW_H

#include <cstdint>
#include <string>
#include <vector>

#include "charset.h"
#include "common/glyph_format.h"

namespace fontpack {

enum class Fitting { none, fit, clip, skip };

// The options that choose a fitting, which exclude each other: their names without the dashes.
struct FittingOption {
    const char* name;
    Fitting fitting;
};
constexpr FittingOption fitting_options[] = {
    {"fit", Fitting::fit}, {"clip", Fitting::clip}, {"skip", Fitting::skip}};

// The largest glyph a reader draws; past it a font is refused before it is drawn.
constexpr int largest_drawn_width = 64;
constexpr int largest_drawn_height = 128;

struct Pixel {
    int row;
    int column;
};

struct DrawnGlyph {
    std::uint8_t code;
    std::vector<Pixel> pixels;
};

struct DrawnFont {
    std::vector<DrawnGlyph> glyphs;  // in code order
    int width = 8;                   // the font's cell
    int height = 12;
    int usual_top = 0;      // the cell's row at the window's top without an option
    int preferred_top = 0;  // the row --fit and its kind prefer there: ascent - 9, or the middle
    // Why the usual window cannot hold the font when its cell is larger than 8 x 12, ending
    // where a refusal goes on ("its glyphs are 8 x 16 pixels, more than 8 x 12; "); empty
    // when only some glyphs draw outside the cell.
    std::string oversize;
};

struct PlacedFont {
    std::vector<GlyphRecord> glyphs;
    std::vector<std::string> notes;  // what was dropped, one line each
};

// "its glyphs are 8 x 16 pixels, taller than 12; ": what a DrawnFont's oversize says of a
// cell larger than 8 x 12, after the subject ("its glyphs are").
std::string oversize_text(const std::string& subject, int width, int height);

// The glyphs cut to 8 x 12; a refusal when the font does not fit the way asked.
PlacedFont place_in_cell(const DrawnFont& font, Fitting fitting, const Charset& charset);

} // namespace fontpack

#endif

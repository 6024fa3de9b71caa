// The grid is a rational number of font units, units / pixels: a point p lies on it when
// p * pixels is a multiple of units. Found, it is the largest number of units that divides
// the points of at least half of the glyphs, so that one glyph off the grid is named rather
// than making the grid fine enough to take it.
#include "outline_font.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include FT_OUTLINE_H

#include "font_formats/font.h"
#include "support/refusal.h"
#include "freetype_error.h"

namespace fontpack {

namespace {

struct Grid {
    long units;   // font units ...
    long pixels;  // ... to this many pixels

    bool holds(long p) const { return p * pixels % units == 0; }
    long to_pixels(long p) const
    {
        // Rounded to the nearest, halves away from zero; the font's metrics need not lie
        // on the grid.
        const long scaled = 2 * p * pixels;
        return (scaled >= 0 ? scaled + units : scaled - units) / (2 * units);
    }
};

const char not_rasterised[] = "fontconv does not rasterise outlines that are not drawn in pixels";
const char make_a_strike[] = "make a strike of 12 pixels first, as in FontForge (Element > "
                             "Bitmap Strikes Available, then File > Generate Fonts as BDF)";

std::string glyph_name(const Charset& charset, std::uint8_t code)
{
    return "the glyph for " + charset.describe(character_from_code(code));
}

// The outline's points in font units; false when the glyph has no outline.
bool load_unscaled(FT_Face face, FT_UInt index)
{
    return FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP) == 0 &&
           face->glyph->format == FT_GLYPH_FORMAT_OUTLINE;
}

// The greatest common divisor of a glyph's coordinates, 0 for a glyph without points.
long points_divisor(FT_Face face, FT_UInt index)
{
    if (!load_unscaled(face, index))
        return 0;
    const FT_Outline& outline = face->glyph->outline;
    long divisor = 0;
    for (int i = 0; i < outline.n_points; ++i) {
        divisor = std::gcd(divisor, std::labs(outline.points[i].x));
        divisor = std::gcd(divisor, std::labs(outline.points[i].y));
    }
    return divisor;
}

// The first point of the glyph off the grid, or false.
bool off_grid_point(FT_Face face, FT_UInt index, const Grid& grid, FT_Vector& point)
{
    if (!load_unscaled(face, index))
        return false;
    const FT_Outline& outline = face->glyph->outline;
    for (int i = 0; i < outline.n_points; ++i)
        if (!grid.holds(outline.points[i].x) || !grid.holds(outline.points[i].y)) {
            point = outline.points[i];
            return true;
        }
    return false;
}

long found_units(FT_Face face, const std::vector<CodedGlyph>& glyphs)
{
    std::map<long, std::size_t> glyphs_of_divisor;
    std::size_t drawn = 0;
    for (const CodedGlyph& glyph : glyphs)
        if (const long divisor = points_divisor(face, glyph.index)) {
            ++glyphs_of_divisor[divisor];
            ++drawn;
        }
    // The grid divides the divisor of every glyph on it.
    long best = 0;
    for (const auto& candidate : glyphs_of_divisor)
        for (long units = candidate.first; units > best; --units) {
            if (candidate.first % units != 0)
                continue;
            std::size_t holding = 0;
            for (const auto& other : glyphs_of_divisor)
                if (other.first % units == 0)
                    holding += other.second;
            if (2 * holding >= drawn) {
                best = units;
                break;
            }
        }
    return best;
}

} // namespace

DrawnFont draw_outlines(FT_Face face, const std::vector<CodedGlyph>& glyphs, int pixel_size,
                        const Charset& charset, std::string& note)
{
    const long em = face->units_per_EM;
    Grid grid{em, pixel_size};
    if (pixel_size == 0) {
        const long units = found_units(face, glyphs);
        if (units == 0)
            refuse("it has no glyph with an outline for the characters of " +
                   charset.name());
        grid = {units, 1};
    }
    // The cell: the font's line, and the widest advance of the glyphs taken (the font's
    // widest may be a glyph no character reaches).
    long advance = 0;
    for (const CodedGlyph& glyph : glyphs)
        if (FT_Load_Glyph(face, glyph.index, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP) == 0)
            advance = std::max(advance, static_cast<long>(face->glyph->metrics.horiAdvance));
    const long ascent = grid.to_pixels(face->ascender);
    const long height = ascent - grid.to_pixels(face->descender);
    const long width = grid.to_pixels(advance);
    const std::string grid_text =
        pixel_size ? "the grid of " + std::to_string(pixel_size) + " pixels to the em"
                   : "the " + std::to_string(grid.units) + "-unit pixel grid of its other glyphs";
    if (height > largest_drawn_height || width > largest_drawn_width || height <= 0)
        refuse(std::string("its outlines lie on no pixel grid") +
               (pixel_size ? " of " + std::to_string(pixel_size) + " pixels to the em"
                           : "") +
               " that makes a cell of at most " + std::to_string(largest_drawn_width) +
               " x " + std::to_string(largest_drawn_height) + " pixels, and " +
               not_rasterised + ": " + make_a_strike);
    for (const CodedGlyph& glyph : glyphs) {
        FT_Vector point;
        if (off_grid_point(face, glyph.index, grid, point))
            refuse(glyph_name(charset, glyph.code) + " has a point off " + grid_text +
                   " (at " + std::to_string(point.x) + ", " + std::to_string(point.y) +
                   " in font units), and " + not_rasterised +
                   ": move the point onto the grid in a font editor, or " +
                   make_a_strike);
    }
    // The size in 64ths of a pixel: FreeType's own unit.
    if (em * 64 * grid.pixels % grid.units != 0)
        refuse("its em of " + std::to_string(em) + " units is no whole number of 64ths "
               "of its " + std::to_string(grid.units) + "-unit pixels");
    const FT_F26Dot6 size = em * 64 * grid.pixels / grid.units;
    if (const FT_Error error = FT_Set_Char_Size(face, 0, size, 72, 72))
        refuse("FreeType cannot size its outlines to " + std::to_string(size / 64) +
               " pixels: " + freetype_error_text(error));

    DrawnFont font;
    font.width = static_cast<int>(width);
    font.height = static_cast<int>(height);
    font.preferred_top = static_cast<int>(ascent) - 9;
    for (const CodedGlyph& coded : glyphs) {
        DrawnGlyph drawn{coded.code, {}};
        FT_Error error = FT_Load_Glyph(face, coded.index, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING |
                                                              FT_LOAD_MONOCHROME |
                                                              FT_LOAD_TARGET_MONO);
        if (!error)
            error = FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO);
        if (error)
            refuse("FreeType cannot render " + glyph_name(charset, coded.code) + ": " +
                   freetype_error_text(error));
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        for (unsigned row = 0; bitmap.buffer && row < bitmap.rows; ++row) {
            const unsigned char* line = bitmap.buffer + static_cast<long>(row) * bitmap.pitch;
            for (unsigned column = 0; column < bitmap.width; ++column)
                if (line[column / 8] >> (7 - column % 8) & 1)
                    drawn.pixels.push_back(
                        {static_cast<int>(ascent - face->glyph->bitmap_top + row),
                         static_cast<int>(face->glyph->bitmap_left + column)});
        }
        font.glyphs.push_back(drawn);
    }
    if (width > marks_per_row || height > rows_per_glyph)
        font.oversize = "drawn on its pixel grid, its cell is " + std::to_string(width) + " x " +
                        std::to_string(height) + " pixels, more than 8 x 12; ";
    note = "drawn from its outlines at " + std::to_string(size / 64) +
           (size % 64 ? " and " + std::to_string(size % 64) + "/64" : std::string()) +
           " pixels to the em, " +
           (pixel_size ? std::string("as --size asks")
                       : "where every point of every glyph lies on the pixel grid");
    return font;
}

} // namespace fontpack

// A TrueType font of outlines drawn on the pixel grid: each glyph's set pixels as the
// contours of pixel_outlines.h, every point a corner of the grid, one pixel units_per_pixel
// units and the em 12 pixels, so that at 12 pixels to the em and at every multiple each
// point falls on a pixel's corner and a renderer fills exactly the set pixels without a hint.
// The gasp table asks for no grid-fitting and no smoothing at any size: there is nothing to
// fit, and the edges stay hard as the pixels' own.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "font_formats/font.h"
#include "font_formats/formats.h"
#include "font_formats/support/pixel_outlines.h"
#include "font_formats/support/refusal.h"
#include "font_formats/support/sfnt_tables.h"

namespace fontpack {

namespace {

// A simple glyph's point flags.
constexpr unsigned on_curve = 0x01, x_short = 0x02, y_short = 0x04, repeat = 0x08,
                   x_same_or_positive = 0x10, y_same_or_positive = 0x20;

// One coordinate's change: its flag bits and bytes.
void delta(int d, unsigned short_bit, unsigned same_bit, unsigned& flag, SfntBytes& bytes)
{
    if (d == 0) {
        flag |= same_bit;
    } else if (d > -256 && d < 256) {
        flag |= short_bit | (d > 0 ? same_bit : 0);
        bytes.u8(static_cast<unsigned>(d > 0 ? d : -d));
    } else {
        bytes.s16(d);
    }
}

// A reader that finds the pixel grid from the points (fontconv's own) would take a glyph
// whose corners all lie on even pixels for one drawn in pixels twice as large: such a glyph
// gets one more point, on its first edge, one pixel from where the edge starts, on the line.
void mark_the_pixel_size(std::vector<Contour>& contours)
{
    int divisor = 0;
    for (const Contour& contour : contours)
        for (const Corner& corner : contour)
            divisor = std::gcd(divisor, std::gcd(std::abs(corner.x), std::abs(corner.y)));
    if (divisor < 2)
        return;
    Contour& first = contours.front();
    const Corner from = first[0], to = first[1];
    const Corner step{from.x + (to.x > from.x) - (to.x < from.x),
                      from.y + (to.y > from.y) - (to.y < from.y)};
    first.insert(first.begin() + 1, step);
}

// The glyph's entry in glyf, empty for a glyph without a set pixel.
std::vector<unsigned char> simple_glyph(const SfntGlyph& g, OutlineMaxima& maxima)
{
    if (g.box.empty())
        return {};
    std::vector<Contour> contours = pixel_outlines(*g.glyph);
    mark_the_pixel_size(contours);
    SfntBytes t;
    t.s16(static_cast<int>(contours.size()));
    t.s16(g.box.left * units_per_pixel);
    t.s16((ascent_rows - g.box.top - g.box.height) * units_per_pixel);
    t.s16((g.box.left + g.box.width) * units_per_pixel);
    t.s16((ascent_rows - g.box.top) * units_per_pixel);
    unsigned points = 0;
    for (const Contour& contour : contours) {
        points += static_cast<unsigned>(contour.size());
        t.u16(points - 1);
    }
    t.u16(0);  // no instructions
    std::vector<unsigned> flags;
    SfntBytes xs, ys;
    Corner pen{0, 0};
    for (const Contour& contour : contours)
        for (const Corner& corner : contour) {
            unsigned flag = on_curve;
            delta((corner.x - pen.x) * units_per_pixel, x_short, x_same_or_positive, flag, xs);
            delta((corner.y - pen.y) * units_per_pixel, y_short, y_same_or_positive, flag, ys);
            flags.push_back(flag);
            pen = corner;
        }
    for (std::size_t i = 0; i < flags.size();) {
        std::size_t same = 1;
        while (i + same < flags.size() && flags[i + same] == flags[i] && same < 256)
            ++same;
        if (same > 1) {
            t.u8(flags[i] | repeat);
            t.u8(static_cast<unsigned>(same - 1));
        } else {
            t.u8(flags[i]);
        }
        i += same;
    }
    t.append(xs.bytes());
    t.append(ys.bytes());
    maxima.points = std::max(maxima.points, points);
    maxima.contours = std::max(maxima.contours, static_cast<unsigned>(contours.size()));
    return t.bytes();
}

std::vector<unsigned char> gasp()
{
    SfntBytes t;
    t.u16(1);       // version
    t.u16(1);       // one range ...
    t.u16(0xFFFF);  // ... up to every size
    t.u16(0);       // neither grid-fitting nor smoothing
    return t.bytes();
}

std::vector<unsigned char> truetype_bytes(const Font& font, const std::string& output_name)
{
    const std::vector<SfntGlyph> glyphs = sfnt_glyphs(font, "a TrueType font");
    OutlineMaxima maxima;
    maxima.outlines = true;
    SfntBytes glyf;
    std::vector<std::size_t> offsets;
    for (const SfntGlyph& g : glyphs) {
        offsets.push_back(glyf.size());
        glyf.append(simple_glyph(g, maxima));
        while (glyf.size() % 4)  // long offsets need none, but each glyph starts aligned
            glyf.u8(0);
    }
    offsets.push_back(glyf.size());
    // The short form holds half the offset in 16 bits.
    const bool long_offsets = glyf.size() > 0x1FFFE;
    SfntBytes loca;
    for (std::size_t offset : offsets) {
        if (long_offsets)
            loca.u32(static_cast<std::uint32_t>(offset));
        else
            loca.u16(static_cast<unsigned>(offset / 2));
    }
    std::vector<SfntTable> tables = metadata_tables(font, glyphs, output_name, maxima, long_offsets);
    tables.push_back({"glyf", glyf.bytes()});
    tables.push_back({"loca", loca.bytes()});
    tables.push_back({"gasp", gasp()});
    return sfnt_file(std::move(tables));
}

} // namespace

std::optional<std::vector<unsigned char>> write_truetype(const Font& font,
                                                         const std::string& output_name,
                                                         const Options&, std::string& why)
{
    return unless_refused(why, [&] { return truetype_bytes(font, output_name); });
}

} // namespace fontpack

// Pixel fonts drawn as outlines, end to end: TrueType fonts made here by FontForge's Python
// module from a font.dat, one square of 100 units per pixel, come back as that font.dat;
// one with a point moved off the grid, or read at a size whose grid its points miss, is
// refused naming the glyph. Skipped where python3-fontforge is not installed.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/fontconv_support.h"
#include "tests/support/scratch.h"

namespace {

// Draws font.dat as a TrueType font, 12 pixels to the em, the baseline under row 9; with
// "off", one point of the 'A' moves a third of a pixel.
const char pixel_font_script[] = R"(# Draws font.dat as a TrueType font of one 100-unit square per pixel, 12 pixels to the em,
# the baseline under row 9; with "off", one point of the 'A' moves a third of a pixel.
import sys
import fontforge

grid = 100
data = open('font.dat', 'rb').read()
font = fontforge.font()
font.em = 12 * grid
font.ascent, font.descent = 9 * grid, 3 * grid
font.familyname = font.fontname = font.fullname = 'Pixels'
font.copyright = 'Drawn in the test'
font.encoding = 'UnicodeBmp'
for metric in ('hhea_ascent', 'os2_typoascent', 'os2_winascent'):
    setattr(font, metric, 9 * grid)
for metric in ('hhea_descent', 'os2_typodescent'):
    setattr(font, metric, -3 * grid)
font.os2_windescent = 3 * grid
for add in ('hhea_ascent_add', 'hhea_descent_add', 'os2_typoascent_add',
            'os2_typodescent_add', 'os2_winascent_add', 'os2_windescent_add'):
    setattr(font, add, False)
for at in range(0, len(data) - 12, 13):
    code, rows = data[at], data[at + 1:at + 13]
    glyph = font.createChar((code + 48) % 256)
    pen = glyph.glyphPen()
    for row, bits in enumerate(rows):
        for column in range(8):
            if bits & (0x80 >> column):
                x, y = column * grid, (8 - row) * grid
                pen.moveTo((x, y))
                pen.lineTo((x, y + grid))
                pen.lineTo((x + grid, y + grid))
                pen.lineTo((x + grid, y))
                pen.closePath()
    pen = None
    glyph.removeOverlap()
    glyph.width = 8 * grid
if 'off' in sys.argv[1:]:
    layer = font['A'].foreground
    contour = layer[0]
    contour[0] = fontforge.point(contour[0].x + grid // 3, contour[0].y, True)
    layer[0] = contour
    font['A'].foreground = layer
font.generate(sys.argv[1])
)";

struct PixelFont {
    const char* name;
    const char* source;  // converted to font.dat first
};

void PrintTo(const PixelFont& font, std::ostream* out)
{
    *out << font.name;
}

class PixelOutlines : public testing::TestWithParam<PixelFont> {};

} // namespace

TEST_P(PixelOutlines, ComeBackAsTheFontTheyWereDrawnFrom)
{
    const std::string source = GetParam().source;
#ifdef _WIN32
    GTEST_SKIP() << "FontForge's Python module is tested on Linux";
#endif
    if (!std::filesystem::exists(source))
        GTEST_SKIP() << source << " is not installed (Debian package xfonts-base)";
    Scratch scratch;
    if (run_words(scratch, {"/usr/bin/python3", "-c", "import fontforge"}).status != 0)
        GTEST_SKIP() << "Python cannot import fontforge (Debian package python3-fontforge)";
    ASSERT_EQ(fontconv(scratch, {source, "font.dat"}).status, 0);
    scratch.write("draw.py", pixel_font_script);
    for (const char* font : {"pixel.ttf", "off.ttf"}) {
        const RunResult drawn = run_words(
            scratch, {"/usr/bin/python3", "draw.py", font, font == std::string("off.ttf") ? "off" : ""});
        ASSERT_EQ(drawn.status, 0) << drawn.err;
    }

    const ToolRun found = fontconv(scratch, {"pixel.ttf", "found.dat"});
    ASSERT_EQ(found.status, 0) << found.err;
    EXPECT_EQ(found.err, "fontconv: pixel.ttf: note: drawn from its outlines at 12 pixels to the "
                         "em, where every point of every glyph lies on the pixel grid\n");
    EXPECT_EQ(scratch.read("found.dat"), scratch.read("font.dat"));
    // Its family, style and copyright come along.
    ASSERT_EQ(fontconv(scratch, {"pixel.ttf", "found.bdf"}).status, 0);
    const std::string bdf = scratch.read("found.bdf");
    for (const char* line : {"FAMILY_NAME \"Pixels\"\n", "WEIGHT_NAME \"Regular\"\n",
                             "COPYRIGHT \"Drawn in the test\"\n"})
        EXPECT_NE(bdf.find(line), std::string::npos) << line;
    const ToolRun sized = fontconv(scratch, {"--size=12", "pixel.ttf", "sized.dat"});
    ASSERT_EQ(sized.status, 0) << sized.err;
    EXPECT_EQ(scratch.read("sized.dat"), scratch.read("font.dat"));

    // The first glyph in code order is the digit 0's, where the sample font has it.
    const ToolRun coarse = fontconv(scratch, {"--size=6", "pixel.ttf", "coarse.dat"});
    EXPECT_EQ(coarse.status, 1);
    EXPECT_NE(coarse.err.find("fontconv: pixel.ttf: the glyph for "), std::string::npos);
    EXPECT_NE(coarse.err.find(" has a point off the grid of 6 pixels to the em (at "),
              std::string::npos) << coarse.err;
    const ToolRun off = fontconv(scratch, {"off.ttf", "off.dat"});
    EXPECT_EQ(off.status, 1);
    // The point moved is the first of the contour that FontForge put first.
    const std::string named = "fontconv: off.ttf: the glyph for 'A' (U+0041) has a point off "
                              "the 100-unit pixel grid of its other glyphs (at ";
    EXPECT_EQ(off.err.substr(0, named.size()), named);
    EXPECT_NE(off.err.find(" in font units), and fontconv does not rasterise outlines that are "
                           "not drawn in pixels: move the point onto the grid in a font editor, "
                           "or make a strike of 12 pixels first"),
              std::string::npos)
        << off.err;
    EXPECT_FALSE(scratch.exists("off.dat"));
}

INSTANTIATE_TEST_SUITE_P(
    Fonts, PixelOutlines,
    testing::Values(PixelFont{"Sample", SAMPLE_FONT},
                    PixelFont{"Clean8x12", "/usr/share/fonts/X11/misc/clR8x12.pcf.gz"}),
    [](const auto& info) { return std::string(info.param.name); });

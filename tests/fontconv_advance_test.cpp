// fontconv --advance=ink end to end: the GFX font's and the proportional BDF's glyphs of a
// small font as documented; one text drawn alike by --sample, by the GFX font through a
// reference drawer, by the u8g2 and LVGL fonts through their decoders, all built by gcc, and
// by Pillow through the BDF, the .ttf and the .otb, on the X11 font and the 256-glyph font;
// the sfnt fonts' metrics as fontTools reads them; and the outputs of fixed cells that
// refuse it.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/fixtures.h"
#include "tests/support/fontconv_support.h"
#include "tests/support/full_font.h"
#include "tests/support/scratch.h"

namespace {

const std::string display_files = DISPLAY_TEST_FILES;

// 'A' inked in columns 1 to 6, 'I' in column 3 alone, and ' ' (code 240) without a pixel.
const std::string small_font = record(17, {0, 0, 0x18, 0x24, 0x42, 0x7E, 0x42}) +
                               record(25, {0, 0, 0x10, 0x10, 0x10}) + record(240);

TEST(AdvanceGfx, EachGlyphAdvancesByItsInkAndOneColumn)
{
    Scratch scratch;
    scratch.write("font.dat", small_font);
    const ToolRun run = fontconv(scratch, {"--advance=ink,space=3", "font.dat", "small.gfx.h"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string header = scratch.read("small.gfx.h");
    // The box of each starts at the pen; the characters between have entries of zeros.
    EXPECT_NE(header.find("    {     0,   0,   0,   3,   0,   0 }, /* 0x20 ' ' */\n"
                          "    {     0,   0,   0,   0,   0,   0 }, /* 0x21 '!' */\n"),
              std::string::npos)
        << header;
    EXPECT_NE(header.find("    {     0,   6,   5,   7,   0,  -6 }, /* 0x41 'A' */\n"),
              std::string::npos);
    EXPECT_NE(header.find("    {     4,   1,   3,   2,   0,  -6 }, /* 0x49 'I' */\n"),
              std::string::npos);
}

TEST(AdvanceBdf, IsAProportionalFontOfTheInkedColumns)
{
    Scratch scratch;
    scratch.write("font.dat", small_font);
    ASSERT_EQ(fontconv(scratch, {"--advance=ink", "font.dat", "small.bdf"}).status, 0);
    const std::string bdf = scratch.read("small.bdf");
    EXPECT_NE(bdf.find("\nFONT -fontconv-small-Medium-R-Normal--12-120-72-72-P-43-ISO8859-1\n"),
              std::string::npos)
        << bdf;
    // The mean advance of 7, 2 and the space's 4, in tenths.
    EXPECT_NE(bdf.find("\nSPACING \"P\"\nAVERAGE_WIDTH 43\n"), std::string::npos);
    EXPECT_NE(bdf.find("ENCODING 65\nSWIDTH 583 0\nDWIDTH 7 0\nBBX 6 12 0 -3\nBITMAP\n"
                       "00\n00\n30\n48\n84\nFC\n84\n00\n00\n00\n00\n00\nENDCHAR\n"),
              std::string::npos);
    EXPECT_NE(bdf.find("ENCODING 73\nSWIDTH 167 0\nDWIDTH 2 0\nBBX 1 12 0 -3\nBITMAP\n"
                       "00\n00\n80\n80\n80\n00\n00\n00\n00\n00\n00\n00\nENDCHAR\n"),
              std::string::npos);
    EXPECT_NE(bdf.find("ENCODING 32\nSWIDTH 333 0\nDWIDTH 4 0\nBBX 0 0 0 0\nBITMAP\nENDCHAR\n"),
              std::string::npos);
}

// What fontTools reads of an sfnt font's advances: the line's, the flags of a fixed pitch,
// and each glyph's advance and left bearing with its outline's extent or its image's metrics.
const char sfnt_metrics[] = R"(
import sys
from fontTools.ttLib import TTFont
f = TTFont(sys.argv[1])
hhea, os2 = f['hhea'], f['OS/2']
print('hhea advanceWidthMax %d minRightSideBearing %d xMaxExtent %d'
      % (hhea.advanceWidthMax, hhea.minRightSideBearing, hhea.xMaxExtent))
print('post isFixedPitch %d, OS/2 bProportion %d xAvgCharWidth %d'
      % (f['post'].isFixedPitch, os2.panose.bProportion, os2.xAvgCharWidth))
for name in f.getGlyphOrder():
    advance, bearing = f['hmtx'][name]
    line = '%s %d %d' % (name, advance, bearing)
    if 'glyf' in f:
        g = f['glyf'][name]
        line += ' x %d to %d' % (g.xMin, g.xMax) if g.numberOfContours else ' blank'
    else:
        m = f['EBDT'].strikeData[0][name].metrics
        line += ' image %d advancing %d' % (m.BearingX, m.Advance)
    print(line)
if 'EBLC' in f:
    print('EBLC widthMax %d' % f['EBLC'].strikes[0].bitmapSizeTable.hori.widthMax)
)";

// In units of 128 a pixel: each glyph's outline or image starts at the pen, the missing
// character's box keeps the cell's 8 columns, and the tables say the pitch is not fixed.
TEST(AdvanceSfnt, TablesHoldEachGlyphsAdvanceAndNoFixedPitch)
{
#ifdef _WIN32
    GTEST_SKIP() << "Python is not run under wine";
#endif
    REQUIRE_INSTALLED("/usr/bin/python3", "python3");
    Scratch scratch;
    if (run_words(scratch, {"/usr/bin/python3", "-c", "import fontTools.ttLib"}).status != 0)
        GTEST_SKIP() << "Python cannot import fontTools (Debian package python3-fonttools)";
    scratch.write("font.dat", small_font);
    scratch.write("metrics.py", sfnt_metrics);
    const std::string line =
        "hhea advanceWidthMax 1024 minRightSideBearing 128 xMaxExtent 896\n"
        "post isFixedPitch 0, OS/2 bProportion 0 xAvgCharWidth 640\n";
    const std::string outlines = line +
                                 ".notdef 1024 128 x 128 to 896\n"
                                 "uni0020 384 0 blank\n"
                                 "uni0041 896 0 x 0 to 768\n"
                                 "uni0049 256 0 x 0 to 128\n";
    const std::string bitmaps = line +
                                ".notdef 1024 128 image 0 advancing 8\n"
                                "uni0020 384 0 image 0 advancing 3\n"
                                "uni0041 896 0 image 0 advancing 7\n"
                                "uni0049 256 0 image 0 advancing 2\n"
                                "EBLC widthMax 8\n";
    for (const std::string form : {"ttf", "otb", "woff2"}) {
        SCOPED_TRACE(form);
        const std::string file = "small." + form;
        const ToolRun run = fontconv(scratch, {"--advance=ink,space=3", "font.dat", file});
        if (form == "woff2" && run.err.find("without the WOFF2 library") != std::string::npos)
            continue;
        ASSERT_EQ(run.status, 0) << run.err;
        const ToolRun metrics = run_words(scratch, {"/usr/bin/python3", "metrics.py", file});
        EXPECT_EQ(metrics.status, 0) << metrics.err;
        EXPECT_EQ(metrics.out, form == "otb" ? bitmaps : outlines);
        if (form != "otb" && std::ifstream("/usr/bin/ots-sanitize")) {
            const ToolRun ots = run_words(scratch, {"/usr/bin/ots-sanitize", file, "clean"});
            EXPECT_EQ(ots.status, 0) << ots.out << ots.err;
        }
    }
}

struct SameCase {
    const char* name;
    bool x11;          // clR8x12, else the 256-glyph font
    std::string text;  // lines parted by '\n', in Latin-1
    std::string advance;
};

std::ostream& operator<<(std::ostream& os, const SameCase& c) { return os << c.name; }

class AdvanceDrawn : public testing::TestWithParam<SameCase> {};

// --sample's picture, the GFX font drawn by the reference drawer, the u8g2 and LVGL fonts
// drawn by their decoders, and Pillow's pictures of the BDF and, through FreeType, of the
// .ttf and .otb, all at scale 1.
TEST_P(AdvanceDrawn, IsTheSamePictureThroughSampleGfxU8g2LvglAndPillow)
{
#ifdef _WIN32
    GTEST_SKIP() << "gcc, ImageMagick and Python are not run under wine";
#endif
    const SameCase& c = GetParam();
    REQUIRE_INSTALLED("/usr/bin/python3", "python3");
    Scratch scratch;
    if (c.x11) {
        REQUIRE_INSTALLED(x11_fonts + "clR8x12.pcf.gz", "xfonts-base");
        ASSERT_EQ(fontconv(scratch, {x11_fonts + "clR8x12.pcf.gz", "font.dat"}).status, 0);
    } else {
        REQUIRE_FULL_FONT();
        scratch.write("font.txt", full_font().text);
        ASSERT_EQ(fontconv(scratch, {"font.txt", "font.dat"}).status, 0);
    }
    // The text in UTF-8 for Pillow, and as --sample writes a line break and a backslash.
    std::string utf8, sample;
    for (unsigned char byte : c.text) {
        const std::string character =
            byte < 0x80 ? std::string(1, static_cast<char>(byte))
                        : std::string{static_cast<char>(0xC0 | byte >> 6),
                                      static_cast<char>(0x80 | (byte & 0x3F))};
        utf8 += character;
        sample += byte == '\n' ? "\\n" : byte == '\\' ? "\\\\" : character;
    }
    const ToolRun draw = fontconv(scratch, {c.advance, "--sample=" + sample, "--scale=1",
                                            "font.dat", "sample.png"});
    ASSERT_EQ(draw.status, 0) << draw.err;
    EXPECT_EQ(draw.err, "");
    const std::string picture = picture_rows(scratch, "sample.png");

    ASSERT_EQ(fontconv(scratch, {c.advance, "font.dat", "font.gfx.h"}).status, 0);
    scratch.write("text.h", "static const char text[] = " + c_string(c.text) + ";\n");
    const ToolRun build =
        run_words(scratch, {"gcc", "-std=c99", "-Wall", "-Wextra", "-pedantic", "-Werror", "-I.",
                            "-I" + display_files, "-DBASELINE_ROW=8", "-o", "text",
                            display_files + "/gfx_text.c"});
    ASSERT_EQ(build.status, 0) << build.out << build.err;
    const ToolRun gfx = run_words(scratch, {"./text"});
    EXPECT_EQ(gfx.status, 0);
    EXPECT_EQ(gfx.out, picture);

    // The u8g2 decoder writes pixels.gray and prints its size, the LVGL one drawn.gray and
    // drawn.size: each as --sample's rows.
    scratch.write("text.txt", utf8);
    const PngHeader png = png_header(scratch.read("sample.png"));
    const std::string size = std::to_string(png.width) + " " + std::to_string(png.height) + "\n";
    ASSERT_EQ(fontconv(scratch, {c.advance, "font.dat", "font.u8g2.h"}).status, 0);
    const ToolRun u8g2_build =
        run_words(scratch, {"gcc", "-std=c99", "-Wall", "-Wextra", "-pedantic", "-Werror", "-I.",
                            "-I" + display_files, "-DFONT=font", "-DBASELINE_ROW=8", "-o",
                            "u8g2_draw", display_files + "/u8g2_draw.c"});
    ASSERT_EQ(u8g2_build.status, 0) << u8g2_build.out << u8g2_build.err;
    const ToolRun u8g2 = run_words(scratch, {"./u8g2_draw"});
    EXPECT_EQ(u8g2.status, 0) << u8g2.err;
    EXPECT_EQ(u8g2.out, size);
    EXPECT_EQ(gray_rows(scratch.read("pixels.gray"), png.width), picture) << "u8g2";

    ASSERT_EQ(fontconv(scratch, {c.advance, "font.dat", "font.lvgl.c"}).status, 0);
    const ToolRun lvgl_build =
        run_words(scratch, {"gcc", "-std=c99", "-Wall", "-Wextra", "-pedantic", "-Werror",
                            "-I" + display_files + "/lvgl9", "-DLV_LVGL_H_INCLUDE_SIMPLE",
                            "-DFONT_NAME=font", "-o", "lvgl_draw", display_files + "/lvgl_draw.c",
                            "font.lvgl.c"});
    ASSERT_EQ(lvgl_build.status, 0) << lvgl_build.out << lvgl_build.err;
    EXPECT_EQ(run_words(scratch, {"./lvgl_draw"}).status, 0);
    EXPECT_EQ(scratch.read("drawn.size"), size);
    EXPECT_EQ(gray_rows(scratch.read("drawn.gray"), png.width), picture) << "LVGL";

    if (run_words(scratch, {"/usr/bin/python3", "-c", "import PIL.BdfFontFile"}).status != 0)
        GTEST_SKIP() << "Python cannot import PIL (Debian package python3-pil)";
    // The BDF through Pillow's own reader, the outlines and the bitmap strike through
    // FreeType at 12 pixels.
    for (const char* font : {"font.bdf", "font.ttf", "font.otb"}) {
        SCOPED_TRACE(font);
        ASSERT_EQ(fontconv(scratch, {c.advance, "font.dat", font}).status, 0);
        const ToolRun pillow = run_words(scratch, {"/usr/bin/python3", display_files +
                                                   "/pillow_sample.py", font, "text.txt", "1",
                                                   "sample.png"});
        EXPECT_EQ(pillow.status, 0) << pillow.err;
        EXPECT_EQ(pillow.out, "same\n") << pillow.err;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, AdvanceDrawn,
    testing::Values(
        SameCase{"X11Pangram", true, "The quick brown fox\njumps over the lazy dog.",
                 "--advance=ink"},
        SameCase{"X11WideSpaces", true, "1 + 1 = 2,\n  [ok]", "--advance=ink,space=7"},
        // An advance of 16, past the 5 bits that a u8g2 glyph's advance takes otherwise.
        SameCase{"X11WidestSpace", true, "a b", "--advance=ink,space=16"},
        SameCase{"FullFontHighBytesAndATab", false, "\xDC" "ber\t\xE9t\xE9 \xD7\xFF|",
                 "--advance=ink,space=1"}));

// The outputs that take --advance, as a refusal lists them.
const std::string proportional = ".png, .gfx.h, .lvgl.c, .u8g2.h, .bdf, .ttf, .otb, .woff2";

class AdvanceRefusal : public testing::TestWithParam<RefusalCase> {};

TEST_P(AdvanceRefusal, WritesNothing) { expect_refused(GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Refusals, AdvanceRefusal,
    testing::Values(
        RefusalCase{"FixedCellsOfAHeader", {"--advance=ink", "font.dat", "font.h"}, small_font,
                    2, "fontconv: --advance applies to " + proportional + ", not .h\n" + try_help},
        RefusalCase{"FixedCellsOfPsf", {"--advance=ink", "font.dat", "font.psf"}, small_font,
                    2, "fontconv: --advance applies to " + proportional + ", not .psf\n" +
                           try_help},
        RefusalCase{"Chart", {"--advance=ink", "font.dat", "chart.png"}, small_font, 2,
                    "fontconv: --advance applies to a --sample picture, not to a chart, whose "
                    "cells are fixed\n" + try_help},
        RefusalCase{"OtherThanInk", {"--advance=cell", "font.dat", "font.bdf"}, small_font, 2,
                    "fontconv: --advance wants ink or ink,space=N, not 'cell'\n" + try_help},
        RefusalCase{"SpaceOfNothing", {"--advance=ink,space=0", "font.dat", "font.bdf"},
                    small_font, 2,
                    "fontconv: --advance=ink,space wants a whole number from 1 to 16, not "
                    "'0'\n" + try_help},
        RefusalCase{"SpaceTooWide", {"--advance=ink,space=17", "font.dat", "font.gfx.h"},
                    small_font, 2,
                    "fontconv: --advance=ink,space wants a whole number from 1 to 16, not "
                    "'17'\n" + try_help}));

} // namespace

// fontconv --advance=ink end to end: the GFX font's and the proportional BDF's glyphs of a
// small font as documented; one text drawn alike by --sample, by the GFX font through a
// reference drawer built by gcc, and by Pillow through the BDF, on the X11 font and the
// 256-glyph font; and the outputs of fixed cells that refuse it.
#include <gtest/gtest.h>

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

struct SameCase {
    const char* name;
    bool x11;          // clR8x12, else the 256-glyph font
    std::string text;  // lines parted by '\n', in Latin-1
    std::string advance;
};

std::ostream& operator<<(std::ostream& os, const SameCase& c) { return os << c.name; }

class AdvanceDrawn : public testing::TestWithParam<SameCase> {};

// --sample's picture, the GFX font drawn by the reference drawer, and Pillow's picture of
// the BDF, all at scale 1.
TEST_P(AdvanceDrawn, IsTheSamePictureThroughSampleGfxAndPillow)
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

    if (run_words(scratch, {"/usr/bin/python3", "-c", "import PIL.BdfFontFile"}).status != 0)
        GTEST_SKIP() << "Python cannot import PIL (Debian package python3-pil)";
    ASSERT_EQ(fontconv(scratch, {c.advance, "font.dat", "font.bdf"}).status, 0);
    scratch.write("text.txt", utf8);
    const ToolRun pillow = run_words(scratch, {"/usr/bin/python3", display_files +
                                               "/pillow_sample.py", "font.bdf", "text.txt",
                                               "1", "sample.png"});
    EXPECT_EQ(pillow.status, 0) << pillow.err;
    EXPECT_EQ(pillow.out, "same\n") << pillow.err;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, AdvanceDrawn,
    testing::Values(
        SameCase{"X11Pangram", true, "The quick brown fox\njumps over the lazy dog.",
                 "--advance=ink"},
        SameCase{"X11WideSpaces", true, "1 + 1 = 2,\n  [ok]", "--advance=ink,space=7"},
        SameCase{"FullFontHighBytesAndATab", false, "\xDC" "ber\t\xE9t\xE9 \xD7\xFF|",
                 "--advance=ink,space=1"}));

class AdvanceRefusal : public testing::TestWithParam<RefusalCase> {};

TEST_P(AdvanceRefusal, WritesNothing) { expect_refused(GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Refusals, AdvanceRefusal,
    testing::Values(
        RefusalCase{"FixedCellsOfAHeader", {"--advance=ink", "font.dat", "font.h"}, small_font,
                    2, "fontconv: --advance applies to .png, .gfx.h, .bdf, not .h\n" + try_help},
        RefusalCase{"FixedCellsOfPsf", {"--advance=ink", "font.dat", "font.psf"}, small_font,
                    2,
                    "fontconv: --advance applies to .png, .gfx.h, .bdf, not .psf\n" + try_help},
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

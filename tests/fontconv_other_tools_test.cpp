// What other tools make of the files that fontconv writes: bdftopcf compiles its BDF,
// FontForge opens it and makes Windows and bitmap TrueType fonts of it, psfxtable reads its
// PSF and the table, and bdf2psf makes the same bitmaps of its BDF. A case whose tool is not
// installed is skipped, saying which.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/support/bitmap_fonts.h"
#include "tests/support/fixtures.h"
#include "tests/support/fontconv_support.h"
#include "tests/support/independent_decoders.h"
#include "tests/support/scratch.h"

TEST(OtherTools, BdftopcfCompilesTheBdfAndFreeTypeReadsThePcfBack)
{
    REQUIRE_INSTALLED("/usr/bin/bdftopcf", "xfonts-utils");
    Scratch scratch;
    const std::string font = random_font(5);
    scratch.write("font.dat", font);
    ASSERT_EQ(fontconv(scratch, {"font.dat", "font.bdf"}).status, 0);
    const RunResult compiled =
        run_words(scratch, {"/usr/bin/bdftopcf", "-o", "font.pcf", "font.bdf"});
    ASSERT_EQ(compiled.status, 0) << compiled.err;
    EXPECT_EQ(compiled.err, "");
    ASSERT_EQ(fontconv(scratch, {"font.pcf", "back.dat"}).status, 0);
    EXPECT_EQ(scratch.read("back.dat"), font);
}

TEST(OtherTools, FontForgeOpensTheBdfAndItsRasterAndBitmapTrueTypeFontsReadBack)
{
    REQUIRE_INSTALLED("/usr/bin/python3", "python3");
    Scratch scratch;
    if (run_words(scratch, {"/usr/bin/python3", "-c", "import fontforge"}).status != 0)
        GTEST_SKIP() << "Python cannot import fontforge (Debian package python3-fontforge)";
    const std::string font = random_font(9);
    scratch.write("font.dat", font);
    ASSERT_EQ(fontconv(scratch, {"font.dat", "font.bdf"}).status, 0);
    scratch.write("open.py", "import fontforge\n"
                             "font = fontforge.open('font.bdf')\n"
                             "print(font.familyname, sum(1 for g in font.glyphs()))\n"
                             "font.generate('font.fon', bitmap_type='fon')\n"
                             "font.generate('font.otb', bitmap_type='otb')\n");
    const RunResult opened = run_words(scratch, {"/usr/bin/python3", "open.py"});
    ASSERT_EQ(opened.status, 0) << opened.err;
    EXPECT_EQ(opened.out, "font 256\n");

    ASSERT_EQ(fontconv(scratch, {"font.otb", "otb.dat"}).status, 0);
    EXPECT_EQ(scratch.read("otb.dat"), font);
    // FontForge fills its Windows font by Latin-1 positions, but marks it ANSI, where bytes
    // 0x80 to 0x9F are code page 1252's, so those are left out of the comparison.
    ASSERT_EQ(fontconv(scratch, {"font.fon", "fon.dat"}).status, 0);
    auto outside_c1 = [](unsigned char c) { return c < 0x80 || c > 0x9F; };
    EXPECT_EQ(records_where(scratch.read("fon.dat"), outside_c1),
              records_where(font, outside_c1));
}

TEST(OtherTools, PsfxtableReadsThePsfAndItsTable)
{
    REQUIRE_INSTALLED("/usr/bin/psfxtable", "kbd");
    for (const char* charset : {"iso-8859-1", "cp437"}) {
        Scratch scratch;
        // Code 17 is 'A' (0x41), code 82 is byte 0x82, code 208 is byte 0x00; code 209, byte
        // 0x01, is missing.
        const std::string font = record(17, {1}) + record(82, {3}) + record(208, {2});
        scratch.write("font.dat", font);
        ASSERT_EQ(fontconv(scratch, {"--charset", charset, "font.dat", "font.psf"}).status,
                  0);
        ASSERT_EQ(
            run_words(scratch, {"/usr/bin/psfxtable", "-i", "font.psf", "-ot", "table.txt"})
                .status,
            0);
        const bool pc = std::string(charset) == "cp437";
        std::string expected;
        for (int position = 0; position < 256; ++position) {
            char line[32];
            const char* character = position == 0      ? "U+0000"
                                    : position == 0x41 ? "U+0041"
                                    : position == 0x82 ? (pc ? "U+00e9" : "U+0082")
                                                       : "";
            std::snprintf(line, sizeof line, "0x%03x\t%s\n", position, character);
            expected += line;
        }
        EXPECT_EQ(without_comments(scratch.read("table.txt")), expected) << charset;
        const std::string psf = scratch.read("font.psf");
        // U+00E9 is byte 0xE9 of Latin-1, code 185.
        EXPECT_EQ(records_of(glyphs_of_psf(psf, scratch.read("table.txt"))),
                  pc ? record(17, {1}) + record(185, {3}) + record(208, {2}) : font);
    }
}

TEST(OtherTools, Bdf2psfMakesThePsfBitmapsOfFontconv)
{
    REQUIRE_INSTALLED("/usr/bin/bdf2psf", "bdf2psf");
    Scratch scratch;
    const std::string font = random_font(13);
    scratch.write("font.dat", font);
    ASSERT_EQ(fontconv(scratch, {"font.dat", "font.bdf"}).status, 0);
    ASSERT_EQ(fontconv(scratch, {"font.dat", "font.psf"}).status, 0);
    std::string symbols;
    for (int c = 0; c < 256; ++c) {
        char line[16];
        std::snprintf(line, sizeof line, "U+%04X\n", c);
        symbols += line;
    }
    scratch.write("latin1.set", symbols);
    scratch.write("none.equivalents", "");
    const RunResult made = run_words(scratch, {"/usr/bin/bdf2psf", "--fb", "font.bdf",
                                               "none.equivalents", "latin1.set", "256",
                                               "theirs.psf"});
    ASSERT_EQ(made.status, 0) << made.err;
    ASSERT_EQ(
        run_words(scratch, {"/usr/bin/psfxtable", "-i", "theirs.psf", "-ot", "theirs.txt"}).status,
        0);
    ASSERT_EQ(
        run_words(scratch, {"/usr/bin/psfxtable", "-i", "font.psf", "-ot", "ours.txt"}).status, 0);
    const auto theirs = glyphs_of_psf(scratch.read("theirs.psf"), scratch.read("theirs.txt"));
    const auto ours = glyphs_of_psf(scratch.read("font.psf"), scratch.read("ours.txt"));
    // bdf2psf leaves out the control characters; every other character is there.
    EXPECT_EQ(theirs.size(), 256u - 65);
    for (const auto& [character, rows] : theirs)
        EXPECT_EQ(rows, ours.at(character)) << "character " << character;
    EXPECT_EQ(records_of(ours), font);
}

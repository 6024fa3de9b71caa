// fontconv's Adafruit GFX fonts end to end: the header of a small font as documented; every
// header compiled by gcc and clang, as C and C++, against the library's structures as it
// documents them, and decoded by a reference decoder that draws each glyph as the library
// does, the cursor's line where fontconv's BDF puts the baseline, which must give back
// font.dat; built for the ATmega328P with the font in flash; and the fonts it refuses.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/fixtures.h"
#include "tests/support/fontconv_support.h"
#include "tests/support/scratch.h"

namespace {

const std::string display_files = DISPLAY_TEST_FILES;

// The 'A' of a small font: rows 2 to 6 inked, columns 1 to 6.
const std::string letter_a = record(17, {0, 0, 0x18, 0x24, 0x42, 0x7E, 0x42});

TEST(GfxText, StatesTheLayoutAndPacksEachGlyphsBox)
{
    Scratch scratch;
    // 'A', then 'C' with no pixel; 'B' is missing.
    scratch.write("font.dat", letter_a + record(19));
    const ToolRun run = fontconv(scratch, {"font.dat", "small.gfx.h"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out + run.err, "");
    EXPECT_EQ(scratch.read("small.gfx.h"),
              "/* An 8 x 12 bitmap font for the Adafruit GFX library, written by fontconv.\n"
              " *\n"
              " * Include it after Adafruit_GFX.h, which declares GFXfont, and draw with\n"
              " * setFont(&small). A glyph's bitmap is its box of set pixels, row after\n"
              " * row, packed across bytes from bit 7; the cursor's line is the lowest row\n"
              " * above the baseline, 9 rows below the top of the 12-row line. A character\n"
              " * that the font lacks has an entry of zeros. In flash on AVR (PROGMEM).\n"
              " */\n"
              "#ifndef SMALL_GFX_H\n"
              "#define SMALL_GFX_H\n"
              "\n"
              "#ifdef __AVR__\n"
              "#include <avr/pgmspace.h>\n"
              "#endif\n"
              "#ifndef PROGMEM\n"
              "#define PROGMEM\n"
              "#endif\n"
              "\n"
              "static const uint8_t smallBitmaps[] PROGMEM = {\n"
              // 001100 010010 100001 111111 100001, 30 bits from bit 7 on.
              "    0x31, 0x28, 0x7F, 0x84,\n"
              "};\n"
              "\n"
              "/* bitmapOffset, width, height, xAdvance, xOffset, yOffset */\n"
              "static const GFXglyph smallGlyphs[] PROGMEM = {\n"
              "    {     0,   6,   5,   8,   1,  -6 }, /* 0x41 'A' */\n"
              "    {     4,   0,   0,   0,   0,   0 }, /* 0x42 'B' */\n"
              "    {     4,   0,   0,   8,   0,   0 }, /* 0x43 'C' */\n"
              "};\n"
              "\n"
              "static const GFXfont small PROGMEM = {\n"
              "    (uint8_t *)smallBitmaps,\n"
              "    (GFXglyph *)smallGlyphs,\n"
              "    0x41, 0x43, 12\n"
              "};\n"
              "\n"
              "#endif\n");
}

// The baseline of the BDF that fontconv writes of the same font: the row above which
// FONT_ASCENT rows stand.
int bdf_ascent(const Scratch& scratch)
{
    EXPECT_EQ(fontconv(scratch, {"font.dat", "font.bdf"}).status, 0);
    std::istringstream words(scratch.read("font.bdf"));
    std::string word;
    int ascent = -1;
    while (words >> word)
        if (word == "FONT_ASCENT")
            words >> ascent;
    return ascent;
}

struct DecodeCase {
    const char* name;
    const char* compiler;
    const char* standard;
    const char* extension;
};

std::ostream& operator<<(std::ostream& os, const DecodeCase& c) { return os << c.name; }

class GfxDecoder : public testing::TestWithParam<DecodeCase> {};

TEST_P(GfxDecoder, DrawsEveryGlyphBackIntoFontDat)
{
#ifdef _WIN32
    GTEST_SKIP() << "gcc and clang are not run under wine";
#endif
    const DecodeCase& c = GetParam();
    // Every code in random order; the sample font, with gaps among its characters; and a
    // real font with a space, from X11.
    std::vector<std::string> fonts = {shuffled_font(21, 256),
                                      fontpack_data(Scratch().read(SAMPLE_FONT))};
    Scratch x11;
    if (fontconv(x11, {"/usr/share/fonts/X11/misc/clR8x12.pcf.gz", "x11.dat"}).status == 0)
        fonts.push_back(x11.read("x11.dat"));
    for (const std::string& data : fonts) {
        Scratch scratch;
        scratch.write("font.dat", data);
        const ToolRun convert = fontconv(scratch, {"font.dat", "font.gfx.h"});
        ASSERT_EQ(convert.status, 0) << convert.err;
        const std::string source = std::string("decode") + c.extension;
        scratch.write(source, read_whole(display_files + "/gfx_decode.c"));
        const ToolRun build =
            run_words(scratch, {c.compiler, std::string("-std=") + c.standard, "-Wall",
                                "-Wextra", "-pedantic", "-Werror", "-I.", "-I" + display_files,
                                "-DBASELINE_ROW=" + std::to_string(bdf_ascent(scratch) - 1),
                                "-o", "decode", source});
        ASSERT_EQ(build.status, 0) << build.out << build.err;
        EXPECT_EQ(build.out + build.err, "");
        ASSERT_EQ(run_words(scratch, {"./decode"}).status, 0);
        EXPECT_EQ(scratch.read("back.dat"), records_by_character(data));
    }
}

INSTANTIATE_TEST_SUITE_P(Compilers, GfxDecoder,
                         testing::Values(DecodeCase{"GccC99", "gcc", "c99", ".c"},
                                         DecodeCase{"GxxCxx11", "g++", "c++11", ".cpp"},
                                         DecodeCase{"ClangC11", "clang", "c11", ".c"},
                                         DecodeCase{"ClangxxCxx17", "clang++", "c++17", ".cpp"}));

TEST(GfxAvr, BuildsForTheAtmega328pWithTheFontInFlash)
{
    REQUIRE_INSTALLED("/usr/bin/avr-g++", "gcc-avr");
    REQUIRE_INSTALLED("/usr/lib/avr/include/avr/pgmspace.h", "avr-libc");
    Scratch scratch;
    scratch.write("font.dat", shuffled_font(21, 256));
    ASSERT_EQ(fontconv(scratch, {"font.dat", "font.gfx.h"}).status, 0);
    // Reads every byte of the font, so that all of it is linked.
    scratch.write("main.cpp", "#include \"gfxfont.h\"\n"
                              "#include \"font.gfx.h\"\n"
                              "volatile uint8_t sink;\n"
                              "int main()\n"
                              "{\n"
                              "    for (unsigned i = 0; i < sizeof fontBitmaps; ++i)\n"
                              "        sink = pgm_read_byte(&fontBitmaps[i]);\n"
                              "    for (unsigned i = 0; i < sizeof fontGlyphs; ++i)\n"
                              "        sink = pgm_read_byte((const uint8_t *)fontGlyphs + i);\n"
                              "    sink = pgm_read_byte(&font.yAdvance);\n"
                              "}\n");
    const ToolRun build = run_words(
        scratch, {"/usr/bin/avr-g++", "-mmcu=atmega328p", "-Os", "-Wall", "-Wextra", "-pedantic",
                  "-Werror", "-I.", "-I" + display_files, "-o", "font.elf", "main.cpp"});
    ASSERT_EQ(build.status, 0) << build.out << build.err;
    EXPECT_EQ(build.out + build.err, "");
    const ToolRun size = run_words(scratch, {"/usr/bin/avr-size", "font.elf"});
    ASSERT_EQ(size.status, 0) << size.err;
    std::istringstream lines(size.out);
    std::string header;
    long text = 0, data = -1;
    std::getline(lines, header);
    lines >> text >> data;
    // The glyph table alone is 7 bytes a character.
    EXPECT_GE(text, 256 * 7);
    EXPECT_LE(data, 2);
}

class GfxRefusal : public testing::TestWithParam<RefusalCase> {};

TEST_P(GfxRefusal, WritesNothing) { expect_refused(GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Refusals, GfxRefusal,
    testing::Values(
        RefusalCase{"EmptyFont", {"font.dat", "font.gfx.h"}, "", 1,
                    "fontconv: font.gfx.h: the font has no glyph, and a GFX font has at "
                    "least one\n"},
        RefusalCase{"CodeTwice", {"font.dat", "font.gfx.h"}, letter_a + record(3) + letter_a,
                    1,
                    "fontconv: font.gfx.h: code 17 (the character of byte 0x41) has more "
                    "than one glyph; a GFX font holds one glyph a character\n"}));

TEST(GfxName, ComesFromTheOptionOrTheFileLessItsEnding)
{
    Scratch scratch;
    scratch.write("font.dat", letter_a);
    ASSERT_EQ(fontconv(scratch, {"font.dat", "My Font.GFX.H"}).status, 0);
    EXPECT_NE(scratch.read("My Font.GFX.H").find("\nstatic const GFXfont My_Font PROGMEM = {\n"),
              std::string::npos);
    ASSERT_EQ(fontconv(scratch, {"--name=tiny", "font.dat", "font.gfx.h"}).status, 0);
    const std::string header = scratch.read("font.gfx.h");
    EXPECT_NE(header.find("\nstatic const GFXglyph tinyGlyphs[] PROGMEM = {\n"), std::string::npos);
    EXPECT_NE(header.find("\n#ifndef TINY_GFX_H\n"), std::string::npos);
}

} // namespace

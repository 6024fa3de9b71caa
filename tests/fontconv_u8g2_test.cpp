// fontconv's u8g2 fonts end to end: the array of a small font as the format lays it out; a
// decoder written from the format's description, built by gcc and clang as C and C++
// against the section macro as the library defines it, which draws texts with the font as
// the library draws a string and must give the pixels of fontconv --sample, through the
// 8-bit glyphs and through the Unicode part; arrays no larger than u8g2's own converter makes
// of the same fonts; the name; and the fonts it refuses.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/fixtures.h"
#include "tests/support/fontconv_support.h"
#include "tests/support/full_font.h"
#include "tests/support/scratch.h"

namespace {

const std::string display_files = DISPLAY_TEST_FILES;

// The 'A' of a small font: rows 2 to 6 inked, columns 1 to 6.
const std::string letter_a = record(17, {0, 0, 0x18, 0x24, 0x42, 0x7E, 0x42});

TEST(U8g2Array, StatesTheHeaderAndCodesEachGlyphsBox)
{
    Scratch scratch;
    // 'A', then 'C' with no pixel; 'B' is missing.
    scratch.write("font.dat", letter_a + record(19));
    const ToolRun run = fontconv(scratch, {"font.dat", "small.u8g2.h"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out + run.err, "");
    EXPECT_EQ(
        scratch.read("small.u8g2.h"),
        "/* An 8 x 12 bitmap font for the u8g2 library, written by fontconv.\n"
        " *\n"
        " * Include it after U8g2lib.h (or u8g2.h), which defines U8G2_FONT_SECTION, and\n"
        " * draw with setFont(small). Each glyph is its box of set pixels,\n"
        " * run-length coded; the baseline is 9 rows below the top of the 12-row line.\n"
        " * Characters past 0xFF are drawn by drawUTF8.\n"
        " */\n"
        "#ifndef SMALL_U8G2_H\n"
        "#define SMALL_U8G2_H\n"
        "\n"
        "static const uint8_t small[45] U8G2_FONT_SECTION(\"small\") = {\n"
        // 2 glyphs, box mode 0, runs of 1 and 1 bits (the first pair of the shortest); a
        // width, height, x, y and advance of 3, 3, 2, 3 and 5 bits; the box around all, 6 x 5
        // at (1, 2); 'A' 7 high, no 'g' or '('; 'A' at 0, nothing at or past 'a' (the end,
        // 14), the Unicode part at 16.
        "    0x02, 0x00, 0x01, 0x01, 0x03, 0x03, 0x02, 0x03, 0x05, 0x06, 0x05, 0x01,\n"
        "    0x02, 0x07, 0x00, 0x07, 0x00, 0x00, 0x00, 0x00, 0x0E, 0x00, 0x10,"
        // 'A', 10 bytes: 6 x 5 at (1, 2) advancing 8, 0xEE 0xC6 from bit 0 on; then its 30
        // pixels, 001100 010010 100001 111111 100001, as runs of 0 and 1 with repeats.
        " 0x41,\n"
        "    0x0A, 0xEE, 0xC6, 0x99, 0x6A, 0xB9, 0x36, 0x7F, 0x6D, 0x43,"
        // 'C', 4 bytes: 0 x 0 at (0, 0) advancing 8, and no pixels; the end of the 8-bit
        // glyphs; a lookup table of one entry, which skips itself; no Unicode glyph.
        " 0x04, 0x80,\n"
        "    0xC4, 0x00, 0x00, 0x00, 0x04, 0xFF, 0xFF, 0x00, 0x00,\n"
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

enum class TestFont { sample, x11, full };

std::string font_data(TestFont font)
{
    Scratch scratch;
    switch (font) {
    case TestFont::sample:
        return fontpack_data(scratch.read(SAMPLE_FONT));
    case TestFont::x11:
        return fontconv(scratch, {x11_fonts + "clR8x12.pcf.gz", "x11.dat"}).status == 0
                   ? scratch.read("x11.dat")
                   : "";
    case TestFont::full:
        scratch.write("full.txt", full_font().text);
        return fontconv(scratch, {"full.txt", "full.dat"}).status == 0 ? scratch.read("full.dat")
                                                                       : "";
    }
    return "";
}

struct DrawCase {
    const char* name;
    TestFont font;
    std::string charset; // --charset, or empty for ISO 8859-1
    std::string text;    // its lines apart by line feeds, no backslash
};

// The text as --sample takes it, a line feed written \n.
std::string sample_text(const std::string& text)
{
    std::string escaped;
    for (char c : text)
        escaped += c == '\n' ? std::string("\\n") : std::string(1, c);
    return escaped;
}

std::ostream& operator<<(std::ostream& os, const DrawCase& c) { return os << c.name; }

struct Compiler {
    const char* compiler;
    const char* standard;
    const char* extension;
};

const Compiler compilers[] = {{"gcc", "c99", ".c"},
                              {"g++", "c++11", ".cpp"},
                              {"clang", "c11", ".c"},
                              {"clang++", "c++17", ".cpp"}};

class U8g2Decoder : public testing::TestWithParam<DrawCase> {};

TEST_P(U8g2Decoder, DrawsTheTextsPixelsOfTheSample)
{
#ifdef _WIN32
    GTEST_SKIP() << "the compilers and ImageMagick are not run under wine";
#endif
    const DrawCase& c = GetParam();
    if (c.font != TestFont::sample)
        REQUIRE_INSTALLED(x11_fonts + "clR8x12.pcf.gz", "xfonts-base");
    if (c.font == TestFont::full)
        REQUIRE_FULL_FONT();
    REQUIRE_INSTALLED("/usr/bin/convert", "imagemagick");
    Scratch scratch;
    scratch.write("font.dat", font_data(c.font));
    std::vector<std::string> charset;
    if (!c.charset.empty())
        charset.push_back("--charset=" + c.charset);
    auto with_charset = [&](std::vector<std::string> words) {
        words.insert(words.begin(), charset.begin(), charset.end());
        return words;
    };
    const ToolRun convert = fontconv(scratch, with_charset({"font.dat", "font.u8g2.h"}));
    ASSERT_EQ(convert.status, 0) << convert.err;
    const ToolRun sample = fontconv(scratch, with_charset({"--sample=" + sample_text(c.text),
                                                           "--scale=1", "font.dat", "sample.png"}));
    ASSERT_EQ(sample.status, 0) << sample.err;
    EXPECT_EQ(sample.out + sample.err, "");
    const PngHeader png = png_header(scratch.read("sample.png"));
    ASSERT_EQ(run_words(scratch, {"convert", "sample.png", "-depth", "8", "gray:sample.gray"})
                  .status,
              0);
    scratch.write("text.txt", c.text);
    for (const Compiler& compiler : compilers) {
        SCOPED_TRACE(compiler.compiler);
        const std::string source = std::string("draw") + compiler.extension;
        scratch.write(source, read_whole(display_files + "/u8g2_draw.c"));
        const ToolRun build = run_words(
            scratch,
            {compiler.compiler, std::string("-std=") + compiler.standard, "-Wall", "-Wextra",
             "-pedantic", "-Werror", "-I.", "-I" + display_files, "-DFONT=font",
             "-DBASELINE_ROW=" + std::to_string(bdf_ascent(scratch) - 1), "-o", "draw", source});
        ASSERT_EQ(build.status, 0) << build.out << build.err;
        EXPECT_EQ(build.out + build.err, "");
        const ToolRun draw = run_words(scratch, {"./draw"});
        ASSERT_EQ(draw.status, 0) << draw.err;
        EXPECT_EQ(draw.out, std::to_string(png.width) + " " + std::to_string(png.height) + "\n");
        EXPECT_TRUE(scratch.read("pixels.gray") == scratch.read("sample.gray"))
            << "the decoder's picture differs from the sample's";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, U8g2Decoder,
    testing::Values(
        // No space and no lowercase: the 'a' offset is the end of the glyphs.
        DrawCase{"SampleFontLines", TestFont::sample, "",
                 "0123456789\nABCDEFGHIJKLMNOPQRSTUVWXYZ"},
        DrawCase{"X11Pangram", TestFont::x11, "",
                 "The quick brown fox\njumps over the lazy dog. [x] {~} @_|"},
        // Control characters, the tab among them, and Latin-1's high half.
        DrawCase{"EveryCodeLatin1", TestFont::full, "",
                 "\x01\t\x1F" "A\xC3\x9C" "ber \xC3\xA9t\xC3\xA9 \xC3\x97\xC3\xBF\xC2\xA0"},
        // Past U+00FF: Cyrillic and box drawing through the Unicode part, among ASCII and
        // KOI8-R's few characters below U+0100 (the degree sign).
        DrawCase{"EveryCodeKoi8rUnicodePart", TestFont::full, "koi8-r",
                 "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82, "
                 "\xD0\xBC\xD0\xB8\xD1\x80 \xE2\x94\x80\xE2\x95\xAC\xE2\x96\x88\nAz 9\xC2\xB0"}));

// The number of bytes the array declares, which must be the bytes it holds.
std::size_t array_size(const std::string& header)
{
    std::smatch declared;
    EXPECT_TRUE(std::regex_search(header, declared, std::regex(R"(\[(\d+)\] U8G2_FONT_SECTION)")));
    std::size_t held = 0;
    for (std::size_t at = header.find("0x", header.find("= {")); at != std::string::npos;
         at = header.find("0x", at + 1))
        ++held;
    const std::size_t size = declared.empty() ? 0 : std::stoul(declared[1]);
    EXPECT_EQ(size, held);
    return size;
}

struct SizeCase {
    const char* name;
    TestFont font;
    std::size_t converters_size;
};

std::ostream& operator<<(std::ostream& os, const SizeCase& c) { return os << c.name; }

class U8g2Size : public testing::TestWithParam<SizeCase> {};

TEST_P(U8g2Size, IsNoLargerThanTheLibrarysConverterMakes)
{
    const SizeCase& c = GetParam();
    if (c.font != TestFont::sample)
        REQUIRE_INSTALLED(x11_fonts + "clR8x12.pcf.gz", "xfonts-base");
    if (c.font == TestFont::full)
        REQUIRE_FULL_FONT();
    Scratch scratch;
    scratch.write("font.dat", font_data(c.font));
    ASSERT_EQ(fontconv(scratch, {"font.dat", "font.u8g2.h"}).status, 0);
    EXPECT_LE(array_size(scratch.read("font.u8g2.h")), c.converters_size);
}

// The sizes of the arrays that u8g2's converter, bdfconv, makes of fontconv's BDF of each
// font, measured once by hand with bdfconv built from u8g2's tools/font/bdfconv (commit
// ab9e48b2, `make` there):
//
//     fontconv FONT font.bdf
//     bdfconv -f 1 -m '0-255' -n font font.bdf -o font.c
//
// and the N of `const uint8_t font[N]` in font.c. FONT is examples/font.txt; clR8x12.pcf.gz
// of xfonts-base; and the 256-glyph font of tests/support/full_font.h. bdfconv picks its run
// bits as fontconv does, but by the bits of the glyphs rather than their bytes.
INSTANTIATE_TEST_SUITE_P(Fonts, U8g2Size,
                         testing::Values(SizeCase{"SampleFont", TestFont::sample, 405},
                                         SizeCase{"X11Clean", TestFont::x11, 1541},
                                         SizeCase{"EveryCode", TestFont::full, 3063}));

class U8g2Refusal : public testing::TestWithParam<RefusalCase> {};

TEST_P(U8g2Refusal, WritesNothing) { expect_refused(GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Refusals, U8g2Refusal,
    testing::Values(
        RefusalCase{"EmptyFont", {"font.dat", "font.u8g2.h"}, "", 1,
                    "fontconv: font.u8g2.h: the font has no glyph, and a u8g2 font has at "
                    "least one\n"},
        RefusalCase{"CodeTwice", {"font.dat", "font.u8g2.h"}, letter_a + record(3) + letter_a,
                    1,
                    "fontconv: font.u8g2.h: code 17 (the character of byte 0x41) has more "
                    "than one glyph; a u8g2 font holds one glyph a character\n"},
        // Byte 0xA5 is no character of ISO 8859-3.
        RefusalCase{"ByteWithoutACharacter",
                    {"--charset=iso-8859-3", "font.dat", "font.u8g2.h"},
                    letter_a + record(0xA5 - 48),
                    1,
                    "fontconv: font.u8g2.h: the glyph for byte 0xA5 (no character in "
                    "iso-8859-3) has no place: a u8g2 font places a glyph by its Unicode "
                    "character; give a --charset in which its byte has one\n"}));

TEST(U8g2Name, ComesFromTheOptionOrTheFileLessItsEnding)
{
    Scratch scratch;
    scratch.write("font.dat", letter_a);
    ASSERT_EQ(fontconv(scratch, {"font.dat", "My Font.U8G2.H"}).status, 0);
    const std::string named = scratch.read("My Font.U8G2.H");
    EXPECT_NE(named.find("\nstatic const uint8_t My_Font["), std::string::npos);
    EXPECT_NE(named.find("] U8G2_FONT_SECTION(\"My_Font\") = {\n"), std::string::npos);
    ASSERT_EQ(fontconv(scratch, {"--name=tiny", "font.dat", "font.u8g2.h"}).status, 0);
    const std::string header = scratch.read("font.u8g2.h");
    EXPECT_NE(header.find("U8G2_FONT_SECTION(\"tiny\")"), std::string::npos);
    EXPECT_NE(header.find("\n#ifndef TINY_U8G2_H\n"), std::string::npos);
}

} // namespace

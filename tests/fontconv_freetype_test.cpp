// The FreeType reader end to end, on small BDF fonts written here: glyphs placed by the
// ascent and their offsets, the charsets (a Unicode font through the charset's bytes, a font
// registered in a one-byte charset, the registry in the font's name alone), gzipped BDF,
// glyphs that no encoding places, and the words of every refusal.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/support/bitmap_fonts.h"
#include "tests/support/fixtures.h"
#include "tests/support/fontconv_support.h"
#include "tests/support/scratch.h"

TEST(FreeTypeReader, PlacesGlyphsByTheAscentAndTheirOffsetsInCodeOrder)
{
    Scratch scratch;
    // A 10-pixel line, ascent 8: 'A' is 3 x 2 at x 2, its bottom 1 below the baseline, so
    // its rows are 7 and 8. 'B' comes first in the file, '1' is absent, the space has no
    // width and so no pixels.
    scratch.write("font.bdf", bdf(8, 10, 8,
                                  {bdf_glyph('B', "8 1 0 0", "FF\n"),
                                   bdf_glyph(' ', "0 10 0 -2", repeated("00\n", 10)),
                                   bdf_glyph('A', "3 2 2 -1", "E0\nA0\n"),
                                   bdf_glyph('0', "8 10 0 -2", "80\n40\n20\n10\n08\n04\n02\n"
                                                               "01\n81\n42\n")}));
    const ToolRun conversion = fontconv(scratch, {"font.bdf", "font.dat"});
    ASSERT_EQ(conversion.status, 0) << conversion.err;
    EXPECT_EQ(scratch.read("font.dat"),
              record(0, {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01, 0x81, 0x42}) +
                  record(17, {0, 0, 0, 0, 0, 0, 0, 0x38, 0x28}) +
                  record(18, {0, 0, 0, 0, 0, 0, 0, 0xFF}) + record(240));
}

TEST(FreeTypeReader, TakesTheCharsetsBytesThroughAUnicodeFont)
{
    Scratch scratch;
    scratch.write("font.bdf", bdf(8, 12, 9,
                                  {bdf_glyph(0x2591, "8 1 0 0", "7E\n"),
                                   bdf_glyph(0x00E9, "8 1 0 0", "18\n")},
                                  "ISO10646", "1"));
    ASSERT_EQ(fontconv(scratch, {"--charset=cp437", "font.bdf", "pc.dat"}).status, 0);
    // U+00E9 is byte 0x82 (code 82), U+2591 is byte 0xB0 (code 128).
    EXPECT_EQ(scratch.read("pc.dat"), record(82, {0, 0, 0, 0, 0, 0, 0, 0, 0x18}) +
                                          record(128, {0, 0, 0, 0, 0, 0, 0, 0, 0x7E}));
    ASSERT_EQ(fontconv(scratch, {"font.bdf", "latin.dat"}).status, 0);
    EXPECT_EQ(scratch.read("latin.dat"), record(185, {0, 0, 0, 0, 0, 0, 0, 0, 0x18}));
}

TEST(FreeTypeReader, ReadsAFontRegisteredInAOneByteCharsetInItsOwnUnlessTold)
{
    Scratch scratch;
    // KOI8-R's byte 0xE1 is U+0410, the Cyrillic A, which is byte 0x80 in code page 866.
    scratch.write("font.bdf", bdf(8, 12, 9, {bdf_glyph(0xE1, "8 1 0 0", "3C\n")}, "KOI8", "R"));
    ASSERT_EQ(fontconv(scratch, {"font.bdf", "own.dat"}).status, 0);
    EXPECT_EQ(scratch.read("own.dat"), record(0xE1 - 48, {0, 0, 0, 0, 0, 0, 0, 0, 0x3C}));
    ASSERT_EQ(fontconv(scratch, {"--charset=CP866", "font.bdf", "told.dat"}).status, 0);
    EXPECT_EQ(scratch.read("told.dat"), record(0x80 - 48, {0, 0, 0, 0, 0, 0, 0, 0, 0x3C}));
    // Written back, the font stays in its charset.
    ASSERT_EQ(fontconv(scratch, {"font.bdf", "again.bdf"}).status, 0);
    const std::string again = scratch.read("again.bdf");
    EXPECT_NE(again.find("CHARSET_REGISTRY \"KOI8\"\nCHARSET_ENCODING \"R\"\n"),
              std::string::npos);
    EXPECT_NE(again.find("STARTCHAR uni0410\nENCODING 225\n"), std::string::npos);
}

TEST(FreeTypeReader, ReadsGzippedBdfAsItReadsGzippedPcf)
{
    REQUIRE_INSTALLED("/bin/gzip", "gzip");
    Scratch scratch;
    scratch.write("font.dat", random_font(5, false));
    ASSERT_EQ(fontconv(scratch, {"font.dat", "font.bdf"}).status, 0);
    scratch.write("font.BDF.GZ", run_words(scratch, {"/bin/gzip", "-9c", "font.bdf"}).out);
    const ToolRun run = fontconv(scratch, {"font.BDF.GZ", "back.dat"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(scratch.read("back.dat"), scratch.read("font.dat"));
}

// The text of a BDF font without its CHARSET_REGISTRY and CHARSET_ENCODING properties, its
// registry in its FONT name only.
std::string without_charset_properties(std::string text)
{
    for (const char* property : {"CHARSET_REGISTRY", "CHARSET_ENCODING"}) {
        const std::size_t at = text.find(property);
        text.erase(at, text.find('\n', at) + 1 - at);
    }
    const std::size_t count = text.find("STARTPROPERTIES 6");
    text.replace(count, 17, "STARTPROPERTIES 4");
    return text;
}

TEST(FreeTypeReader, TakesTheRegistryFromTheFontNameWhenNoPropertyGivesIt)
{
    Scratch scratch;
    scratch.write("latin.bdf",
                  without_charset_properties(bdf(8, 12, 9, {bdf_glyph(0xC9, "8 1 0 0", "81\n"),
                                                            bdf_glyph('A', "8 1 0 0", "FF\n")})));
    ToolRun run = fontconv(scratch, {"latin.bdf", "latin.dat"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(scratch.read("latin.dat"), record(17, {0, 0, 0, 0, 0, 0, 0, 0, 0xFF}) +
                                             record(153, {0, 0, 0, 0, 0, 0, 0, 0, 0x81}));
    // U+2591, code page 437's byte 0xB0, is only found through Unicode.
    scratch.write("unicode.bdf", without_charset_properties(
                                     bdf(8, 12, 9, {bdf_glyph(0x2591, "8 1 0 0", "7E\n")},
                                         "ISO10646", "1")));
    run = fontconv(scratch, {"--charset=cp437", "unicode.bdf", "pc.dat"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(scratch.read("pc.dat"), record(0xB0 - 48, {0, 0, 0, 0, 0, 0, 0, 0, 0x7E}));
}

// FontForge writes ISO646 fonts so: a glyph of ENCODING -1 has no character unless a second
// number gives it one.
TEST(FreeTypeReader, CountsTheGlyphsThatNoEncodingPlacesAndLeavesThemOut)
{
    Scratch scratch;
    scratch.write("font.bdf", bdf(8, 12, 9,
                                  {bdf_glyph('A', "8 1 0 0", "FF\n"),
                                   bdf_glyph(-1, "8 1 0 0", "0F\n"),
                                   "ENCODING -1 66\nSWIDTH 500 0\nDWIDTH 8 0\nBBX 8 1 0 0\n"
                                   "BITMAP\n3C\n",
                                   bdf_glyph(-1, "8 1 0 0", "F0\n")}));
    const ToolRun run = fontconv(scratch, {"font.bdf", "font.dat"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "fontconv: font.bdf: note: 2 glyphs have ENCODING -1 and no second "
                       "encoding, so nothing says which characters they are; left out (to "
                       "keep them, give each glyph its character's code in ENCODING)\n");
    EXPECT_EQ(scratch.read("font.dat"), record(17, {0, 0, 0, 0, 0, 0, 0, 0, 0xFF}) +
                                            record(18, {0, 0, 0, 0, 0, 0, 0, 0, 0x3C}));
}

struct BadBdf {
    const char* name;
    std::string text;
    const char* message;
};

void PrintTo(const BadBdf& c, std::ostream* out)
{
    *out << c.name;
}


class FreeTypeRefusal : public testing::TestWithParam<BadBdf> {};

TEST_P(FreeTypeRefusal, SaysWhatIsWrong)
{
    Scratch scratch;
    scratch.write("font.bdf", GetParam().text);
    const ToolRun conversion = fontconv(scratch, {"font.bdf", "font.dat"});
    EXPECT_EQ(conversion.status, 1);
    // A FreeType error, named in FreeType's words, is the one of the driver that gave up
    // last, which depends on FreeType's version.
    const std::string expected = std::string("fontconv: font.bdf: ") + GetParam().message;
    EXPECT_EQ(conversion.err.substr(0, expected.size()), expected);
    EXPECT_EQ(conversion.err.back(), '\n');
    EXPECT_FALSE(scratch.exists("font.dat"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FreeTypeRefusal,
    testing::Values(
        BadBdf{"NotAFont", "hello\n", "FreeType reads no font in it: "},
        BadBdf{"CellTooLarge", bdf(10, 20, 16, {bdf_glyph('A', "8 1 0 0", "FF\n")}),
               "its cell is 10 x 20 pixels, more than 8 x 12; --fit takes it and loses "
               "nothing\n"},
        BadBdf{"GlyphTooWide",
               bdf(8, 12, 9, {bdf_glyph('W', "9 1 0 0", "FF80\n")}),
               "the glyph for 'W' (U+0057) has a pixel outside the 8 x 12 cell where the font "
               "draws it (row 8, column 8, counted from 0 at the top left); no 12 rows and 8 "
               "columns hold every pixel: --clip loses 1 pixel in 1 glyph, --skip leaves out 1 "
               "glyph\n"},
        BadBdf{"GlyphTooLargeToDraw",
               bdf(8, 12, 9, {bdf_glyph(0xC9, "65 1 0 0", "FFFFFFFFFFFFFFFF80\n")}),
               "the glyph for byte 0xC9 (U+00C9) is 65 x 1 pixels; fontconv takes glyphs up to "
               "64 x 128\n"},
        BadBdf{"PixelRightOfTheCell", bdf(8, 12, 9, {bdf_glyph('g', "8 1 1 0", "01\n")}),
               "the glyph for 'g' (U+0067) has a pixel outside the 8 x 12 cell where the font "
               "draws it (row 8, column 8, counted from 0 at the top left)"},
        BadBdf{"PixelAboveTheLine", bdf(8, 12, 9, {bdf_glyph('^', "8 1 0 9", "10\n")}),
               "the glyph for '^' (U+005E) has a pixel outside the 8 x 12 cell where the font "
               "draws it (row -1, column 3, counted from 0 at the top left)"},
        BadBdf{"EveryGlyphUnencoded",
               bdf(8, 12, 9, {bdf_glyph(-1, "8 1 0 0", "FF\n"), bdf_glyph(-1, "8 1 0 0", "0F\n")}),
               "all its 2 glyphs have ENCODING -1 and no second encoding, so nothing says which "
               "characters they are: give each glyph its character's code in ENCODING\n"},
        BadBdf{"NoCharacterOfTheCharset",
               bdf(8, 12, 9, {bdf_glyph(0x416, "8 1 0 0", "FF\n"),
                              bdf_glyph(-1, "8 1 0 0", "0F\n")},
                   "ISO10646", "1"),
               "none of its glyphs is for a character of iso-8859-1, the charset its codes are "
               "read in, and 1 glyph has ENCODING -1 and no second encoding, so nothing says "
               "which character it is: try another --charset (fontconv --charset=list names "
               "them)\n"},
        BadBdf{"OtherRegistryInTheFontName",
               without_charset_properties(
                   bdf(8, 12, 9, {bdf_glyph('A', "8 1 0 0", "FF\n")}, "JISX0201.1976", "0")),
               "its characters are in JISX0201.1976-0 (by its FONT name), no one-byte charset "
               "that fontconv knows (fontconv --charset=list names them)\n"},
        BadBdf{"OtherRegistry",
               bdf(8, 12, 9, {bdf_glyph('A', "8 1 0 0", "FF\n")}, "JISX0201.1976", "0"),
               "its characters are in JISX0201.1976-0, no one-byte charset that fontconv "
               "knows (fontconv --charset=list names them)"}),
    [](const auto& info) { return std::string(info.param.name); });

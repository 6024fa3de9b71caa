// The PSF reader end to end, on small fonts written here: which glyph gets which code with
// and without a Unicode table, a narrow glyph, gzip found by its content, and the words of
// every refusal.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/support/bitmap_fonts.h"
#include "tests/support/fixtures.h"
#include "tests/support/fontconv_support.h"
#include "tests/support/scratch.h"

namespace {

// Twelve consecutive bytes, one for each row of an 8-pixel-wide glyph. The cast keeps the low
// eight bits, so glyph_rows(16) is 0x10 to 0x1B and glyph_rows(16 * 255), which starts at 4080, is
// 0xF0 to 0xFB.
std::string glyph_rows(int first)
{
    std::string rows;
    for (int row = 0; row < 12; ++row)
        rows += static_cast<char>(first + row);
    return rows;
}

// Glyph i of a test font has the rows 16 i, 16 i + 1, ... (modulo 256).
std::string psf_glyphs(int count)
{
    // Steps of 16 leave room for 12 rows, so neighbouring glyphs share no row value. The values
    // wrap after 16 glyphs, which gives glyph 16 the rows of glyph 0 again.
    std::string data;
    for (int i = 0; i < count; ++i)
        data += glyph_rows(16 * i);
    return data;
}

// One glyph of a .dat file: its code byte, then its 12 rows, 13 bytes in all. The code is the
// character's byte less 48, modulo 256, so 'A' (65) is stored as 17. The cast is needed, since an
// int cannot be added to a std::string.
std::string record_from(int code, const std::string& rows)
{
    return static_cast<char>(code) + rows;
}

} // namespace

TEST(PsfReader, WithoutATablePositionBIsTheCharacterOfByteB)
{
    Scratch scratch;
    // PSF1, 256 glyphs, no table.
    scratch.write("font.psf", bytes({0x36, 0x04, 0x00, 12}) + psf_glyphs(256));
    ASSERT_EQ(fontconv(scratch, {"font.psf", "font.dat"}).status, 0);
    std::string expected;
    // Records are expected in order of code, not of glyph position: code 0 takes glyph 48, code 17
    // takes glyph 65, and from code 208 on the mask wraps round to glyph 0.
    for (int code = 0; code < 256; ++code)
        expected += record_from(code, glyph_rows(16 * ((code + 48) & 0xFF)));
    EXPECT_EQ(scratch.read("font.dat"), expected);
}

TEST(PsfReader, WithATableTakesTheGlyphThatListsTheCharacterAlone)
{
    Scratch scratch;
    // Glyph 0 is 'A' and, in a sequence only, 'B'; glyph 1 is 'B' and U+00E9, byte 0xE9 in
    // Latin-1 and 0x82 in code page 437; glyph 2 lists 'A' again, too late.
    const std::string table = bytes({'A', 0xFE, 'B', 0xCC, 0x81, 0xFF,
                                     'B', 0xC3, 0xA9, 0xFF,
                                     'A', 0xFF});
    // Flag 1 in the header announces the table. In it 0xFF ends a glyph's entry and 0xFE opens a
    // sequence, so glyph 0 lists 'A' alone and then 'B' with U+0301, which must not claim the
    // plain 'B'.
    scratch.write("font.psf", psf2_header(1, 3) + psf_glyphs(3) + table);
    ASSERT_EQ(fontconv(scratch, {"font.psf", "latin.dat"}).status, 0);
    // 0xE9 is 233, and 233 - 48 gives code 185. No record has the rows of glyph 2, which start at
    // 32, because glyph 0 already holds 'A'.
    EXPECT_EQ(scratch.read("latin.dat"), record_from(17, glyph_rows(0)) +
                                             record_from(18, glyph_rows(16)) +
                                             record_from(185, glyph_rows(16)));
    // The same font in another charset: only the code of U+00E9 moves, to 0x82 - 48 = 82, while
    // the ASCII letters keep theirs.
    ASSERT_EQ(fontconv(scratch, {"--charset", "cp437", "font.psf", "pc.dat"}).status, 0);
    EXPECT_EQ(scratch.read("pc.dat"), record_from(17, glyph_rows(0)) +
                                          record_from(18, glyph_rows(16)) +
                                          record_from(82, glyph_rows(16)));
}

TEST(PsfReader, KeepsANarrowGlyphAtTheLeftAndDropsItsPaddingBits)
{
    Scratch scratch;
    std::string glyphs(256 * 12, '\0');
    // Row 3 of the glyph at position 0x41. A row of 6 pixels still takes a whole byte, with the
    // pixels in the high bits, so 0xFF has to come out as 0xFC.
    glyphs[0x41 * 12 + 3] = static_cast<char>(0xFF); // 6 pixels and 2 padding bits
    scratch.write("font.psf", psf2_header(0, 256, 12, 12, 6) + glyphs);
    ASSERT_EQ(fontconv(scratch, {"font.psf", "font.dat"}).status, 0);
    // 'A' has code 17, and its record starts at 17 * 13 = 221. The offset holds only because blank
    // glyphs get records too, which keeps all the codes before 17 in the file.
    EXPECT_EQ(scratch.read("font.dat").substr(17 * 13, 13), record(17, {0, 0, 0, 0xFC}));
}

TEST(PsfReader, ReadsGzippedFontsByTheirContent)
{
    Scratch scratch;
    scratch.write("font.dat", random_font(3));
    // The .gz in the output name asks for compression; the next check looks for gzip's two magic
    // bytes, so that the renamed copy below really is gzip.
    ASSERT_EQ(fontconv(scratch, {"font.dat", "packed.psf.gz"}).status, 0);
    EXPECT_EQ(scratch.read("packed.psf.gz").substr(0, 2), "\x1f\x8b");
    // Named .psf, still gzip inside, as some systems install them.
    scratch.write("plain-name.psf", scratch.read("packed.psf.gz"));
    ASSERT_EQ(fontconv(scratch, {"plain-name.psf", "back.dat"}).status, 0);
    EXPECT_EQ(scratch.read("back.dat"), scratch.read("font.dat"));
}

// As monobit writes them: a table of empty entries, which maps no character.
TEST(PsfReader, ATableThatMapsNothingMeansByPosition)
{
    Scratch scratch;
    scratch.write("plain.psf", psf2_header(0, 256) + psf_glyphs(256));
    // Each 0xFF ends an entry that lists nothing, so 256 of them make a complete, well-formed
    // table for the 256 glyphs.
    scratch.write("empty-table.psf", psf2_header(1, 256) + psf_glyphs(256) +
                                         std::string(256, '\xff'));
    ASSERT_EQ(fontconv(scratch, {"plain.psf", "plain.dat"}).status, 0);
    const ToolRun run = fontconv(scratch, {"empty-table.psf", "font.dat"});
    ASSERT_EQ(run.status, 0) << run.err;
    // Falling back to positions is no error and gives no warning.
    EXPECT_EQ(run.err, "");
    // The size is checked on its own, since two outputs that were both empty would also compare
    // equal.
    EXPECT_EQ(scratch.read("font.dat").size(), 256u * 13);
    EXPECT_EQ(scratch.read("font.dat"), scratch.read("plain.dat"));
}

// One malformed font. The name becomes part of the test's name, so it must be unique and made of
// letters and digits; the message is what follows "fontconv: font.psf: " on the error output. The
// bytes are a std::string because they contain zeros, at which a C string would end.
struct BrokenPsf {
    const char* name;
    std::string bytes;
    const char* message;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BrokenPsf. A failure then shows the case's name instead of a dump of the struct.
void PrintTo(const BrokenPsf& c, std::ostream* out)
{
    *out << c.name;
}


class PsfRefusal : public testing::TestWithParam<BrokenPsf> {};

TEST_P(PsfRefusal, SaysWhatIsWrong)
{
    Scratch scratch;
    scratch.write("font.psf", GetParam().bytes);
    const ToolRun conversion = fontconv(scratch, {"font.psf", "font.dat"});
    EXPECT_EQ(conversion.status, 1);
    // The whole error output is compared, so an extra line or a changed word fails the case.
    EXPECT_EQ(conversion.err, std::string("fontconv: font.psf: ") + GetParam().message + "\n");
    // A refused font must leave no output file behind, not even an empty one.
    EXPECT_FALSE(scratch.exists("font.dat"));
}

// Sizes are chosen to sit just past a limit. 255 glyphs give 3060 bytes where 256 need 3072; 31
// bytes are one short of a PSF2 header; 65 pixels take 9 bytes a row, hence 108 a glyph. HugeCount
// times 12 does not fit in 32 bits, so the size must be computed wider. A PSF1 table has two-byte
// units, so 511 bytes of 0xFF end 255 entries and leave half a unit for glyph 255, and the bytes
// 00 D8 are 0xD800, low byte first. ED A0 80 is that same surrogate written in UTF-8's pattern.
INSTANTIATE_TEST_SUITE_P(
    Cases, PsfRefusal,
    testing::Values(
        BrokenPsf{"NoMagic", "PSF\n",
                  "it is not a PSF font (it starts with neither PSF1's nor PSF2's magic number)"},
        BrokenPsf{"ShortPsf1Header", bytes({0x36, 0x04, 0x00}), "its PSF1 header is cut short"},
        BrokenPsf{"ShortPsf2Header", psf2_header(0, 256).substr(0, 31),
                  "its PSF2 header is cut short"},
        BrokenPsf{"UnknownVersion", psf2_header(0, 1, 12, 12, 8, 1) + psf_glyphs(1),
                  "it is PSF2 version 1; only version 0 exists"},
        BrokenPsf{"SixteenRows", bytes({0x36, 0x04, 0x00, 16}) + std::string(256 * 16, '\0'),
                  "its glyphs are 8 x 16 pixels, taller than 12; --fit takes it and loses "
                  "nothing"},
        BrokenPsf{"NineWide", psf2_header(0, 1, 24, 12, 9) + std::string(24, '\0'),
                  "its glyphs are 9 x 12 pixels, wider than 8; --fit takes it and loses nothing"},
        BrokenPsf{"TooWideToDraw", psf2_header(0, 1, 108, 12, 65) + std::string(108, '\0'),
                  "its glyphs are 65 x 12 pixels; fontconv takes glyphs from 1 x 1 to 64 x 128"},
        BrokenPsf{"NoRows", psf2_header(0, 1, 0, 0, 8),
                  "its glyphs are 8 x 0 pixels; fontconv takes glyphs from 1 x 1 to 64 x 128"},
        BrokenPsf{"GlyphSizeWrong", psf2_header(0, 1, 13) + std::string(13, '\0'),
                  "its header gives 13 bytes a glyph, where 8 x 12 pixels take 12"},
        BrokenPsf{"FewerGlyphsThanPromised", psf2_header(0, 256) + psf_glyphs(255),
                  "its header promises 256 glyphs of 12 bytes, but only 3060 bytes follow it"},
        BrokenPsf{"HugeCount", psf2_header(0, 0xFFFFFFFF) + psf_glyphs(1),
                  "its header promises 4294967295 glyphs of 12 bytes, but only 12 bytes "
                  "follow it"},
        BrokenPsf{"BytesAfterGlyphs", bytes({0x36, 0x04, 0x00, 12}) + psf_glyphs(256) + "x",
                  "it has 1 bytes after its last glyph, and its header announces no Unicode "
                  "table"},
        BrokenPsf{"TableCutShort", psf2_header(1, 2) + psf_glyphs(2) + bytes({'A', 0xFF, 'B'}),
                  "its Unicode table is cut short (in the entry of glyph 1)"},
        BrokenPsf{"TableNotUtf8",
                  psf2_header(1, 2) + psf_glyphs(2) + bytes({'A', 0xFF, 0xC0, 0x81, 0xFF}),
                  "its Unicode table holds bytes that are not UTF-8 (in the entry of glyph 1)"},
        BrokenPsf{"TableSurrogate",
                  psf2_header(1, 1) + psf_glyphs(1) + bytes({0xED, 0xA0, 0x80, 0xFF}),
                  "its Unicode table holds bytes that are not UTF-8 (in the entry of glyph 0)"},
        BrokenPsf{"BytesAfterTable", psf2_header(1, 1) + psf_glyphs(1) + bytes({'A', 0xFF, 0}),
                  "it has 1 bytes after the Unicode table"},
        BrokenPsf{"Psf1TableCutShort",
                  bytes({0x36, 0x04, 0x02, 12}) + psf_glyphs(256) + std::string(511, '\xff'),
                  "its Unicode table is cut short (in the entry of glyph 255)"},
        BrokenPsf{"Psf1HalfSurrogate",
                  bytes({0x36, 0x04, 0x02, 12}) + psf_glyphs(256) + bytes({0x00, 0xD8}) +
                      std::string(512, '\xff'),
                  "its Unicode table holds half of a UTF-16 surrogate pair (in the entry of "
                  "glyph 0)"},
        // U+1200, Ethiopic, is in neither charset: the font would come out empty.
        BrokenPsf{"TableOfNoCharacterOfTheCharset",
                  psf2_header(1, 1) + psf_glyphs(1) + bytes({0xE1, 0x88, 0x80, 0xFF}),
                  "its Unicode table gives none of its glyphs a character of iso-8859-1, the "
                  "charset its codes are read in: try another --charset (fontconv "
                  "--charset=list names them)"},
        BrokenPsf{"GzipCutShort", bytes({0x1F, 0x8B, 0x08, 0, 0, 0, 0, 0, 0, 3, 0x63}),
                  "its gzip content is cut short"}),
    [](const auto& info) { return std::string(info.param.name); });

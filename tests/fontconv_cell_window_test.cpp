// Fonts of another size than 8 x 12, written here: the 12 rows and 8 columns that fontconv
// keeps of them, by itself and with --fit, --clip and --skip, and what it says it dropped.
#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/bitmap_fonts.h"
#include "tests/support/fixtures.h"
#include "tests/support/fontconv_support.h"
#include "tests/support/scratch.h"

namespace {

// A PSF2 font with a table whose glyphs are 'A', 'B', ... in order, each given by its rows
// (a byte a row up to 8 pixels wide, two bytes wider), zero rows after them.
std::string sized_psf(int width, int height, const std::vector<std::string>& glyphs)
{
    // Rows are padded to whole bytes, so a glyph 8 wide and 14 high takes 14 * 1 = 14 bytes, and
    // one 10 wide would take two bytes a row.
    const unsigned size = static_cast<unsigned>(height * ((width + 7) / 8));
    std::string data = psf2_header(1, static_cast<unsigned>(glyphs.size()), size,
                                   static_cast<unsigned>(height), static_cast<unsigned>(width));
    // Kept apart from the bitmaps while both grow in step, because the table has to follow the
    // last glyph's rows.
    std::string table;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        std::string rows = glyphs[i];
        // Every glyph must fill exactly its size, or the ones after it would be read from the
        // wrong offset. Rows left out at the end become blank: 11 rows given for a height of 16
        // leave rows 11 to 15 empty. Rows beyond the height would be cut without a word.
        rows.resize(size, '\0');
        data += rows;
        // An entry is the character in UTF-8, then 0xFF as its end. The single byte is valid UTF-8
        // only below 0x80, so this holds for at most 63 glyphs from 'A' on.
        table += std::string(1, static_cast<char>('A' + i)) + "\xFF";
    }
    return data + table;
}

// Built by count, so a value of 0 gives real zero bytes. A literal "\0" would add nothing to a
// string, which is why the cases use this or the char '\0' for blank rows.
std::string rows_of(int count, int value = 0xFF)
{
    return std::string(static_cast<std::size_t>(count), static_cast<char>(value));
}

// The status decides which fields count: with 0 the data is compared, with 1 or 2 font.dat must
// not exist. The messages are compared in every case.
struct SizeCase {
    const char* name;
    const char* file;
    std::string content;
    std::vector<std::string> options;
    int status;
    // The character's code, then its 12 rows from the top: 'A' is code 17 (0x11) and 'B' 0x12.
    std::string data;  // font.dat when converted
    std::string err;   // after "fontconv: FILE: " on each line
};

// Without this, GoogleTest would print the raw bytes of the struct, pointers included.
void PrintTo(const SizeCase& c, std::ostream* out)
{
    *out << c.name;
}

const std::string all_rows = "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF";

} // namespace

class OtherSize : public testing::TestWithParam<SizeCase> {};

TEST_P(OtherSize, TakesTheWindowTheRulesChooseAndSaysWhatItDropped)
{
    const SizeCase& c = GetParam();
    Scratch scratch;
    scratch.write(c.file, c.content);
    std::vector<std::string> arguments = c.options;
    // The options come first, then the input and the output.
    arguments.insert(arguments.end(), {c.file, "font.dat"});
    const ToolRun conversion = fontconv(scratch, arguments);
    EXPECT_EQ(conversion.status, c.status);
    std::string expected_err;
    std::istringstream lines(c.err);
    // An empty text yields no line, so such a case demands a silent run. A refusal of the options,
    // status 2, names no file and ends with the help hint.
    for (std::string line; std::getline(lines, line);)
        expected_err += (c.status == 2 ? "fontconv: " : "fontconv: " + std::string(c.file) + ": ") +
                        line + "\n";
    EXPECT_EQ(conversion.err, expected_err + (c.status == 2 ? try_help : ""));
    if (c.status == 0)
        EXPECT_EQ(scratch.read("font.dat"), c.data);
    else
        EXPECT_FALSE(scratch.exists("font.dat"));
}

// The window's start follows from the inked rows. In the 16-row case, ink in rows 0 to 10 leaves
// only start 0 without loss, though the middle would be start 2, so rows 12-15 go. In the --skip
// case 'A' fills all 14 rows and fits nowhere, while 'B' has rows 2 to 13 and fits only from start
// 2, so that start leaves out one glyph instead of two. With 13 full rows either start loses one
// row, 8 pixels. Each name becomes part of a test's name, so it must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, OtherSize,
    testing::Values(
        SizeCase{"ShortPsfIsCentred", "font.psf", sized_psf(8, 8, {rows_of(8)}), {}, 0,
                 record(17, {0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}), ""},
        SizeCase{"OddSpareRowGoesToTheBottom", "font.psf", sized_psf(8, 11, {rows_of(11)}), {}, 0,
                 "\x11" + rows_of(11) + '\0', ""},
        SizeCase{"TallPsfIsRefusedSayingWhatTakesIt", "font.psf",
                 sized_psf(8, 14, {'\0' + rows_of(12)}), {}, 1, "",
                 "its glyphs are 8 x 14 pixels, taller than 12; --fit takes it and loses "
                 "nothing"},
        SizeCase{"FitTakesTheMiddleOfAPsf", "font.psf", sized_psf(8, 14, {'\0' + rows_of(12)}),
                 {"--fit"}, 0, "\x11" + all_rows,
                 "note: --fit dropped rows 0 and 13 and no column; no glyph draws there"},
        SizeCase{"FitTakesTheLosslessWindowNearestTheMiddle", "font.psf",
                 sized_psf(8, 16, {rows_of(11)}), {"--fit"}, 0, "\x11" + rows_of(11) + '\0',
                 "note: --fit dropped rows 12-15 and no column; no glyph draws there"},
        SizeCase{"FitFindsNoLosslessWindow", "font.psf", sized_psf(8, 13, {rows_of(13)}),
                 {"--fit"}, 1, "",
                 "its glyphs are 8 x 13 pixels, taller than 12; --fit finds no 12 rows and 8 "
                 "columns that hold every pixel: --clip loses 8 pixels in 1 glyph, --skip "
                 "leaves out 1 glyph"},
        // Rows 0 and 13 are set: windows at 0 and 2 each lose one pixel, and the higher wins.
        SizeCase{"ClipTieGoesToTheHigherWindow", "font.psf",
                 sized_psf(8, 14, {"\x80" + rows_of(12, 0) + "\x80"}), {"--clip"}, 0,
                 record(17, {0x80}),
                 "note: --clip dropped rows 12-13 and no column, losing 1 pixel in 1 glyph\n"
                 "note: the glyph for 'A' (U+0041) lost 1 pixel"},
        SizeCase{"SkipLeavesOutTheGlyphsThatDoNotFit", "font.psf",
                 sized_psf(8, 14, {rows_of(14), rows_of(2, 0) + rows_of(12)}), {"--skip"}, 0,
                 "\x12" + all_rows,
                 "note: --skip dropped rows 0-1 and no column, leaving out 1 glyph\n"
                 "note: left out the glyph for 'A' (U+0041)"},
        SizeCase{"SkipOfEveryGlyphIsRefused", "font.psf", sized_psf(8, 14, {rows_of(14)}),
                 {"--skip"}, 1, "",
                 "its glyphs are 8 x 14 pixels, taller than 12; --skip would leave out every "
                 "glyph"},
        // Ascent 10: the window starts a row down, so that the baseline is under row 9.
        SizeCase{"FitKeepsABdfsBaselineUnderRow9", "font.bdf",
                 bdf(8, 13, 10, {bdf_glyph('A', "8 12 0 -3", repeated("FF\n", 12))}), {"--fit"},
                 0, "\x11" + all_rows,
                 "note: --fit dropped row 0 and no column; no glyph draws there"},
        SizeCase{"FitTakesTheColumnsNearestTheLeft", "font.bdf",
                 bdf(10, 12, 9, {bdf_glyph('A', "8 1 2 0", "FF\n")}), {"--fit"}, 0,
                 record(17, {0, 0, 0, 0, 0, 0, 0, 0, 0xFF}),
                 "note: --fit dropped no row and columns 0-1; no glyph draws there"},
        SizeCase{"SizeOfABitmapFont", "font.bdf",
                 bdf(8, 12, 9, {bdf_glyph('A', "8 1 0 0", "FF\n")}), {"--size=12"}, 1, "",
                 "it has bitmap strikes only, and --size draws outlines: leave it out"},
        SizeCase{"OneOptionOfTheThree", "font.psf", "", {"--fit", "--skip"}, 2, "",
                 "--fit, --clip and --skip exclude each other"}),
    [](const auto& info) { return std::string(info.param.name); });

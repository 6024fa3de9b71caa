// fontconv --sample end to end: texts drawn by fontconv and by Debian's Pillow from the BDF
// that fontconv writes of the same font, which must be equal pixel for pixel at scale 1 and,
// Pillow's picture scaled up, at scale 4; the empty boxes of missing characters and their
// warnings, the charsets and the sizes, decoded by ImageMagick; and the refusals. A case whose
// tool is missing is skipped, saying which.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/support/fixtures.h"
#include "tests/support/fontconv_support.h"
#include "tests/support/scratch.h"

namespace {

// Root of the paths to pillow_sample.py. The README test builds its own path from the same macro,
// going up from there to docs.
const std::string display_files = DISPLAY_TEST_FILES;

// A real font with a space and the control characters, 128 glyphs, or nothing without it.
std::string x11_font(const Scratch& scratch)
{
    // A failed conversion gives an empty string instead of failing here, so the caller goes on
    // with an empty font.dat and has to notice by itself.
    const ToolRun run =
        fontconv(scratch, {"/usr/share/fonts/X11/misc/clR8x12.pcf.gz", "x11.dat"});
    return run.status == 0 ? scratch.read("x11.dat") : "";
}

std::string every_code_font()
{
    // The fixed seed starts the generator in the same state on each run. Asking for 256 glyphs
    // leaves no code without one, so a tab or a high byte in a text draws a glyph and not an empty
    // box.
    std::mt19937 random(31);
    return data_of(random_font(random, 256));
}

// One text in two spellings. They differ where a line breaks: `text` holds a backslash and an n,
// which fontconv must turn into a break itself, while `drawn` holds the real line feed.
struct PillowCase {
    const char* name;
    bool x11;          // the X11 font, else a random one with every code
    std::string text;  // as given to --sample
    std::string drawn; // as Pillow is given it
    int scale;
};

// GoogleTest prints a parameter through this operator when a case fails; without it the message
// would show the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const PillowCase& c) { return os << c.name; }

class SampleAgainstPillow : public testing::TestWithParam<PillowCase> {};

// Both pictures start from one font.dat. fontconv draws sample.png from it directly and also turns
// it into font.bdf, from which the Python script draws with Pillow. The script is handed
// sample.png too and reports whether the two agree.
TEST_P(SampleAgainstPillow, IsTheSamePicture)
{
    REQUIRE_INSTALLED("/usr/share/fonts/X11/misc/clR8x12.pcf.gz", "xfonts-base");
    REQUIRE_INSTALLED("/usr/bin/python3", "python3");
    const PillowCase& c = GetParam();
    Scratch scratch;
    // Python can be installed without Pillow, so the import itself is tried. GTEST_SKIP returns
    // from the enclosing function, which is why the check stands in the test body.
    if (run_words(scratch, {"/usr/bin/python3", "-c", "import PIL.BdfFontFile"}).status != 0)
        GTEST_SKIP() << "Python cannot import PIL (Debian package python3-pil)";
    scratch.write("font.dat", c.x11 ? x11_font(scratch) : every_code_font());
    ASSERT_EQ(fontconv(scratch, {"font.dat", "font.bdf"}).status, 0);
    // The scale goes in as two words here and as --scale=N in the tests below, so both spellings
    // are exercised.
    const ToolRun draw = fontconv(scratch, {"--sample=" + c.text, "--scale",
                                            std::to_string(c.scale), "font.dat", "sample.png"});
    ASSERT_EQ(draw.status, 0) << draw.err;
    // Silence is part of the check: a warning about a missing glyph would mean that the text does
    // not suit the font of the case.
    EXPECT_EQ(draw.out + draw.err, "");
    // The text reaches the script in a file, so its line feeds, tabs and high bytes need no
    // quoting on a command line.
    scratch.write("text.txt", c.drawn);
    const ToolRun pillow = run_words(
        scratch, {"/usr/bin/python3", display_files + "/pillow_sample.py", "font.bdf",
                  "text.txt", std::to_string(c.scale), "sample.png"});
    EXPECT_EQ(pillow.status, 0) << pillow.err;
    EXPECT_EQ(pillow.out, "same\n") << pillow.err;
}

// Literals are split after some escapes because \x takes every hexadecimal digit that follows:
// unsplit, the b and e of "ber" would join \x9C. The texts with high bytes use the random font,
// which has a glyph for every code.
INSTANTIATE_TEST_SUITE_P(
    Texts, SampleAgainstPillow,
    testing::Values(
        PillowCase{"PangramScale1", true, "The quick brown fox jumps over the lazy dog.",
                   "The quick brown fox jumps over the lazy dog.", 1},
        PillowCase{"PangramScale4", true, "The quick brown fox", "The quick brown fox", 4},
        PillowCase{"LinesOfTwoLengthsScale1", true, "Hello,\\nworld!\\n[x]",
                   "Hello,\nworld!\n[x]", 1},
        PillowCase{"LinesScale4", true, "0 <= x\\n  & y > 9", "0 <= x\n  & y > 9", 4},
        PillowCase{"HighBytesAndATabScale1", false,
                   "\xC3\x9C" "ber\t\xC3\xA9t\xC3\xA9 \xC3\x97\xC3\xBF",
                   "\xC3\x9C" "ber\t\xC3\xA9t\xC3\xA9 \xC3\x97\xC3\xBF", 1},
        PillowCase{"HighBytesScale4", false, "\xC2\xA9 \xC3\x90\xC3\xBE",
                   "\xC2\xA9 \xC3\x90\xC3\xBE", 4}));

// A cell of the picture at scale 1 as 12 lines of 8 marks, '#' black, '.' white.
using Cell = std::vector<std::string>;

// Turns a font record into the marks expected in the picture. The record must hold at least 13
// bytes: the code, then 12 rows.
Cell cell_of_record(const std::string& record)
{
    Cell cell;
    // Starts at 1 because byte 0 of the record is the code, not a row.
    for (int row = 1; row <= 12; ++row) {
        std::string line;
        // The highest bit is the leftmost pixel, so the row 0x18 becomes "...##...".
        for (int bit = 7; bit >= 0; --bit)
            line += (static_cast<unsigned char>(record[row]) >> bit) & 1 ? '#' : '.';
        cell.push_back(line);
    }
    return cell;
}

// A frame 6 wide and 10 high with a white margin of one pixel, so two boxes side by side stay two
// columns apart.
const Cell empty_box = {"........", ".######.", ".#....#.", ".#....#.", ".#....#.", ".#....#.",
                        ".#....#.", ".#....#.", ".#....#.", ".#....#.", ".######.", "........"};

// The picture's pixels at scale 1, decoded by ImageMagick, as one line of cells after another.
std::vector<Cell> cells_of_picture(const Scratch& scratch, int columns, int lines)
{
    // The output is raw: one byte a pixel, row after row, with no header. The columns and lines
    // passed in must therefore be those of the picture, or the cells come out sheared; the caller
    // compares the PNG header with them as well.
    const ToolRun run =
        run_words(scratch, {"convert", "sample.png", "-depth", "8", "gray:pixels.gray"});
    // EXPECT and not ASSERT, since ASSERT returns without a value and cannot stand in a function
    // that returns one.
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string pixels = scratch.read("pixels.gray");
    std::vector<Cell> cells;
    for (int line = 0; line < lines; ++line)
        for (int column = 0; column < columns; ++column) {
            Cell cell;
            for (int row = 0; row < 12; ++row) {
                std::string marks;
                for (int mark = 0; mark < 8; ++mark) {
                    // Whole pixel rows above, then whole cells to the left, then the mark. With 2
                    // columns, the first pixel of the second cell on the second line is (1 * 12 +
                    // 0) * 2 * 8 + 1 * 8 + 0 = 200.
                    const std::size_t at = static_cast<std::size_t>(line * 12 + row) * columns * 8 +
                                           column * 8 + mark;
                    // Only pure black counts as a mark. A position past the end reads as white, so
                    // a short picture gives a failed comparison and not a read out of bounds.
                    marks += at < pixels.size() && pixels[at] == '\0' ? '#' : '.';
                }
                cell.push_back(marks);
            }
            cells.push_back(cell);
        }
    return cells;
}

// The codes in these two records are the byte less 48: 'A' is 0x41, 65 - 48 = 17, and byte 0x80 is
// 128 - 48 = 80.
const std::string letter_a = record(17, {0x18, 0x24, 0x42, 0x7E, 0x42, 0x42});
// Byte 0x80, which is 'Ç' in code page 437 and a control character in Latin-1.
const std::string cedilla = record(80, {0x3C, 0x42, 0x80, 0x80, 0x80, 0x42, 0x3C, 0x08, 0x10});

// `columns` is the length of the longest line, and `cells` lists columns * lines cells, line by
// line from the left. `err` is the whole of standard error, not an extract.
struct MissingCase {
    const char* name;
    std::vector<std::string> options;
    std::string text;
    int columns, lines;
    std::vector<Cell> cells;
    std::string err;
};

std::ostream& operator<<(std::ostream& os, const MissingCase& c) { return os << c.name; }

class SampleCells : public testing::TestWithParam<MissingCase> {};

// The font has two glyphs only, 'A' and the one of byte 0x80, so other characters must come out as
// boxes. A missing glyph is a warning and no failure: the exit status stays 0.
TEST_P(SampleCells, DrawGlyphsAndEmptyBoxesWithAWarningEach)
{
#ifdef _WIN32
    GTEST_SKIP() << "ImageMagick does not run under wine";
#endif
    const MissingCase& c = GetParam();
    Scratch scratch;
    scratch.write("font.dat", letter_a + cedilla);
    std::vector<std::string> arguments = c.options;
    // Scale 1 is fixed because cells_of_picture reads one byte as one mark.
    arguments.insert(arguments.end(), {"--scale=1", "--sample=" + c.text, "font.dat",
                                       "sample.png"});
    const ToolRun run = fontconv(scratch, arguments);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    // Compared whole, so the number and the order of the warnings count too.
    EXPECT_EQ(run.err, c.err);
    const PngHeader header = png_header(scratch.read("sample.png"));
    EXPECT_EQ(header.width, static_cast<std::uint32_t>(8 * c.columns));
    EXPECT_EQ(header.height, static_cast<std::uint32_t>(12 * c.lines));
    EXPECT_EQ(cells_of_picture(scratch, c.columns, c.lines), c.cells);
}

// These cells are computed from the records above while the program starts. Objects of one file
// are initialised in the order of their definitions, so they must stay below letter_a and cedilla.
const Cell a = cell_of_record(letter_a);
const Cell c_cedilla = cell_of_record(cedilla);
// What fills a line up to the longest one, and the whole of an empty line.
const Cell white(12, "........");

// The caller adds the quotes, since a control character is named by its number alone. The message
// names sample.png, so it fits only runs that write that file.
std::string no_glyph(const std::string& character)
{
    return "fontconv: sample.png: warning: the font has no glyph for " + character +
           ", drawn as an empty box\n";
}

// In the first case "Aa€a" gives one glyph and three boxes but two warnings, as the second 'a' has
// been named already. The same 'Ç' finds the glyph of byte 0x80 under cp437 and a box without the
// option. In the last case the two backslashes left by the shell stand for one typed backslash, so
// x41 after it is plain text and four cells result.
INSTANTIATE_TEST_SUITE_P(
    Texts, SampleCells,
    testing::Values(
        MissingCase{"MissingOnceNamedOnce", {}, "Aa\xE2\x82\xAC" "a", 4, 1,
                    {a, empty_box, empty_box, empty_box},
                    no_glyph("'a' (U+0061)") + no_glyph("'\xE2\x82\xAC' (U+20AC)")},
        MissingCase{"ShortLineFilledWhite", {}, "AA\\nA", 2, 2, {a, a, a, white}, ""},
        MissingCase{"EmptyLine", {}, "A\\n\\nA", 1, 3, {a, white, a}, ""},
        MissingCase{"Cp437Letter", {"--charset=cp437"}, "\xC3\x87" "A", 2, 1, {c_cedilla, a},
                    ""},
        MissingCase{"Latin1LetterElsewhere", {}, "\xC3\x87", 1, 1, {empty_box},
                    no_glyph("'\xC3\x87' (U+00C7)")},
        MissingCase{"NoByteInTheCharset", {}, "\xE2\x98\xBA", 1, 1, {empty_box},
                    no_glyph("'\xE2\x98\xBA' (U+263A)")},
        MissingCase{"ControlCharacterByItsNumber", {}, "\tA", 2, 1, {empty_box, a},
                    no_glyph("U+0009")},
        // \xNN is the byte NN of the charset: a glyph whose character cannot be typed.
        MissingCase{"ByteOfAControlCharacter", {}, "\\x80\\x41", 2, 1, {c_cedilla, a}, ""},
        MissingCase{"ByteOfALineFeedIsNoLineBreak", {}, "A\\x0aA", 3, 1, {a, empty_box, a},
                    no_glyph("U+000A")},
        MissingCase{"ByteAndItsCharacterNamedOnce", {}, "\\x09\t", 2, 1,
                    {empty_box, empty_box}, no_glyph("U+0009")},
        MissingCase{"ByteWithoutACharacter", {"--charset=iso-8859-3"}, "\\xa5", 1, 1,
                    {empty_box}, no_glyph("byte 0xA5 (no character in iso-8859-3)")},
        // The POSIX shell that runs fontconv makes the four backslashes, in double quotes,
        // two (the case is not run on Windows).
        MissingCase{"EscapedBackslashBeforeX", {}, "\\\\\\\\x41", 4, 1,
                    {empty_box, empty_box, empty_box, empty_box},
                    no_glyph("'\\' (U+005C)") + no_glyph("'x' (U+0078)") +
                        no_glyph("'4' (U+0034)") + no_glyph("'1' (U+0031)")}));

// "AAA\nA" is 3 characters wide and 2 lines high, 3 * 8 = 24 by 2 * 12 = 24, so the picture is
// square at any scale: 24, 72 and 768 pixels a side here.
TEST(SampleSize, IsTheScaleTimesEightByTwelveACharacter)
{
    Scratch scratch;
    scratch.write("font.dat", letter_a);
    for (int scale : {1, 3, 32}) {
        // A name for each scale, so that a run which wrote nothing cannot pass on the picture of
        // the one before.
        const std::string picture = "sample" + std::to_string(scale) + ".png";
        const ToolRun run = fontconv(scratch, {"--scale=" + std::to_string(scale),
                                               "--sample=AAA\\nA", "font.dat", picture});
        ASSERT_EQ(run.status, 0) << run.err;
        const PngHeader header = png_header(scratch.read(picture));
        EXPECT_EQ(header.width, static_cast<std::uint32_t>(24 * scale));
        EXPECT_EQ(header.height, static_cast<std::uint32_t>(24 * scale));
        // Colour type 0 is greyscale in PNG: one sample a pixel, without palette or alpha.
        EXPECT_EQ(header.colour_type, 0);
        EXPECT_EQ(header.bit_depth, 8);
    }
}

// The README shows docs/sample.png as what its command makes of the sample font.
TEST(ReadmePicture, IsWhatItsCommandDraws)
{
#ifdef _WIN32
    GTEST_SKIP() << "ImageMagick does not run under wine";
#endif
    Scratch scratch;
    // No --scale is given, so the default applies; the width checked below, 13 characters * 8 * 4
    // = 416, puts it at 4.
    const ToolRun run = fontconv(
        scratch, {"--sample=0123456789\\nABCDEFGHIJKLM\\nNOPQRSTUVWXYZ", SAMPLE_FONT, "ours.png"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string readme_picture = std::string(DISPLAY_TEST_FILES) + "/../../docs/sample.png";
    std::string pixels[2];
    // Index 0 is the picture in docs, 1 the one just drawn. Both decode into x.gray, so it must be
    // read before the next turn overwrites it.
    for (int i = 0; i < 2; ++i) {
        const ToolRun decode = run_words(
            scratch, {"convert", i ? "ours.png" : readme_picture, "-depth", "8", "gray:x.gray"});
        ASSERT_EQ(decode.status, 0) << decode.err;
        pixels[i] = scratch.read("x.gray");
    }
    // Raw pixels carry no dimensions, so the width is checked apart from them. Comparing pixels
    // and not files lets the two PNGs differ in compression or metadata.
    EXPECT_EQ(png_header(read_whole(readme_picture)).width, 13u * 8 * 4);
    EXPECT_EQ(pixels[0], pixels[1]);
}

class SampleRefusal : public testing::TestWithParam<RefusalCase> {};

// Each case gives its arguments, the input font, the exit status and the exact message.
TEST_P(SampleRefusal, WritesNothing) { expect_refused(GetParam()); }

// A faulty --sample argument ends with status 2 and the hint at the help; a font or size that
// cannot make a picture ends with 1 and no hint. Bytes are counted from 1, so in "AB\x4" the \x is
// at byte 3. TooLarge comes to 1000 * 8 * 32 = 256000 by 12 * 32 = 384, or 98304000 pixels, over
// the limit of 67108864.
INSTANTIATE_TEST_SUITE_P(
    Refusals, SampleRefusal,
    testing::Values(
        RefusalCase{"NotAPicture", {"--sample=A", "font.dat", "font.h"}, letter_a, 2,
                    "fontconv: --sample applies to .png, not .h\n" + try_help},
        RefusalCase{"Empty", {"--sample=", "font.dat", "sample.png"}, letter_a, 2,
                    "fontconv: --sample wants a text with at least one character to "
                    "draw\n" + try_help},
        RefusalCase{"OnlyLineBreaks", {"--sample=\\n", "font.dat", "sample.png"},
                    letter_a, 2,
                    "fontconv: --sample wants a text with at least one character to "
                    "draw\n" + try_help},
        RefusalCase{"ByteWithOneDigit", {"--sample=AB\\x4", "font.dat", "sample.png"},
                    letter_a, 2,
                    "fontconv: --sample wants two hexadecimal digits after the \\x at byte 3 "
                    "of it\n" + try_help},
        RefusalCase{"ByteWithoutHexDigits", {"--sample=\\xg1", "font.dat", "sample.png"},
                    letter_a, 2,
                    "fontconv: --sample wants two hexadecimal digits after the \\x at byte 1 "
                    "of it\n" + try_help},
        RefusalCase{"CodeTwice", {"--sample=A", "font.dat", "sample.png"},
                    letter_a + letter_a, 1,
                    "fontconv: sample.png: code 17 (the character of byte 0x41) has more "
                    "than one glyph; a sample picture holds one glyph a character\n"},
        RefusalCase{"TooLarge",
                    {"--scale=32", "--sample=" + std::string(1000, 'A'), "font.dat",
                     "sample.png"},
                    letter_a, 1,
                    "fontconv: sample.png: the sample would be 256000 x 384 pixels, more "
                    "than the 67108864 a picture may have\n"}));

// Bytes that are no UTF-8 reach fontconv on POSIX systems only: on Windows it reads its
// sample from the wide command line, whose characters are all UTF-8 once converted.
#ifndef _WIN32
INSTANTIATE_TEST_SUITE_P(
    BytesThatAreNoUtf8, SampleRefusal,
    testing::Values(
        RefusalCase{"NotUtf8", {"--sample=A\xFF", "font.dat", "sample.png"}, letter_a, 2,
                    "fontconv: --sample wants UTF-8 text, and byte 2 of it starts no "
                    "UTF-8 character\n" + try_help},
        RefusalCase{"Overlong", {"--sample=\xC0\x81", "font.dat", "sample.png"}, letter_a,
                    2,
                    "fontconv: --sample wants UTF-8 text, and byte 1 of it starts no "
                    "UTF-8 character\n" + try_help}));
#endif

} // namespace

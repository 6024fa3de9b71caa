// The sfnt fonts that fontconv writes (.ttf outlines, .otb bitmaps, .woff2), held to the
// tools that will read them: fontconv's own reader, OTS as the browsers run it, fontTools,
// FontForge, and a decoder of the outlines and bitmaps in the test that finds each
// character's pixels through the character map. The fonts: the sample, the 256-glyph font of
// the X11 Clean fonts, a random font of every printable ISO 8859-1 character, and glyphs drawn
// on even pixels alone. A case whose tool is not installed is skipped, saying which.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "common/glyph_format.h"
#include "tests/support/bitmap_fonts.h"
#include "tests/support/fixtures.h"
#include "tests/support/fontconv_support.h"
#include "tests/support/full_font.h"
#include "tests/support/independent_decoders.h"
#include "tests/support/scratch.h"

namespace {

namespace fp = fontpack;

const char* const python = "/usr/bin/python3";

// Skips unless Python imports the module, naming the Debian package that has it.
#define REQUIRE_PYTHON_MODULE(module, package)                                             \
    do {                                                                                   \
        REQUIRE_INSTALLED(python, "python3");                                              \
        Scratch probe;                                                                     \
        if (run_words(probe, {python, "-c", "import " module}).status != 0)               \
            GTEST_SKIP() << "Python cannot import " module " (Debian package " package ")"; \
    } while (0)

// Every printable character of ISO 8859-1, the no-break space among them, random rows.
std::string printable_latin_1_font()
{
    std::mt19937 random(25);
    std::string font;
    for (int code = 0; code < 256; ++code) {
        const int character = fp::character_from_code(static_cast<unsigned char>(code));
        if ((character >= 0x20 && character < 0x7F) || character >= 0xA0) {
            font += static_cast<char>(code);
            for (int row = 0; row < fp::rows_per_glyph; ++row)
                font += static_cast<char>(random() & 0xFF);
        }
    }
    return font;
}

struct TestFont {
    std::string name;
    std::string data;  // records in code order
};

// The fonts; the 256-glyph font only where the X11 fonts are (not on Windows), `missing`
// saying why it is not.
std::vector<TestFont> test_fonts(std::string& missing)
{
    std::vector<TestFont> fonts;
    Scratch scratch;
    if (fontconv(scratch, {SAMPLE_FONT, "sample.dat"}).status != 0) {
        missing = "fontconv cannot read the sample font";
        return {};
    }
    fonts.push_back({"sample", scratch.read("sample.dat")});
    if (full_font().text.empty()) {
        missing = full_font().missing;
    } else {
        scratch.write("clean.txt", full_font().text);
        if (fontconv(scratch, {"clean.txt", "clean.dat"}).status != 0) {
            missing = "fontconv cannot read the 256-glyph font";
            return {};
        }
        fonts.push_back({"clean", scratch.read("clean.dat")});
    }
    fonts.push_back({"latin", printable_latin_1_font()});
    // Glyphs whose every corner lies on even pixels, as if drawn in pixels twice as large.
    fonts.push_back({"coarse", record(17, {0, 0x30, 0x30}) +
                                   record(18, {0, 0x3C, 0x3C, 0x3C, 0x3C}) + record(19)});
    return fonts;
}

#define FOR_EACH_TEST_FONT(font)                                                          \
    std::string missing_font;                                                              \
    const std::vector<TestFont> test_fonts_ = test_fonts(missing_font);                   \
    if (test_fonts_.empty())                                                               \
        GTEST_SKIP() << missing_font;                                                      \
    if (!missing_font.empty())                                                             \
        std::printf("note: without the 256-glyph font: %s\n", missing_font.c_str());       \
    for (const TestFont& font : test_fonts_)

// Whether the glyph has two set pixels that touch at a corner alone, with neither of the
// two pixels beside both set: there its outlines meet at one point.
bool touches_at_a_corner(const std::string& record)
{
    auto set = [&](int row, int mark) {
        return row >= 0 && row < fp::rows_per_glyph && mark >= 0 && mark < fp::marks_per_row &&
               (static_cast<unsigned char>(record[1 + row]) >> (7 - mark) & 1);
    };
    for (int row = 0; row + 1 < fp::rows_per_glyph; ++row)
        for (int mark = -1; mark < fp::marks_per_row; ++mark) {
            const bool a = set(row, mark), b = set(row, mark + 1);
            const bool c = set(row + 1, mark), d = set(row + 1, mark + 1);
            if ((a && d && !b && !c) || (b && c && !a && !d))
                return true;
        }
    return false;
}

// What the decoder prints for a font: one line a character of the character map, its
// Unicode number and the 12 rows of its 8 x 12 cell, found from the outlines (the winding
// number at every pixel's centre) or the bitmap strike; and every warning that fontTools
// logs while it decompiles every table.
const char decoder[] = R"(
import logging, sys
from fontTools.ttLib import TTFont
warnings = []
class Collect(logging.Handler):
    def emit(self, record):
        warnings.append(record.getMessage())
logging.getLogger('fontTools').addHandler(Collect(logging.WARNING))
font = TTFont(sys.argv[1])
for tag in font.keys():
    font[tag]
pixel = font['head'].unitsPerEm // 12
ascent = 9

def winding(contours, x, y):
    w = 0
    for c in contours:
        for i in range(len(c)):
            (x0, y0), (x1, y1) = c[i], c[(i + 1) % len(c)]
            cross = (x1 - x0) * (y - y0) - (x - x0) * (y1 - y0)
            if y0 <= y < y1 and cross > 0: w += 1
            elif y1 <= y < y0 and cross < 0: w -= 1
    return w

def outline_rows(name):
    glyph = font['glyf'][name]
    if glyph.numberOfContours == 0:
        return [0] * 12
    coordinates, ends, flags = glyph.getCoordinates(font['glyf'])
    assert all(f & 1 for f in flags), name + ' has a point off the curve'
    contours, start = [], 0
    for end in ends:
        contours.append(list(coordinates[start:end + 1]))
        start = end + 1
    return [sum(1 << (7 - m) for m in range(8)
                if winding(contours, (m + 0.5) * pixel, (ascent - r - 0.5) * pixel) != 0)
            for r in range(12)]

def bitmap_rows(name):
    glyph = font['EBDT'].strikeData[0][name]
    m = glyph.metrics
    data = glyph.imageData
    bits = int.from_bytes(data, 'big')
    rows = [0] * 12
    for r in range(m.height):
        for c in range(m.width):
            if bits >> (8 * len(data) - 1 - (r * m.width + c)) & 1:
                rows[ascent - m.BearingY + r] |= 1 << (7 - (m.BearingX + c))
    return rows

rows_of = outline_rows if 'glyf' in font else bitmap_rows
for character, name in sorted(font.getBestCmap().items()):
    print('%04X %s %d' % (character, ''.join('%02X' % r for r in rows_of(name)),
                          font['hmtx'][name][0] // pixel))
for warning in warnings:
    print('warning:', warning)
)";

// What the decoder must print for a font.dat written in a charset: each record under iconv's
// character of its byte, 8 pixels on.
std::string decoded_lines(const std::string& data, const std::map<int, long>& characters)
{
    std::map<long, std::string> lines;
    for (std::size_t at = 0; at + fp::record_size <= data.size(); at += fp::record_size) {
        const int byte = fp::character_from_code(static_cast<unsigned char>(data[at]));
        const auto character = characters.find(byte);
        if (character == characters.end())
            continue;
        char line[64];
        int n = std::snprintf(line, sizeof line, "%04lX ", character->second);
        for (int row = 0; row < fp::rows_per_glyph; ++row)
            n += std::snprintf(line + n, sizeof line - n, "%02X",
                               static_cast<unsigned char>(data[at + 1 + row]));
        std::snprintf(line + n, sizeof line - n, " 8\n");
        lines[character->second] = line;
    }
    std::string text;
    for (const auto& [character, line] : lines)
        text += line;
    return text;
}

// The first line where two texts differ, with its number; empty when they are the same.
std::string first_difference(const std::string& a, const std::string& b)
{
    std::size_t at = 0, line = 1;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        line += a[at++] == '\n';
    if (at == a.size() && at == b.size())
        return "";
    auto line_at = [&](const std::string& text) {
        const std::size_t start = text.rfind('\n', at == 0 ? 0 : at - 1);
        const std::size_t from = start == std::string::npos || at == 0 ? 0 : start + 1;
        return text.substr(from, text.find('\n', from) - from);
    };
    return "line " + std::to_string(line) + ": " + line_at(a) + " | " + line_at(b);
}

class SfntForm : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
#ifndef FONTCONV_WRITES_WOFF2
        if (std::string(GetParam()) == "woff2")
            GTEST_SKIP() << "fontconv was built without the WOFF2 library (Debian package "
                            "libwoff-dev); SfntWithoutWoff2 holds it to its refusal";
#endif
    }
    std::string file() const { return std::string("font.") + GetParam(); }
};

#ifndef FONTCONV_WRITES_WOFF2
TEST(SfntWithoutWoff2, RefusesToWriteItSayingWhyAndWritesNothing)
{
    Scratch scratch;
    scratch.write("font.dat", record(17, {0x18}));
    const ToolRun run = fontconv(scratch, {"font.dat", "font.woff2"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "fontconv: font.woff2: this fontconv was built without the WOFF2 "
                       "library (libwoff2enc; Debian: libwoff-dev): write a .ttf, which "
                       "browsers take too\n");
    EXPECT_FALSE(scratch.exists("font.woff2"));
}
#endif

TEST_P(SfntForm, ReadsBackThroughFontconvWithoutAnOption)
{
    FOR_EACH_TEST_FONT(font)
    {
        Scratch scratch;
        scratch.write("font.dat", font.data);
        const ToolRun written = fontconv(scratch, {"font.dat", file()});
        ASSERT_EQ(written.status, 0) << font.name << ": " << written.err;
        EXPECT_EQ(written.err, "") << font.name;
        const ToolRun read = fontconv(scratch, {file(), "back.dat"});
        ASSERT_EQ(read.status, 0) << font.name << ": " << read.err;
        EXPECT_EQ(scratch.read("back.dat"), font.data) << font.name;
    }
}

TEST_P(SfntForm, PassesOts)
{
    REQUIRE_INSTALLED("/usr/bin/ots-sanitize", "opentype-sanitizer");
    FOR_EACH_TEST_FONT(font)
    {
        Scratch scratch;
        scratch.write("font.dat", font.data);
        ASSERT_EQ(fontconv(scratch, {"font.dat", file()}).status, 0);
        const RunResult ots = run_words(scratch, {"/usr/bin/ots-sanitize", file(), "clean"});
        // A font of bitmaps alone is for the desktop: OTS, as the browsers, takes no font
        // without outlines, and refuses it for that before it reads another table; the
        // tables that the .otb shares with the .ttf it passes there.
        if (std::string(GetParam()) == "otb")
            EXPECT_EQ(ots.out + ots.err, "Failed to sanitize file!\n"
                                         "ERROR: no supported glyph data table(s) present\n")
                << font.name;
        else
            EXPECT_EQ(ots.status, 0) << font.name << ": " << ots.out << ots.err;
    }
}

// A font of blank glyphs alone still has a shape in it, the .notdef's box, as OTS wants; a
// font of no glyph is refused, and nothing written.
TEST_P(SfntForm, OfBlankGlyphsAloneIsWrittenAndOfNoGlyphRefused)
{
    REQUIRE_INSTALLED("/usr/bin/ots-sanitize", "opentype-sanitizer");
    Scratch scratch;
    scratch.write("space.dat", record(fp::code_from_character(' ')));
    ASSERT_EQ(fontconv(scratch, {"space.dat", file()}).status, 0);
    if (std::string(GetParam()) != "otb") {
        const RunResult ots = run_words(scratch, {"/usr/bin/ots-sanitize", file(), "clean"});
        EXPECT_EQ(ots.status, 0) << ots.out << ots.err;
    } else {
        ASSERT_EQ(fontconv(scratch, {file(), "back.dat"}).status, 0);
        EXPECT_EQ(scratch.read("back.dat"), scratch.read("space.dat"));
    }
    scratch.write("none.dat", "");
    const std::string output = std::string("none.") + GetParam();
    const ToolRun none = fontconv(scratch, {"none.dat", output});
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.err.find("the font has no glyph"), std::string::npos) << none.err;
    EXPECT_FALSE(scratch.exists(output));
}

// fontTools decompiles every table without a warning, and its decoder finds every character's
// pixels where the charset puts them, in three charsets.
TEST_P(SfntForm, CharacterMapHoldsEveryGlyphUnderItsCharacterInTheCharset)
{
    REQUIRE_INSTALLED("/usr/bin/iconv", "libc-bin");
    REQUIRE_PYTHON_MODULE("fontTools.ttLib", "python3-fonttools");
    if (std::string(GetParam()) == "woff2")
        REQUIRE_PYTHON_MODULE("brotli", "python3-brotli");
    for (const char* charset : {"iso-8859-1", "koi8-r", "cp437"}) {
        const std::map<int, long> characters = characters_by_iconv(charset);
        const std::string font = random_font(31);
        Scratch scratch;
        scratch.write("font.dat", font);
        scratch.write("decode.py", decoder);
        ASSERT_EQ(fontconv(scratch, {"--charset", charset, "font.dat", file()}).status, 0);
        const RunResult decoded = run_words(scratch, {python, "decode.py", file()});
        ASSERT_EQ(decoded.status, 0) << decoded.err;
        EXPECT_EQ(decoded.out, decoded_lines(font, characters)) << charset;
    }
}

TEST_P(SfntForm, DecodesWithoutAWarningThroughFontToolsAndItsXmlRoundTrips)
{
    REQUIRE_INSTALLED("/usr/bin/iconv", "libc-bin");
    REQUIRE_PYTHON_MODULE("fontTools.ttLib", "python3-fonttools");
    if (std::string(GetParam()) == "woff2")
        REQUIRE_PYTHON_MODULE("brotli", "python3-brotli");
    FOR_EACH_TEST_FONT(font)
    {
        Scratch scratch;
        scratch.write("font.dat", font.data);
        scratch.write("decode.py", decoder);
        ASSERT_EQ(fontconv(scratch, {"font.dat", file()}).status, 0);
        const RunResult decoded = run_words(scratch, {python, "decode.py", file()});
        ASSERT_EQ(decoded.status, 0) << decoded.err;
        EXPECT_EQ(decoded.out.find("warning:"), std::string::npos) << font.name << decoded.out;
        EXPECT_EQ(decoded.out, decoded_lines(font.data, characters_by_iconv("iso-8859-1")))
            << font.name;

        // Dumped to XML, compiled again with fontTools' own bounding boxes and maxima, and
        // dumped again: the same XML, but for the checksum of a file laid out anew.
        const std::vector<std::string> ttx = {python, "-m", "fontTools.ttx", "-q"};
        auto run_ttx = [&](std::vector<std::string> arguments) {
            std::vector<std::string> words = ttx;
            words.insert(words.end(), arguments.begin(), arguments.end());
            const RunResult run = run_words(scratch, words);
            EXPECT_EQ(run.status, 0) << run.err;
        };
        run_ttx({"-o", "first.ttx", file()});
        run_ttx({"--no-recalc-timestamp", "-o", "again.ttf", "first.ttx"});
        run_ttx({"-o", "again.ttx", "again.ttf"});
        auto without_checksum = [](std::string xml) {
            const std::size_t at = xml.find("<checkSumAdjustment");
            return at == std::string::npos ? xml : xml.erase(at, xml.find('\n', at) - at);
        };
        EXPECT_EQ(first_difference(without_checksum(scratch.read("again.ttx")),
                                   without_checksum(scratch.read("first.ttx"))),
                  "")
            << font.name;
        ASSERT_EQ(fontconv(scratch, {"again.ttf", "again.dat"}).status, 0);
        EXPECT_EQ(scratch.read("again.dat"), font.data) << font.name;
    }
}

// FontForge opens each form; on the outlines validate() finds nothing but the one thing that
// pixels touching at a corner alone must give, two contours that meet at a point.
TEST_P(SfntForm, FontForgeOpensItAndValidatesTheOutlines)
{
    REQUIRE_PYTHON_MODULE("fontforge", "python3-fontforge");
    const bool bitmaps = std::string(GetParam()) == "otb";
    FOR_EACH_TEST_FONT(font)
    {
        Scratch scratch;
        scratch.write("font.dat", font.data);
        ASSERT_EQ(fontconv(scratch, {"font.dat", file()}).status, 0);
        scratch.write("validate.py",
                      "import fontforge, sys\n"
                      "font = fontforge.open(sys.argv[1])\n"
                      "print('strikes', font.bitmapSizes)\n"
                      "for glyph in font.glyphs():\n"
                      "    if glyph.unicode >= 0:\n"
                      "        print('%04X %d %d' % (glyph.unicode, len(glyph.foreground) > 0,\n"
                      "                              glyph.validate(True)))\n");
        const RunResult validated = run_words(scratch, {python, "validate.py", file()});
        ASSERT_EQ(validated.status, 0) << validated.err;
        const std::map<int, long> latin_1 = characters_by_iconv("iso-8859-1");
        const int self_intersecting = 0x4;
        std::map<long, std::string> expected;
        for (std::size_t at = 0; at + fp::record_size <= font.data.size(); at += fp::record_size) {
            const std::string record = font.data.substr(at, fp::record_size);
            const long character =
                latin_1.at(fp::character_from_code(static_cast<unsigned char>(record[0])));
            const bool inked = record.find_first_not_of('\0', 1) != std::string::npos;
            char line[40];
            std::snprintf(line, sizeof line, "%04lX %d %d\n", character, bitmaps ? 0 : inked,
                          !bitmaps && touches_at_a_corner(record) ? self_intersecting : 0);
            expected[character] = line;
        }
        std::string lines = bitmaps ? "strikes (12,)\n" : "strikes ()\n";
        for (const auto& [character, line] : expected)
            lines += line;
        EXPECT_EQ(validated.out, lines) << font.name;
    }
}

// A byte that the charset leaves without a character (ISO 8859-3's 0xA5) keeps its glyph under
// the byte's name, but no character reaches it, and it does not come back.
TEST_P(SfntForm, KeepsTheGlyphOfAByteWithoutACharacterUnderTheBytesName)
{
    REQUIRE_PYTHON_MODULE("fontTools.ttLib", "python3-fonttools");
    if (std::string(GetParam()) == "woff2")
        REQUIRE_PYTHON_MODULE("brotli", "python3-brotli");
    Scratch scratch;
    const std::string kept = record(fp::code_from_character('A'), {0x18});
    scratch.write("font.dat", kept + record(fp::code_from_character(0xA5), {0x3C}));
    ASSERT_EQ(fontconv(scratch, {"--charset=iso-8859-3", "font.dat", file()}).status, 0);
    scratch.write("glyphs.py", "import sys\n"
                               "from fontTools.ttLib import TTFont\n"
                               "font = TTFont(sys.argv[1])\n"
                               "print(font.getGlyphOrder(), sorted(font.getBestCmap().items()))\n");
    const RunResult glyphs = run_words(scratch, {python, "glyphs.py", file()});
    ASSERT_EQ(glyphs.status, 0) << glyphs.err;
    EXPECT_EQ(glyphs.out, "['.notdef', 'uni0041', 'byteA5'] [(65, 'uni0041')]\n");
    ASSERT_EQ(fontconv(scratch, {"--charset=iso-8859-3", file(), "back.dat"}).status, 0);
    EXPECT_EQ(scratch.read("back.dat"), kept);
}

// --family and --copyright, else the input's own names, are the name table's, and come back.
TEST_P(SfntForm, NamesTheFamilyAndCopyright)
{
    REQUIRE_PYTHON_MODULE("fontTools.ttLib", "python3-fonttools");
    if (std::string(GetParam()) == "woff2")
        REQUIRE_PYTHON_MODULE("brotli", "python3-brotli");
    Scratch scratch;
    scratch.write("font.bdf",
                  bdf(8, 12, 9, {bdf_glyph('A', "8 1 0 0", "FF\n")}, "ISO8859", "1",
                      {"FAMILY_NAME \"Pixel Grid\"", "COPYRIGHT \"(c) 2026 Someone\""}));
    scratch.write("names.py", "import sys\n"
                              "from fontTools.ttLib import TTFont\n"
                              "name = TTFont(sys.argv[1])['name']\n"
                              "for i in range(7):\n"
                              "    print(i, name.getDebugName(i))\n");
    const struct {
        std::vector<std::string> options;
        std::string names;
    } cases[] = {
        {{},
         "0 (c) 2026 Someone\n1 Pixel Grid\n2 Regular\n3 Pixel Grid Regular Version 1.000\n"
         "4 Pixel Grid Regular\n5 Version 1.000\n6 PixelGrid-Regular\n"},
        {{"--family=Näpsä", "--copyright=© 2026 Me"},
         "0 © 2026 Me\n1 Näpsä\n2 Regular\n3 Näpsä Regular Version 1.000\n"
         "4 Näpsä Regular\n5 Version 1.000\n6 Nps-Regular\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = c.options;
        arguments.push_back("font.bdf");
        arguments.push_back(file());
        ASSERT_EQ(fontconv(scratch, arguments).status, 0);
        const RunResult names = run_words(scratch, {python, "names.py", file()});
        ASSERT_EQ(names.status, 0) << names.err;
        EXPECT_EQ(names.out, c.names);
    }
    // Without a name in the input, the output's.
    scratch.write("font.dat", record(17, {0x18}));
    const std::string named = std::string("Tiny Dots.") + GetParam();
    ASSERT_EQ(fontconv(scratch, {"font.dat", named}).status, 0);
    const RunResult names = run_words(scratch, {python, "names.py", named});
    EXPECT_NE(names.out.find("1 Tiny Dots\n"), std::string::npos) << names.out;
    EXPECT_NE(names.out.find("6 TinyDots-Regular\n"), std::string::npos) << names.out;
}

// Standard output has no name to take the family from: the font is "font" there, as the C
// header's array and the BDF's family are.
TEST_P(SfntForm, WrittenToStandardOutputIsCalledFont)
{
    REQUIRE_INSTALLED("/usr/bin/fc-query", "fontconfig");
    Scratch scratch;
    scratch.write("font.dat", record(17, {0x18}));
    const ToolRun written = fontconv(scratch, {std::string("--to=") + GetParam(), "font.dat", "-"});
    ASSERT_EQ(written.status, 0) << written.err;
    scratch.write(file(), written.out);
    const RunResult query = run_words(
        scratch, {"/usr/bin/fc-query", "--format=%{family} %{postscriptname}\n", file()});
    EXPECT_EQ(query.status, 0) << query.err;
    EXPECT_EQ(query.out, "font font-Regular\n");
}

#ifdef FONTCONV_WRITES_WOFF2
// A font of one busy pattern in every glyph (here the shade of a checkerboard, 48 contours a
// glyph) packs to a WOFF2 more than a hundred times smaller than the font it unpacks to,
// which FreeType and OTS, and so the browsers, take for a compression bomb and refuse.
TEST(SfntWoff2, OfOnePatternInEveryGlyphStillOpensInFreeTypeAndOts)
{
    std::string shades;
    for (int code = 0; code < 256; ++code)
        shades += record(code, {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55,
                                0xAA, 0x55});
    Scratch scratch;
    scratch.write("font.dat", shades);
    ASSERT_EQ(fontconv(scratch, {"font.dat", "font.woff2"}).status, 0);
    const ToolRun read = fontconv(scratch, {"font.woff2", "back.dat"});
    ASSERT_EQ(read.status, 0) << read.err;
    EXPECT_EQ(scratch.read("back.dat"), shades);
    REQUIRE_INSTALLED("/usr/bin/ots-sanitize", "opentype-sanitizer");
    const RunResult ots = run_words(scratch, {"/usr/bin/ots-sanitize", "font.woff2", "clean"});
    EXPECT_EQ(ots.status, 0) << ots.out << ots.err;
}
#endif

// fontconfig, through which desktops find their fonts, lists the .otb as a monospaced
// bitmap font of 12 pixels and the .ttf as an outline font, both by the family.
TEST(SfntDesktop, FontconfigListsTheBitmapAndTheOutlineFont)
{
    REQUIRE_INSTALLED("/usr/bin/fc-query", "fontconfig");
    Scratch scratch;
    scratch.write("font.dat", record(17, {0x18}) + record(18, {0x3C}));
    const std::string format = "--format=%{family} %{style} outline=%{outline} "
                               "spacing=%{spacing} pixelsize=%{pixelsize}\n";
    const struct {
        const char* file;
        const char* listed;
    } cases[] = {
        {"Grid.otb", "Grid Regular outline=False spacing=100 pixelsize=12\n"},
        {"Grid.ttf", "Grid Regular outline=True spacing=100 pixelsize=\n"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(fontconv(scratch, {"font.dat", c.file}).status, 0);
        const RunResult query = run_words(scratch, {"/usr/bin/fc-query", format, c.file});
        EXPECT_EQ(query.status, 0) << query.err;
        EXPECT_EQ(query.out, c.listed);
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, SfntForm, testing::Values("ttf", "otb", "woff2"));

} // namespace

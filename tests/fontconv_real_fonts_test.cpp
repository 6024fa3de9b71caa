// fontconv on the fonts that Debian ships, held to decoders that are not fontconv's: the
// X11 fonts of 8 x 12 and smaller against pcf2bdf, in their own charsets and through iconv's
// characters; console fonts against psfxtable; the 8 x 13 X11 fonts and the 8, 14 and
// 16-row console fonts through the window rules applied here; smalle.fon against its strike
// decoded here; and the real fonts that fontconv refuses, with its reasons. A case whose
// font or tool is not installed is skipped, saying which.
#include <gtest/gtest.h>

#include <algorithm>
#include <bitset>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/fontconv_support.h"
#include "tests/support/independent_decoders.h"
#include "tests/support/scratch.h"

namespace fs = std::filesystem;

namespace {

// A BDF file as pcf2bdf prints it, decoded here: each glyph by its ENCODING, placed in the
// 12 rows (or the cell's) by FONT_ASCENT and its BBX offsets.
std::map<int, std::string> glyphs_of_bdf(const std::string& text, int cell_rows = 12)
{
    std::istringstream lines(text);
    std::string word;
    int ascent = 0, encoding = -1, width = 0, height = 0, x = 0, y = 0;
    std::map<int, std::string> glyphs;
    while (lines >> word) {
        if (word == "FONT_ASCENT") {
            lines >> ascent;
        } else if (word == "ENCODING") {
            lines >> encoding;
        } else if (word == "BBX") {
            lines >> width >> height >> x >> y;
        } else if (word == "BITMAP") {
            std::string rows(static_cast<std::size_t>(cell_rows), '\0');
            const int top = ascent - (height + y);
            for (int row = 0; row < height; ++row) {
                std::string hex;
                lines >> hex;
                const int bits = std::stoi(hex.substr(0, 2), nullptr, 16);
                if (top + row >= 0 && top + row < cell_rows)
                    rows[top + row] = static_cast<char>(bits >> x);
            }
            if (encoding >= 0)
                glyphs[encoding] = rows;
        }
    }
    return glyphs;
}

// The font's data through fontconv, then through BDF and PSF and back, unchanged.
void expect_round_trips(const Scratch& scratch, const std::string& data)
{
    for (const char* form : {"bdf", "psf"}) {
        scratch.write("font.dat", data);
        ASSERT_EQ(fontconv(scratch, {"font.dat", std::string("again.") + form}).status, 0);
        ASSERT_EQ(fontconv(scratch, {std::string("again.") + form, "again.dat"}).status, 0);
        EXPECT_EQ(scratch.read("again.dat"), data) << form;
    }
}

} // namespace

class CleanFont : public testing::TestWithParam<const char*> {};

TEST_P(CleanFont, MatchesPcf2bdfAndRoundTrips)
{
    const std::string font = x11_fonts + GetParam();
    REQUIRE_INSTALLED(font, "xfonts-base");
    REQUIRE_INSTALLED("/usr/bin/pcf2bdf", "pcf2bdf");
    Scratch scratch;
    const ToolRun conversion = fontconv(scratch, {font, "font.dat"});
    ASSERT_EQ(conversion.status, 0) << conversion.err;
    const RunResult bdf_text = run_words(scratch, {"/usr/bin/pcf2bdf", font});
    ASSERT_EQ(bdf_text.status, 0);
    const std::string data = scratch.read("font.dat");
    EXPECT_EQ(data, records_of(glyphs_of_bdf(bdf_text.out)));
    EXPECT_EQ(data.size(), 128u * 13) << "the 128 characters of ASCII";
    expect_round_trips(scratch, data);
}

INSTANTIATE_TEST_SUITE_P(Debian, CleanFont,
                         testing::Values("clR8x12.pcf.gz", "clB8x12.pcf.gz"),
                         [](const auto& info) {
                             return std::string(info.param).substr(0, 3);
                         });

namespace {

// An X font's header as pcf2bdf prints it.
struct XFontHeader {
    std::string registry;  // "ISO8859-2", unquoted
    int width = 0, height = 0;
};

XFontHeader header_of_bdf(const std::string& text)
{
    XFontHeader header;
    std::istringstream lines(text);
    std::string word, registry, encoding;
    int ascent = 0, descent = 0;
    while (lines >> word && word != "ENDPROPERTIES") {
        if (word == "FONTBOUNDINGBOX")
            lines >> header.width;
        else if (word == "CHARSET_REGISTRY")
            lines >> registry;
        else if (word == "CHARSET_ENCODING")
            lines >> encoding;
        else if (word == "FONT_ASCENT")
            lines >> ascent;
        else if (word == "FONT_DESCENT")
            lines >> descent;
    }
    header.height = ascent + descent;
    header.registry = registry + "-" + encoding;
    header.registry.erase(std::remove(header.registry.begin(), header.registry.end(), '"'),
                          header.registry.end());
    return header;
}

// The --charset name of the X registries of one-byte charsets that xfonts-base uses.
std::string charset_of_registry(const std::string& registry)
{
    if (registry.compare(0, 8, "ISO8859-") == 0)
        return "iso-8859-" + registry.substr(8);
    return registry == "KOI8-R" ? "koi8-r" : "";
}

} // namespace

// Every X11 font of 8 x 12 or smaller in a one-byte charset other than Latin-1 comes in, in
// that charset, as pcf2bdf decodes it, and goes back out through BDF and PSF unchanged; each
// Unicode one, read in each charset, holds the glyph of iconv's character for each byte.
TEST(X11Fonts, ComeInInTheirOwnCharsetOrThroughIconvsCharacters)
{
    REQUIRE_INSTALLED(x11_fonts, "xfonts-base");
    REQUIRE_INSTALLED("/usr/bin/pcf2bdf", "pcf2bdf");
    REQUIRE_INSTALLED("/usr/bin/iconv", "libc-bin");
    std::map<std::string, std::map<int, long>> characters;
    int own = 0, unicode = 0;
    for (const auto& entry : fs::directory_iterator(x11_fonts)) {
        const std::string font = entry.path().string();
        if (font.size() < 7 || font.compare(font.size() - 7, 7, ".pcf.gz") != 0)
            continue;
        SCOPED_TRACE(font);
        Scratch scratch;
        const RunResult decoded = run_words(scratch, {"/usr/bin/pcf2bdf", font});
        ASSERT_EQ(decoded.status, 0);
        const XFontHeader header = header_of_bdf(decoded.out);
        if (header.width > 8 || header.height > 12)
            continue;
        const auto glyphs = glyphs_of_bdf(decoded.out);
        const std::string charset = charset_of_registry(header.registry);
        if (!charset.empty() && charset != "iso-8859-1") {
            ++own;
            const ToolRun conversion = fontconv(scratch, {font, "font.dat"});
            ASSERT_EQ(conversion.status, 0) << conversion.err;
            const std::string data = scratch.read("font.dat");
            EXPECT_EQ(data, records_of(glyphs));
            ASSERT_EQ(fontconv(scratch, {font, "again.bdf"}).status, 0);
            ASSERT_EQ(fontconv(scratch, {"again.bdf", "again.dat"}).status, 0);
            EXPECT_EQ(scratch.read("again.dat"), data) << "through BDF";
            ASSERT_EQ(fontconv(scratch, {font, "again.psf"}).status, 0);
            ASSERT_EQ(fontconv(scratch, {"--charset=" + charset, "again.psf", "again.dat"}).status,
                      0);
            EXPECT_EQ(scratch.read("again.dat"), data) << "through PSF";
        } else if (header.registry == "ISO10646-1") {
            ++unicode;
            for (const char* each : one_byte_charsets) {
                std::map<int, long>& of_byte = characters[each];
                if (of_byte.empty())
                    of_byte = characters_by_iconv(each);
                std::map<int, std::string> expected;
                for (const auto& [byte, c] : of_byte)
                    if (glyphs.count(c))
                        expected[byte] = glyphs.at(c);
                ASSERT_EQ(fontconv(scratch, {std::string("--charset=") + each, font, "font.dat"})
                              .status,
                          0);
                EXPECT_EQ(scratch.read("font.dat"), records_of(expected)) << each;
            }
        }
    }
    EXPECT_GE(own, 91) << "the fonts in ISO 8859-2 to -16 and KOI8-R";
    EXPECT_GT(unicode, 5);
}

class ConsoleFont : public testing::TestWithParam<const char*> {};

TEST_P(ConsoleFont, MatchesPsfxtableAndRoundTrips)
{
    const std::string font = console_fonts + GetParam();
    REQUIRE_INSTALLED(font, "console-setup-linux");
    REQUIRE_INSTALLED("/usr/bin/psfxtable", "kbd");
    REQUIRE_INSTALLED("/bin/gzip", "gzip");
    Scratch scratch;
    const ToolRun conversion = fontconv(scratch, {font, "font.dat"});
    ASSERT_EQ(conversion.status, 0) << conversion.err;
    const std::string psf = run_words(scratch, {"/bin/gzip", "-dc", font}).out;
    scratch.write("plain.psf", psf);
    ASSERT_EQ(
        run_words(scratch, {"/usr/bin/psfxtable", "-i", "plain.psf", "-ot", "table.txt"}).status,
        0);
    const std::string data = scratch.read("font.dat");
    EXPECT_EQ(data, records_of(glyphs_of_psf(psf, scratch.read("table.txt"))));
    EXPECT_GT(data.size(), 90u * 13) << "at least the printable ASCII";
    expect_round_trips(scratch, data);
}

INSTANTIATE_TEST_SUITE_P(Debian, ConsoleFont,
                         testing::Values("Ethiopian-Goha12.psf.gz",
                                         "Ethiopian-GohaClassic12.psf.gz",
                                         "Lat15-Terminus12x6.psf.gz",
                                         "Uni2-Terminus12x6.psf.gz",
                                         "CyrSlav-Terminus12x6.psf.gz"),
                         [](const auto& info) {
                             std::string name = info.param;
                             name = name.substr(0, name.find('.'));
                             name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
                             return name;
                         });

namespace {

// The window rules as the tests apply them to glyphs `height` rows high that lie in their
// cell: of the windows of 12 rows, the one that loses the fewest pixels, ties nearest
// `preferred` and then the higher.
struct RowWindow {
    int top = 0;
    long lost = -1;
};

RowWindow row_window(const std::map<int, std::string>& glyphs, int height, int preferred)
{
    RowWindow best;
    for (int top = 0; top + 12 <= height; ++top) {
        long lost = 0;
        for (const auto& [character, rows] : glyphs)
            for (int row = 0; row < height; ++row)
                if (row < top || row >= top + 12)
                    lost += std::bitset<8>(static_cast<unsigned char>(rows[row])).count();
        const int distance = std::abs(top - preferred);
        if (best.lost < 0 || lost < best.lost ||
            (lost == best.lost && distance < std::abs(best.top - preferred)))
            best = {top, lost};
    }
    return best;
}

std::map<int, std::string> cut_to(const std::map<int, std::string>& glyphs, int top)
{
    std::map<int, std::string> cut;
    for (const auto& [character, rows] : glyphs)
        cut[character] = top >= 0 ? rows.substr(static_cast<std::size_t>(top), 12)
                                  : std::string(static_cast<std::size_t>(-top), '\0') + rows +
                                        std::string(12 - rows.size() + top, '\0');
    return cut;
}

int property(const std::string& bdf_text, const std::string& name)
{
    const std::size_t at = bdf_text.find("\n" + name + " ");
    return at == std::string::npos ? -1 : std::stoi(bdf_text.substr(at + name.size() + 2));
}

// fontconv on the font with the option the window needs, which the refusal without it names.
void expect_window(const Scratch& scratch, const std::string& font, const RowWindow& window,
                   const std::string& expected)
{
    const std::string option = window.lost ? "--clip" : "--fit";
    const ToolRun refused = fontconv(scratch, {font, "font.dat"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find(window.lost ? "--clip loses " + std::to_string(window.lost) +
                                                 " pixel"
                                           : std::string("--fit takes it")),
              std::string::npos)
        << refused.err;
    const ToolRun taken = fontconv(scratch, {option, font, "font.dat"});
    ASSERT_EQ(taken.status, 0) << taken.err;
    EXPECT_EQ(scratch.read("font.dat"), expected);
}

} // namespace

// Every X11 font of 8 x 13 comes in with --fit, or --clip where no window loses nothing, as
// pcf2bdf decodes it cut to the window the rules choose here.
TEST(OtherSizes, X11FontsOf13RowsMatchPcf2bdfInTheirWindow)
{
    REQUIRE_INSTALLED(x11_fonts, "xfonts-base");
    REQUIRE_INSTALLED("/usr/bin/pcf2bdf", "pcf2bdf");
    int fonts = 0;
    for (const auto& entry : fs::directory_iterator(x11_fonts)) {
        const std::string font = entry.path().string();
        if (font.find("8x13") == std::string::npos)
            continue;
        SCOPED_TRACE(font);
        Scratch scratch;
        const RunResult decoded = run_words(scratch, {"/usr/bin/pcf2bdf", font});
        ASSERT_EQ(decoded.status, 0);
        const XFontHeader header = header_of_bdf(decoded.out);
        ASSERT_EQ(header.height, 13);
        if (header.width > 8)
            continue;  // the bold ones draw a ninth column, which glyphs_of_bdf cannot read
        // The characters of Latin-1, which fontconv reads of a Unicode font by default.
        std::map<int, std::string> glyphs;
        for (const auto& [character, rows] : glyphs_of_bdf(decoded.out, 13))
            if (character < 256)
                glyphs[character] = rows;
        const RowWindow window = row_window(glyphs, 13, property(decoded.out, "FONT_ASCENT") - 9);
        expect_window(scratch, font, window, records_of(cut_to(glyphs, window.top)));
        ++fonts;
    }
    EXPECT_GE(fonts, 40);
}

// Every console font 8 pixels wide and 8, 14 or 16 rows high: the short ones centred, the
// tall ones with --fit or --clip, as psfxtable's table and the header's sizes place them.
TEST(OtherSizes, ConsoleFontsOf8_14Or16RowsMatchPsfxtableInTheirWindow)
{
    REQUIRE_INSTALLED(console_fonts, "console-setup-linux");
    REQUIRE_INSTALLED("/usr/bin/psfxtable", "kbd");
    REQUIRE_INSTALLED("/bin/gzip", "gzip");
    std::map<int, int> fonts;
    for (const auto& entry : fs::directory_iterator(console_fonts)) {
        const std::string font = entry.path().string();
        Scratch scratch;
        const std::string psf = run_words(scratch, {"/bin/gzip", "-dc", font}).out;
        if (psf.size() < 32)
            continue;
        const bool version_1 = psf[0] == 0x36;
        const int height = static_cast<unsigned char>(psf[version_1 ? 3 : 24]);
        const int width = version_1 ? 8 : psf[28];
        if (width != 8 || (height != 8 && height != 14 && height != 16))
            continue;
        SCOPED_TRACE(font);
        scratch.write("plain.psf", psf);
        ASSERT_EQ(run_words(scratch, {"/usr/bin/psfxtable", "-i", "plain.psf", "-ot", "table.txt"})
                      .status,
                  0);
        const auto glyphs = glyphs_of_psf(psf, scratch.read("table.txt"), height);
        ++fonts[height];
        if (height == 8) {
            ASSERT_EQ(fontconv(scratch, {font, "font.dat"}).status, 0);
            EXPECT_EQ(scratch.read("font.dat"), records_of(cut_to(glyphs, -2)));
            continue;
        }
        const RowWindow window = row_window(glyphs, height, (height - 12) / 2);
        expect_window(scratch, font, window, records_of(cut_to(glyphs, window.top)));
    }
    EXPECT_GT(fonts[8], 10);
    EXPECT_GT(fonts[14], 10);
    EXPECT_GT(fonts[16], 10);
}

namespace {

std::size_t le16_at(const std::string& data, std::size_t at)
{
    return static_cast<unsigned char>(data[at]) | static_cast<unsigned char>(data[at + 1]) << 8;
}

// A Windows font library decoded here: the raster font of the tallest strike up to 12 rows,
// found through the NE resource table, each glyph by its byte in rows of up to 16 pixels
// (bit 15 the leftmost), as the FNT format stores them column by column.
struct WindowsStrike {
    int height = 0;
    std::map<int, std::vector<unsigned>> rows_of_byte;
};

WindowsStrike tallest_strike_of(const std::string& fon)
{
    const std::size_t ne = le16_at(fon, 0x3C) | le16_at(fon, 0x3E) << 16;
    std::size_t at = ne + le16_at(fon, ne + 0x24);
    const unsigned shift = static_cast<unsigned>(le16_at(fon, at));
    WindowsStrike best;
    for (at += 2; le16_at(fon, at) != 0;) {
        const std::size_t type = le16_at(fon, at), count = le16_at(fon, at + 2);
        at += 8;
        for (std::size_t i = 0; i < count; ++i, at += 12) {
            if (type != 0x8008)
                continue;
            const std::string fnt = fon.substr(le16_at(fon, at) << shift);
            const int height = static_cast<int>(le16_at(fnt, 88));
            if (height > 12 || height <= best.height)
                continue;
            const bool version_3 = le16_at(fnt, 0) == 0x300;
            const int first = static_cast<unsigned char>(fnt[95]);
            const int last = static_cast<unsigned char>(fnt[96]);
            WindowsStrike strike;
            strike.height = height;
            for (int byte = first; byte <= last; ++byte) {
                const std::size_t entry = (version_3 ? 148 : 118) + (byte - first) * (version_3 ? 6 : 4);
                const std::size_t width = le16_at(fnt, entry);
                const std::size_t offset = version_3 ? le16_at(fnt, entry + 2) | le16_at(fnt, entry + 4) << 16
                                                     : le16_at(fnt, entry + 2);
                std::vector<unsigned> rows(static_cast<std::size_t>(height));
                for (std::size_t column = 0; column < (width + 7) / 8; ++column)
                    for (int row = 0; row < height; ++row)
                        rows[row] |= static_cast<unsigned>(static_cast<unsigned char>(
                                         fnt[offset + column * height + row]))
                                     << (8 - 8 * column);
                strike.rows_of_byte[byte] = rows;
            }
            best = strike;
        }
    }
    return best;
}

} // namespace

// smalle.fon's 11-row strike, whose '@' and a few more are 9 pixels wide, comes in with --clip
// and --skip as decoded here: with --clip the 8 columns that lose the fewest pixels (the left
// ones on a tie), with --skip those that leave out the fewest glyphs, every glyph cut or
// left out named.
TEST(OtherSizes, SmallFontsFonMatchesItsStrikeDecodedHereWithClipAndSkip)
{
    const std::string font = wine_fonts + "smalle.fon";
    REQUIRE_INSTALLED(font, "fonts-wine");
    REQUIRE_INSTALLED("/usr/bin/iconv", "libc-bin");
    const WindowsStrike strike = tallest_strike_of(read_whole(font));
    ASSERT_EQ(strike.height, 11);
    // An ANSI font, read in code page 1252, which leaves five bytes without a character.
    const std::map<int, long> characters = characters_by_iconv("cp1252");
    long lost_left = 0, lost_right = 0;
    int out_left = 0, out_right = 0;
    for (const auto& [byte, rows] : strike.rows_of_byte) {
        if (!characters.count(byte))
            continue;
        unsigned all = 0;
        for (unsigned row : rows) {
            lost_left += std::bitset<16>(row & 0x00FF).count();   // past column 7
            lost_right += std::bitset<16>(row & 0x8000).count();  // column 0
            all |= row;
        }
        out_left += (all & 0x00FF) != 0;
        out_right += (all & 0x8000) != 0;
    }
    ASSERT_GT(lost_left, 0);
    for (const char* option : {"--clip", "--skip"}) {
        const bool clip = std::string(option) == "--clip";
        const bool left = clip ? lost_left <= lost_right : out_left <= out_right;
        std::map<int, std::string> expected;
        int named = 0;
        for (const auto& [byte, rows] : strike.rows_of_byte) {
            if (!characters.count(byte))
                continue;
            std::string cut(12, '\0');
            bool whole = true;
            for (int row = 0; row < strike.height; ++row) {
                cut[row] = static_cast<char>(left ? rows[row] >> 8 : rows[row] >> 7);
                whole = whole && (rows[row] & (left ? 0x00FFu : 0x8000u)) == 0;
            }
            named += !whole;
            if (whole || clip)
                expected[byte] = cut;
        }
        Scratch scratch;
        const ToolRun taken = fontconv(scratch, {option, font, "font.dat"});
        ASSERT_EQ(taken.status, 0) << taken.err;
        EXPECT_EQ(scratch.read("font.dat"), records_of(expected)) << option;
        EXPECT_EQ(std::count(taken.err.begin(), taken.err.end(), '\n'), named + 1) << taken.err;
    }
}

struct RefusedFont {
    const char* name;
    const char* path;
    const char* package;
    const char* message;
};

void PrintTo(const RefusedFont& c, std::ostream* out)
{
    *out << c.name;
}


class RefusedRealFont : public testing::TestWithParam<RefusedFont> {};

TEST_P(RefusedRealFont, SaysWhy)
{
    const RefusedFont& c = GetParam();
    REQUIRE_INSTALLED(c.path, c.package);
    Scratch scratch;
    const ToolRun conversion = fontconv(scratch, {c.path, "font.dat"});
    EXPECT_EQ(conversion.status, 1);
    EXPECT_EQ(conversion.err, std::string("fontconv: ") + c.path + ": " + c.message + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Debian, RefusedRealFont,
    testing::Values(
        RefusedFont{"Terminus24x12", "/usr/share/consolefonts/Lat15-Terminus24x12.psf.gz",
                    "console-setup-linux",
                    "its glyphs are 12 x 24 pixels, more than 8 x 12; no 12 rows and 8 columns "
                    "hold every pixel: --clip loses 2169 pixels in 186 glyphs, --skip leaves out "
                    "177 glyphs"},
        RefusedFont{"SansSerifFon", "/usr/share/wine/fonts/sserife.fon", "fonts-wine",
                    "none of its strikes fits 8 x 12 pixels (it has 5 x 13, 7 x 16, 8 x 20); for "
                    "the 5 x 13 one, no 12 rows and 8 columns hold every pixel: --clip loses 84 "
                    "pixels in 29 glyphs, --skip leaves out 29 glyphs"},
        RefusedFont{"CourierFon", "/usr/share/wine/fonts/coure.fon", "fonts-wine",
                    "its cell is 8 x 13 pixels, taller than 12; no 12 rows and 8 columns hold "
                    "every pixel: --clip loses 44 pixels in 28 glyphs, --skip leaves out 21 "
                    "glyphs"},
        // Its 5 x 11 strike fits, but the glyph of '@' is 9 pixels wide.
        RefusedFont{"SmallFontsFon", "/usr/share/wine/fonts/smalle.fon", "fonts-wine",
                    "the glyph for '@' (U+0040) has a pixel outside the 8 x 12 cell where the "
                    "font draws it (row 4, column 8, counted from 0 at the top left); no 12 rows "
                    "and 8 columns hold every pixel: --clip loses 11 pixels in 10 glyphs, --skip "
                    "leaves out 5 glyphs"},
        RefusedFont{"OutlinesOffAnyGrid", "/usr/share/wine/fonts/symbol.ttf", "fonts-wine",
                    "its outlines lie on no pixel grid that makes a cell of at most 64 x 128 "
                    "pixels, and fontconv does not rasterise outlines that are not drawn in "
                    "pixels: make a strike of 12 pixels first, as in FontForge (Element > "
                    "Bitmap Strikes Available, then File > Generate Fonts as BDF)"},
        RefusedFont{"FontSpecific", "/usr/share/fonts/X11/misc/nil2.pcf.gz", "xfonts-base",
                    "its characters are in Misc-FontSpecific, no one-byte charset that "
                    "fontconv knows (fontconv --charset=list names them)"}),
    [](const auto& info) { return std::string(info.param.name); });

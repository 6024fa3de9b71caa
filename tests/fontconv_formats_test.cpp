// fontconv's standard bitmap formats, end to end: the real program on files in a fresh
// folder. Round trips through BDF and PSF; the PSF reader's refusals; the FreeType reader's
// placement, charsets and refusals on small BDF files written here; the fonts that Debian
// ships, checked against decoders that are not fontconv's (pcf2bdf, psfxtable); and what
// fontconv writes, judged by bdftopcf, FontForge, psfxtable and bdf2psf. A case that needs a
// font or a tool that is not installed is skipped, saying which.
#include <gtest/gtest.h>

#include <algorithm>
#include <bitset>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "fixtures.h"
#include "fontconv_support.h"
#include "scratch.h"

namespace fs = std::filesystem;

namespace {

// A listing without its comment lines.
std::string without_comments(const std::string& text)
{
    std::istringstream lines(text);
    std::string line, kept;
    while (std::getline(lines, line))
        if (line.empty() || line[0] != '#')
            kept += line + "\n";
    return kept;
}

// Every code from 0 to 255 in order, or a random choice of them; the rows are random, but
// every row position takes every value from 0 to 255 over a full font.
std::string random_font(unsigned seed, bool every_code = true)
{
    std::mt19937 random(seed);
    std::vector<std::vector<int>> columns(12);
    for (auto& column : columns) {
        for (int value = 0; value < 256; ++value)
            column.push_back(value);
        std::shuffle(column.begin(), column.end(), random);
    }
    std::string data;
    for (int code = 0; code < 256; ++code) {
        if (!every_code && random() % 3 == 0)
            continue;
        data += static_cast<char>(code);
        for (int row = 0; row < 12; ++row)
            data += static_cast<char>(columns[row][code]);
    }
    return data;
}

// The records whose character (code + 48) passes keep.
template <typename Keep>
std::string records_where(const std::string& data, Keep keep)
{
    std::string kept;
    for (std::size_t at = 0; at + 13 <= data.size(); at += 13)
        if (keep(static_cast<unsigned char>(data[at] + 48)))
            kept += data.substr(at, 13);
    return kept;
}

// The records of data, the glyphs an independent decoder found, in code order: character
// byte -> its 12 rows.
std::string records_of(const std::map<int, std::string>& glyphs)
{
    std::map<int, std::string> by_code;
    for (const auto& [character, rows] : glyphs)
        if (character >= 0 && character < 256)
            by_code[(character - 48) & 0xFF] = rows;
    std::string data;
    for (const auto& [code, rows] : by_code)
        data += static_cast<char>(code) + rows;
    return data;
}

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

// A console font decoded here: the glyphs from the PSF header's sizes, their characters
// from psfxtable's listing ("0x041<TAB>U+0041 U+0391"), the first glyph that names a
// character on its own.
std::map<int, std::string> glyphs_of_psf(const std::string& psf, const std::string& table,
                                         int rows_taken = 12)
{
    std::size_t header, glyph_size, width;
    if (psf[0] == 0x36) {
        header = 4, glyph_size = static_cast<unsigned char>(psf[3]), width = 8;
    } else {
        auto word = [&](int at) {
            return static_cast<std::size_t>(static_cast<unsigned char>(psf[at]) |
                                            static_cast<unsigned char>(psf[at + 1]) << 8);
        };
        header = word(8), glyph_size = word(20), width = word(28);
    }
    std::map<long, long> position_of;
    std::istringstream lines(table);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        const long position = std::stol(line, nullptr, 16);
        std::istringstream characters(line.substr(line.find('\t') + 1));
        std::string character;
        while (characters >> character)
            if (character.find(',') == std::string::npos)
                position_of.emplace(std::stol(character.substr(2), nullptr, 16), position);
    }
    std::map<int, std::string> glyphs;
    const unsigned char mask = static_cast<unsigned char>(0xFF00 >> width);
    for (int character = 0; character < 256; ++character) {
        const auto found = position_of.find(character);
        if (found == position_of.end())
            continue;
        std::string rows = psf.substr(header + found->second * glyph_size,
                                      static_cast<std::size_t>(rows_taken));
        for (char& row : rows)
            row = static_cast<char>(row & mask);
        glyphs[character] = rows;
    }
    return glyphs;
}

} // namespace

// ---- Round trips -------------------------------------------------------------------------

struct RoundTripCase {
    const char* form;
    const char* charset;
};

class RoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(RoundTrip, GivesTheSameDataForEveryRowValueAndForMissingCharacters)
{
    const RoundTripCase& c = GetParam();
    for (bool every_code : {true, false}) {
        Scratch scratch;
        // fontconv from one file to another, with the case's charset if it names one.
        auto convert = [&](const std::string& from, const std::string& to) {
            std::vector<std::string> arguments;
            if (*c.charset)
                arguments.push_back(std::string("--charset=") + c.charset);
            arguments.insert(arguments.end(), {from, to});
            return fontconv(scratch, arguments);
        };
        const std::string font = random_font(every_code ? 7 : 11, every_code);
        scratch.write("font.dat", font);
        const std::string middle = std::string("middle.") + c.form;
        ASSERT_EQ(convert("font.dat", middle).status, 0);
        const ToolRun back = convert(middle, "back.dat");
        ASSERT_EQ(back.status, 0) << back.err;
        EXPECT_EQ(back.err, "");
        EXPECT_EQ(scratch.read("back.dat"), font) << (every_code ? "every code" : "some codes");
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, RoundTrip,
                         testing::Values(RoundTripCase{"bdf", "iso-8859-1"},
                                         RoundTripCase{"bdf", "cp437"},
                                         RoundTripCase{"psf", "iso-8859-1"},
                                         RoundTripCase{"psf", "cp437"},
                                         RoundTripCase{"psf.gz", "iso-8859-1"},
                                         RoundTripCase{"psf.gz", "cp437"}),
                         [](const auto& info) {
                             std::string name = std::string(info.param.form) + "_" +
                                                info.param.charset;
                             std::replace_if(name.begin(), name.end(),
                                             [](char c) { return !std::isalnum(c); }, '_');
                             return name;
                         });

class RepeatedCode : public testing::TestWithParam<const char*> {};

TEST_P(RepeatedCode, IsRefusedByItsCodeAndWritesNothing)
{
    Scratch scratch;
    scratch.write("font.dat", record(17, {0x18}) + record(3) + record(17, {0x3C}));
    const std::string output = std::string("font.") + GetParam();
    const ToolRun conversion = fontconv(scratch, {"font.dat", output});
    EXPECT_EQ(conversion.status, 1);
    EXPECT_NE(conversion.err.find("fontconv: " + output + ": code 17 (the character of "
                                    "byte 0x41) has more than one glyph"),
              std::string::npos)
        << conversion.err;
    EXPECT_FALSE(scratch.exists(output));
}

INSTANTIATE_TEST_SUITE_P(Formats, RepeatedCode, testing::Values("bdf", "psf"));

// ---- The PSF reader ----------------------------------------------------------------------

namespace {

std::string le32(unsigned value)
{
    return bytes({static_cast<int>(value & 0xFF), static_cast<int>(value >> 8 & 0xFF),
                  static_cast<int>(value >> 16 & 0xFF), static_cast<int>(value >> 24)});
}

std::string psf2_header(unsigned flags, unsigned glyphs, unsigned glyph_size = 12,
                        unsigned height = 12, unsigned width = 8, unsigned version = 0)
{
    return bytes({0x72, 0xB5, 0x4A, 0x86}) + le32(version) + le32(32) + le32(flags) +
           le32(glyphs) + le32(glyph_size) + le32(height) + le32(width);
}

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
    std::string data;
    for (int i = 0; i < count; ++i)
        data += glyph_rows(16 * i);
    return data;
}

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
    scratch.write("font.psf", psf2_header(1, 3) + psf_glyphs(3) + table);
    ASSERT_EQ(fontconv(scratch, {"font.psf", "latin.dat"}).status, 0);
    EXPECT_EQ(scratch.read("latin.dat"), record_from(17, glyph_rows(0)) +
                                             record_from(18, glyph_rows(16)) +
                                             record_from(185, glyph_rows(16)));
    ASSERT_EQ(fontconv(scratch, {"--charset", "cp437", "font.psf", "pc.dat"}).status, 0);
    EXPECT_EQ(scratch.read("pc.dat"), record_from(17, glyph_rows(0)) +
                                          record_from(18, glyph_rows(16)) +
                                          record_from(82, glyph_rows(16)));
}

TEST(PsfReader, KeepsANarrowGlyphAtTheLeftAndDropsItsPaddingBits)
{
    Scratch scratch;
    std::string glyphs(256 * 12, '\0');
    glyphs[0x41 * 12 + 3] = static_cast<char>(0xFF); // 6 pixels and 2 padding bits
    scratch.write("font.psf", psf2_header(0, 256, 12, 12, 6) + glyphs);
    ASSERT_EQ(fontconv(scratch, {"font.psf", "font.dat"}).status, 0);
    EXPECT_EQ(scratch.read("font.dat").substr(17 * 13, 13), record(17, {0, 0, 0, 0xFC}));
}

TEST(PsfReader, ReadsGzippedFontsByTheirContent)
{
    Scratch scratch;
    scratch.write("font.dat", random_font(3));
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
    scratch.write("empty-table.psf", psf2_header(1, 256) + psf_glyphs(256) +
                                         std::string(256, '\xff'));
    ASSERT_EQ(fontconv(scratch, {"plain.psf", "plain.dat"}).status, 0);
    const ToolRun run = fontconv(scratch, {"empty-table.psf", "font.dat"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(scratch.read("font.dat").size(), 256u * 13);
    EXPECT_EQ(scratch.read("font.dat"), scratch.read("plain.dat"));
}

struct BrokenPsf {
    const char* name;
    std::string bytes;
    const char* message;
};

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
    EXPECT_EQ(conversion.err, std::string("fontconv: font.psf: ") + GetParam().message + "\n");
    EXPECT_FALSE(scratch.exists("font.dat"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PsfRefusal,
    testing::Values(
        BrokenPsf{"NoMagic", "STARTFONT 2.1\n",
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

// ---- The FreeType reader -----------------------------------------------------------------

namespace {

// A BDF font of the given cell, ascent and registry, with the given glyphs ("STARTCHAR ..."
// blocks without STARTCHAR and ENDCHAR: "ENCODING 65\nBBX 3 2 2 -1\nBITMAP\nE0\nA0\n").
std::string bdf(int width, int height, int ascent, const std::vector<std::string>& glyphs,
                const std::string& registry = "ISO8859", const std::string& encoding = "1",
                const std::vector<std::string>& more_properties = {})
{
    std::string text = "STARTFONT 2.1\nFONT -test-test-Medium-R-Normal--" +
                       std::to_string(height) + "-120-75-75-C-" + std::to_string(width * 10) +
                       "-" + registry + "-" + encoding + "\nSIZE " + std::to_string(height) +
                       " 75 75\nFONTBOUNDINGBOX " + std::to_string(width) + " " +
                       std::to_string(height) + " 0 " + std::to_string(ascent - height) +
                       "\nSTARTPROPERTIES " + std::to_string(6 + more_properties.size()) + "\nPIXEL_SIZE " + std::to_string(height) +
                       "\nAVERAGE_WIDTH " + std::to_string(width * 10) +
                       "\nCHARSET_REGISTRY \"" + registry + "\"\nCHARSET_ENCODING \"" +
                       encoding + "\"\nFONT_ASCENT " + std::to_string(ascent) +
                       "\nFONT_DESCENT " + std::to_string(height - ascent) +
                       "\n";
    for (const std::string& property : more_properties)
        text += property + "\n";
    text += "ENDPROPERTIES\nCHARS " + std::to_string(glyphs.size()) + "\n";
    for (const std::string& glyph : glyphs)
        text += "STARTCHAR g\n" + glyph + "ENDCHAR\n";
    return text + "ENDFONT\n";
}

std::string bdf_glyph(int encoding, const std::string& bbx, const std::string& rows)
{
    return "ENCODING " + std::to_string(encoding) + "\nSWIDTH 500 0\nDWIDTH 8 0\nBBX " + bbx +
           "\nBITMAP\n" + rows;
}

} // namespace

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

// ---- Fonts of another size -------------------------------------------------------------

namespace {

// A PSF2 font with a table whose glyphs are 'A', 'B', ... in order, each given by its rows
// (a byte a row up to 8 pixels wide, two bytes wider), zero rows after them.
std::string sized_psf(int width, int height, const std::vector<std::string>& glyphs)
{
    const unsigned size = static_cast<unsigned>(height * ((width + 7) / 8));
    std::string data = psf2_header(1, static_cast<unsigned>(glyphs.size()), size,
                                   static_cast<unsigned>(height), static_cast<unsigned>(width));
    std::string table;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        std::string rows = glyphs[i];
        rows.resize(size, '\0');
        data += rows;
        table += std::string(1, static_cast<char>('A' + i)) + "\xFF";
    }
    return data + table;
}

std::string rows_of(int count, int value = 0xFF)
{
    return std::string(static_cast<std::size_t>(count), static_cast<char>(value));
}

struct SizeCase {
    const char* name;
    const char* file;
    std::string content;
    std::vector<std::string> options;
    int status;
    std::string data;  // font.dat when converted
    std::string err;   // after "fontconv: FILE: " on each line
};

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
    arguments.insert(arguments.end(), {c.file, "font.dat"});
    const ToolRun conversion = fontconv(scratch, arguments);
    EXPECT_EQ(conversion.status, c.status);
    std::string expected_err;
    std::istringstream lines(c.err);
    for (std::string line; std::getline(lines, line);)
        expected_err += (c.status == 2 ? "fontconv: " : "fontconv: " + std::string(c.file) + ": ") +
                        line + "\n";
    EXPECT_EQ(conversion.err, expected_err + (c.status == 2 ? try_help : ""));
    if (c.status == 0)
        EXPECT_EQ(scratch.read("font.dat"), c.data);
    else
        EXPECT_FALSE(scratch.exists("font.dat"));
}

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

// ---- Charsets ----------------------------------------------------------------------------

namespace {

const char* const one_byte_charsets[] = {
    "iso-8859-1", "iso-8859-2", "iso-8859-3",  "iso-8859-4",  "iso-8859-5",  "iso-8859-6",
    "iso-8859-7", "iso-8859-8", "iso-8859-9",  "iso-8859-10", "iso-8859-11", "iso-8859-13",
    "iso-8859-14", "iso-8859-15", "iso-8859-16", "koi8-r", "koi8-u", "cp437", "cp850",
    "cp852", "cp866", "cp1250", "cp1251", "cp1252", "cp1253", "cp1254", "cp1255", "cp1256",
    "cp1257", "cp1258"};

// The Unicode character of every byte that iconv decodes in the charset: each byte is
// followed by a line feed, which every one of them keeps as U+000A, and -c drops a byte
// that has no character, leaving its line empty.
std::map<int, long> characters_by_iconv(const std::string& charset)
{
    Scratch scratch;
    std::string input;
    for (int byte = 0; byte < 256; ++byte)
        input += std::string(1, static_cast<char>(byte)) + "\n";
    scratch.write("bytes.txt", input);
    const RunResult run = run_words(scratch, {"/usr/bin/iconv", "-c", "-f", charset, "-t",
                                              "UTF-32BE"}, "bytes.txt");
    std::map<int, long> characters;
    int byte = 0;
    long pending = -1;
    for (std::size_t at = 0; at + 4 <= run.out.size() && byte < 256; at += 4) {
        const long c = static_cast<unsigned char>(run.out[at]) << 24 |
                       static_cast<unsigned char>(run.out[at + 1]) << 16 |
                       static_cast<unsigned char>(run.out[at + 2]) << 8 |
                       static_cast<unsigned char>(run.out[at + 3]);
        if (c == 0x0A && !(byte == 0x0A && pending < 0)) {
            if (pending >= 0)
                characters[byte] = pending;
            pending = -1;
            ++byte;
        } else {
            pending = c;
        }
    }
    return characters;
}

} // namespace

TEST(Charsets, ListNamesEveryOneByteCharsetThatTheSystemConverts)
{
    Scratch scratch;
    const ToolRun list = fontconv(scratch, {"--charset=list"});
    EXPECT_EQ(list.status, 0);
    EXPECT_EQ(list.err, "");
    for (const char* charset : {"iso-8859-1", "koi8-r", "cp437", "cp1251"})
        EXPECT_NE(list.out.find(console_text(std::string(charset) + "\n")), std::string::npos)
            << charset;
    const ToolRun unknown = fontconv(scratch, {"--charset=utf-8", "a.dat", "b.bdf"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(unknown.err, "fontconv: unknown charset 'utf-8'; fontconv --charset=list names "
                           "the charsets\n" + try_help);
}

class CharsetRoundTrip : public testing::TestWithParam<const char*> {};

// Every byte the charset defines, in BDF and PSF, read back in the charset; the PSF's table
// gives each position iconv's character.
TEST_P(CharsetRoundTrip, KeepsEveryDefinedByteAndTablesItsCharacter)
{
    REQUIRE_INSTALLED("/usr/bin/iconv", "libc-bin");
    REQUIRE_INSTALLED("/usr/bin/psfxtable", "kbd");
    const std::string charset = GetParam();
    const std::map<int, long> characters = characters_by_iconv(charset);
    ASSERT_GT(characters.size(), 128u);
    const std::string font = records_where(random_font(17), [&](unsigned char byte) {
        return characters.count(byte) != 0;
    });
    Scratch scratch;
    scratch.write("font.dat", font);
    for (const char* form : {"bdf", "psf", "psf.gz"}) {
        const std::string middle = std::string("middle.") + form;
        ASSERT_EQ(fontconv(scratch, {"--charset=" + charset, "font.dat", middle}).status, 0);
        // A BDF names its charset; a PSF is read back in it.
        const ToolRun back = fontconv(
            scratch, std::string(form) == "bdf"
                         ? std::vector<std::string>{middle, "back.dat"}
                         : std::vector<std::string>{"--charset=" + charset, middle, "back.dat"});
        ASSERT_EQ(back.status, 0) << back.err;
        EXPECT_EQ(scratch.read("back.dat"), font) << form;
    }
    ASSERT_EQ(run_words(scratch, {"/usr/bin/psfxtable", "-i", "middle.psf", "-ot", "table.txt"})
                  .status,
              0);
    std::string expected;
    for (int position = 0; position < 256; ++position) {
        char line[32];
        const auto found = characters.find(position);
        std::snprintf(line, sizeof line, found == characters.end() ? "0x%03x\t\n" : "0x%03x\tU+%04lx\n",
                      position, found == characters.end() ? 0L : found->second);
        expected += line;
    }
    EXPECT_EQ(without_comments(scratch.read("table.txt")), expected);
}

INSTANTIATE_TEST_SUITE_P(Charsets, CharsetRoundTrip, testing::ValuesIn(one_byte_charsets),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// ---- Real fonts --------------------------------------------------------------------------

namespace {

const std::string x11_fonts = "/usr/share/fonts/X11/misc/";
const std::string console_fonts = "/usr/share/consolefonts/";
const std::string wine_fonts = "/usr/share/wine/fonts/";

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

// ---- What comes along -------------------------------------------------------------------

// The family, foundry, weight, copyright and default character of a BDF font go on into
// BDF, the C header's comment and the chart's tEXt chunks, as pngcheck lists them;
// --family and --copyright replace them.
TEST(Metadata, GoesFromTheInputIntoBdfTheHeaderAndTheChart)
{
    Scratch scratch;
    scratch.write("font.bdf",
                  bdf(8, 12, 9, {bdf_glyph('A', "8 1 0 0", "FF\n"), bdf_glyph('?', "8 1 0 0", "3C\n")},
                      "ISO8859", "1",
                      {"FOUNDRY \"Test Type\"", "FAMILY_NAME \"Plain\"", "WEIGHT_NAME \"Bold\"",
                       "COPYRIGHT \"Copyright 2026 \"\"Q\"\" / A. Maker\"", "DEFAULT_CHAR 63"}));
    ASSERT_EQ(fontconv(scratch, {"font.bdf", "again.bdf"}).status, 0);
    const std::string again = scratch.read("again.bdf");
    for (const char* line :
         {"FONT -Test Type-Plain-Bold-R-Normal--12-120-72-72-C-80-ISO8859-1\n",
          "FOUNDRY \"Test Type\"\n", "FAMILY_NAME \"Plain\"\n", "WEIGHT_NAME \"Bold\"\n",
          "COPYRIGHT \"Copyright 2026 \"\"Q\"\" / A. Maker\"\n", "DEFAULT_CHAR 63\n"})
        EXPECT_NE(again.find(line), std::string::npos) << line;

    ASSERT_EQ(fontconv(scratch, {"font.bdf", "font.h"}).status, 0);
    EXPECT_NE(scratch.read("font.h").find(" * Family: Plain\n * Foundry: Test Type\n"
                                          " * Weight: Bold\n"
                                          " * Copyright 2026 \"Q\"   A. Maker\n"
                                          " * Default character: code 15, 0x3F\n */\n"),
              std::string::npos)
        << scratch.read("font.h");

    ASSERT_EQ(fontconv(scratch, {"--family=Other", "--copyright=none", "font.bdf", "font.png"})
                  .status,
              0);
    REQUIRE_INSTALLED("/usr/bin/pngcheck", "pngcheck");
    const RunResult listed = run_words(scratch, {"/usr/bin/pngcheck", "-t", "font.png"});
    EXPECT_EQ(listed.status, 0) << listed.out;
    EXPECT_NE(listed.out.find("Title:\n    Other\nAuthor:\n    Test Type\nWeight:\n    Bold\n"
                              "Copyright:\n    none\nDefault character:\n    code 15\n"),
              std::string::npos)
        << listed.out;
}

// A PCF font's copyright and foundry, as pcf2bdf reads them, reach the BDF.
TEST(Metadata, PcfToBdfKeepsTheCopyright)
{
    const std::string font = x11_fonts + "clR8x12.pcf.gz";
    REQUIRE_INSTALLED(font, "xfonts-base");
    REQUIRE_INSTALLED("/usr/bin/pcf2bdf", "pcf2bdf");
    Scratch scratch;
    const std::string theirs = run_words(scratch, {"/usr/bin/pcf2bdf", font}).out;
    ASSERT_EQ(fontconv(scratch, {font, "font.bdf"}).status, 0);
    const std::string ours = scratch.read("font.bdf");
    for (const char* property : {"COPYRIGHT ", "FOUNDRY ", "FAMILY_NAME "}) {
        const std::size_t at = theirs.find(std::string("\n") + property);
        ASSERT_NE(at, std::string::npos) << property;
        const std::string line = theirs.substr(at + 1, theirs.find('\n', at + 1) - at);
        EXPECT_NE(ours.find(line), std::string::npos) << line;
    }
}

// ---- What other tools make of fontconv's files -------------------------------------------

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

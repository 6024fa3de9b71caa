// fontconv --chars and --chars-of end to end: the glyphs kept, in the font's order, whether
// the conversion streams or reads the font whole, with the characters that the font lacks
// named; the tables from first to last character spanning only what is kept; the text's
// line ends left out on the 256-glyph font; the refusals; and a firmware for the ATmega328P,
// built by avr-gcc and run in simavr, whose flash shrinks by the glyphs left out while it
// still draws its text as --sample does.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "common/glyph_format.h"
#include "tests/support/fixtures.h"
#include "tests/support/fontconv_support.h"
#include "tests/support/full_font.h"
#include "tests/support/scratch.h"

namespace {

const std::string display_files = DISPLAY_TEST_FILES;

// A glyph of the character, its one row the character's byte, so that each is told apart.
std::string glyph_of(unsigned char character)
{
    return record(fontpack::code_from_character(character), {character});
}

// Out of order, as a font may be; 0xF6 is 'Ж' in KOI8-R and 'ö' in Latin-1.
const std::string mixed_font = glyph_of('Z') + glyph_of('A') + glyph_of('0') + glyph_of('C') +
                               glyph_of('a') + glyph_of('B') + glyph_of('-') + glyph_of(0xF6);

struct KeptCase {
    const char* name;
    std::vector<std::string> options;
    std::string text;   // the --chars-of file, strings.txt, where there is one
    std::string kept;   // the glyphs written, in the font's order
    std::string note;   // on standard error
};

std::ostream& operator<<(std::ostream& os, const KeptCase& c) { return os << c.name; }

class CharsKept : public testing::TestWithParam<KeptCase> {};

// Into a file, glyph by glyph as the reader gives them, and to standard output, through the
// whole font, the same glyphs and the same note.
TEST_P(CharsKept, AreTheChosenGlyphsInTheFontsOrder)
{
    const KeptCase& c = GetParam();
    Scratch scratch;
    scratch.write("font.dat", mixed_font);
    if (!c.text.empty())
        scratch.write("strings.txt", c.text);
    for (const std::string output : {"kept.dat", "-"}) {
        std::vector<std::string> arguments = c.options;
        arguments.insert(arguments.end(), {"--to=dat", "font.dat", output});
        const ToolRun run = fontconv(scratch, arguments);
        ASSERT_EQ(run.status, 0) << output << "\n" << run.err;
        EXPECT_EQ(output == "-" ? run.out : scratch.read("kept.dat"), c.kept) << output;
        EXPECT_EQ(run.err, c.note.empty() ? "" : "fontconv: font.dat: note: " + c.note + "\n")
            << output;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lists, CharsKept,
    testing::Values(
        KeptCase{"Range", {"--chars=A-C"}, "", glyph_of('A') + glyph_of('C') + glyph_of('B'),
                 ""},
        KeptCase{"NumbersAndALackingRange",
                 {"--chars=0x41,0x5A,a-d"},
                 "",
                 glyph_of('Z') + glyph_of('A') + glyph_of('a'),
                 "the font has no glyph for 'b' (U+0062) to 'd' (U+0064), asked for by "
                 "--chars"},
        KeptCase{"CommaAndHyphenAsCharacters",
                 {"--chars=,,--/"},
                 "",
                 glyph_of('-'),
                 "the font has no glyph for ',' (U+002C) or '.' (U+002E) to '/' (U+002F), "
                 "asked for by --chars"},
        KeptCase{"InTheCharsetGiven", {"--charset=koi8-r", "--chars=Ж"}, "", glyph_of(0xF6),
                 ""},
        KeptCase{"TextWithLineEnds", {"--chars-of=strings.txt"}, "ZA\r\n0\nA\n",
                 glyph_of('Z') + glyph_of('A') + glyph_of('0'), ""},
        KeptCase{"ListAndText",
                 {"--chars=a,b", "--chars-of=strings.txt"},
                 "\xEF\xBB\xBF" "0\xC3\xB6",
                 glyph_of('0') + glyph_of('a') + glyph_of(0xF6),
                 "the font has no glyph for 'b' (U+0062), asked for by --chars and "
                 "--chars-of"}));

// The value of a #define in a C header: "0x42".
std::string defined(const std::string& header, const std::string& macro)
{
    const std::size_t at = header.find("#define " + macro + " ");
    if (at == std::string::npos)
        return "";
    const std::size_t start = at + macro.size() + 9;
    return header.substr(start, header.find('\n', start) - start);
}

TEST(CharsTables, SpanOnlyTheCharactersKept)
{
    Scratch scratch;
    scratch.write("font.txt", scratch.read(SAMPLE_FONT));
    ASSERT_EQ(fontconv(scratch, {"--chars=B-C,X", "font.txt", "font.h"}).status, 0);
    const std::string header = scratch.read("font.h");
    EXPECT_EQ(defined(header, "FONT_FIRST_CHARACTER"), "0x42");
    EXPECT_EQ(defined(header, "FONT_LAST_CHARACTER"), "0x58");
    EXPECT_EQ(defined(header, "FONT_GLYPH_COUNT"), "3");
    EXPECT_NE(header.find("      0,   1,   3,   3,   3,   3,   3,   3,   3,   3,   3,   3,   3,"
                          "   3,   3,   3, /* 0x42 to 0x51 */\n"
                          "      3,   3,   3,   3,   3,   3,   2, /* 0x52 to 0x58 */\n"),
              std::string::npos);
    ASSERT_EQ(fontconv(scratch, {"--chars=B-C,X", "font.txt", "font.gfx.h"}).status, 0);
    EXPECT_NE(scratch.read("font.gfx.h").find("    0x42, 0x58, 12\n"), std::string::npos);
}

// The records of a font whose characters are among these, in the font's order.
std::string records_of_characters(const std::string& data, const std::string& characters)
{
    std::string records;
    for (std::size_t at = 0; at < data.size(); at += fontpack::record_size)
        if (characters.find(static_cast<char>(fontpack::character_from_code(
                static_cast<unsigned char>(data[at])))) != std::string::npos)
            records += data.substr(at, fontpack::record_size);
    return records;
}

// The 256-glyph font has glyphs for LF and CR, which a text's line ends are not asking for,
// and for bytes 0x00 and 0xFF, the ends of every range.
TEST(CharsFullFont, KeepsTheTextsCharactersAndNotItsLineEnds)
{
    REQUIRE_FULL_FONT();
    Scratch scratch;
    scratch.write("font.txt", full_font().text);
    ASSERT_EQ(fontconv(scratch, {"font.txt", "font.dat"}).status, 0);
    const std::string data = scratch.read("font.dat");
    scratch.write("strings.txt", "Temp\t21\xC2\xB0" "C\r\nHum 40%\r\n");
    const ToolRun run = fontconv(scratch, {"--chars-of=strings.txt", "font.txt", "kept.dat"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(scratch.read("kept.dat"),
              records_of_characters(data, std::string("\t %0124CHTempu") + "\xB0"));
    ASSERT_EQ(fontconv(scratch, {"--chars=0x00-0xff", "font.txt", "all.dat"}).status, 0);
    EXPECT_EQ(scratch.read("all.dat"), data);
}

struct CharsRefusal {
    const char* name;
    std::vector<std::string> arguments;
    std::string text;  // strings.txt, where it is given
    int status;
    std::string err;
};

std::ostream& operator<<(std::ostream& os, const CharsRefusal& c) { return os << c.name; }

class CharsRefused : public testing::TestWithParam<CharsRefusal> {};

TEST_P(CharsRefused, WithTheirStatusAndNothingWritten)
{
    const CharsRefusal& c = GetParam();
    Scratch scratch;
    scratch.write("font.dat", mixed_font);
    if (!c.text.empty())
        scratch.write("strings.txt", c.text);
    std::vector<std::string> arguments = c.arguments;
    arguments.insert(arguments.end(), {"font.dat", "kept.h"});
    const ToolRun run = fontconv(scratch, arguments);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.err);
    EXPECT_FALSE(std::filesystem::exists(scratch.path("kept.h")));
}

INSTANTIATE_TEST_SUITE_P(
    Lists, CharsRefused,
    testing::Values(
        CharsRefusal{"Empty", {"--chars="}, "", 2,
                     "fontconv: --chars wants at least one character\n" + try_help},
        CharsRefusal{"Backwards", {"--chars=0-9,z-a"}, "", 2,
                     "fontconv: --chars: the range 'z' (U+007A) to 'a' (U+0061) runs "
                     "backwards\n" + try_help},
        CharsRefusal{"RangeCutShort", {"--chars=a-,b"}, "", 2,
                     "fontconv: --chars: the range at byte 2 has no last character; a hyphen "
                     "of its own is written as the first of an item, '-' or '--/'\n" +
                         try_help},
        CharsRefusal{"EndsInAComma", {"--chars=a,"}, "", 2,
                     "fontconv: --chars ends in a comma; a comma of its own is written "
                     "',,'\n" + try_help},
        CharsRefusal{"TwoCharactersWithoutAComma", {"--chars=ab"}, "", 2,
                     "fontconv: --chars wants a comma or a hyphen at byte 2 of it, after a "
                     "character\n" + try_help},
        CharsRefusal{"PastUnicode", {"--chars=0x110000"}, "", 2,
                     "fontconv: --chars: the number at byte 1 is past U+10FFFF, the last "
                     "Unicode character\n" + try_help},
        CharsRefusal{"NotInTheCharset", {"--chars=A,Ж"}, "", 2,
                     "fontconv: --chars asks for 'Ж' (U+0416), which iso-8859-1 has no byte "
                     "for; give a --charset that has it\n" + try_help},
        CharsRefusal{"RangeWithNothingInTheCharset", {"--charset=koi8-r", "--chars=Ā-ſ"}, "", 2,
                     "fontconv: --chars asks for the range 'Ā' (U+0100) to 'ſ' (U+017F), in "
                     "which koi8-r has no character; give a --charset that has it\n" +
                         try_help},
        CharsRefusal{"TextMissing", {"--chars-of=strings.txt"}, "", 1,
                     "fontconv: strings.txt: No such file or directory\n"},
        CharsRefusal{"TextNotUtf8", {"--chars-of=strings.txt"}, "AB\nC\xC3(D\n", 1,
                     "fontconv: strings.txt:2:2: byte 0xC3 starts no UTF-8 character; "
                     "--chars-of wants UTF-8 text\n"},
        CharsRefusal{"TextNotInTheCharset", {"--chars-of=strings.txt"}, "OK\r\n  Жар\r\n", 1,
                     "fontconv: strings.txt:2:3: the text uses 'Ж' (U+0416), which iso-8859-1 "
                     "has no byte for; give a --charset that has it\n"},
        CharsRefusal{"TextOfLineEnds", {"--chars-of=strings.txt"}, "\r\n\n", 1,
                     "fontconv: strings.txt: holds no character to keep; --chars-of wants the "
                     "text whose characters the font keeps\n"}));

#ifndef _WIN32
INSTANTIATE_TEST_SUITE_P(
    BytesThatAreNoUtf8, CharsRefused,
    testing::Values(CharsRefusal{"NotUtf8", {"--chars=A,\xFF"}, "", 2,
                                 "fontconv: --chars wants UTF-8 text, and byte 3 of it starts "
                                 "no UTF-8 character\n" + try_help}));
#endif

// A firmware's build may pipe its strings in; standard input cannot be the font as well.
TEST(CharsOfStandardInput, IsTheTextUnlessItIsTheFont)
{
    Scratch scratch;
    scratch.write("font.dat", mixed_font);
    scratch.write("strings.txt", "CAB\n");
    const ToolRun piped =
        fontconv(scratch, {"--chars-of=-", "font.dat", "kept.dat"}, "strings.txt");
    ASSERT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(scratch.read("kept.dat"), glyph_of('A') + glyph_of('C') + glyph_of('B'));
    const ToolRun both =
        fontconv(scratch, {"--chars-of=-", "--from=dat", "-", "both.dat"}, "font.dat");
    EXPECT_EQ(both.status, 2);
    EXPECT_EQ(both.err,
              "fontconv: --chars-of=- and the INPUT - cannot both be standard input\n" + try_help);
    EXPECT_FALSE(std::filesystem::exists(scratch.path("both.dat")));
}

// The bytes of one array in a GFX font: its hexadecimal numbers, or its entries' braces.
std::size_t array_bytes(const std::string& header, const std::string& array)
{
    const std::size_t start = header.find(array + "[] PROGMEM = {");
    const std::size_t end = header.find("};", start);
    const std::string body = header.substr(start, end - start);
    std::size_t count = 0;
    const std::string mark = array.find("Glyphs") != std::string::npos ? "{ " : "0x";
    for (std::size_t at = body.find(mark); at != std::string::npos; at = body.find(mark, at + 1))
        ++count;
    return array.find("Glyphs") != std::string::npos ? 7 * count : count;
}

long flash_size(const Scratch& scratch, const std::string& elf)
{
    const ToolRun run = run_words(scratch, {"/usr/bin/avr-size", elf});
    EXPECT_EQ(run.status, 0) << run.err;
    std::istringstream lines(run.out);
    std::string header;
    long text = 0, data = 0;
    std::getline(lines, header);
    lines >> text >> data;
    return text + data;
}

// The firmware's text, "Temp 21 C" and "OK", on the X11 font of 128 glyphs: with the font
// whole and with the glyphs of the text alone, cell by cell and proportional.
TEST(CharsFirmware, FlashShrinksByTheGlyphsLeftOutAndTheTextStillDraws)
{
    REQUIRE_INSTALLED("/usr/bin/avr-gcc", "gcc-avr");
    REQUIRE_INSTALLED("/usr/lib/avr/include/avr/pgmspace.h", "avr-libc");
    REQUIRE_INSTALLED("/usr/bin/simavr", "simavr");
    REQUIRE_INSTALLED("/usr/share/fonts/X11/misc/clR8x12.pcf.gz", "xfonts-base");
    Scratch scratch;
    ASSERT_EQ(fontconv(scratch, {x11_fonts + "clR8x12.pcf.gz", "font.dat"}).status, 0);
    const std::string text = "Temp: 21 C!\nOK";
    scratch.write("strings.txt", text);
    scratch.write("text.h", "static const char text[] = " + c_string(text) + ";\n");
    for (const std::string advance : {"", "--advance=ink"}) {
        std::vector<std::string> options;
        if (!advance.empty())
            options.push_back(advance);
        std::vector<std::string> sample = options;
        sample.insert(sample.end(), {"--sample=" + text.substr(0, text.find('\n')) + "\\n" +
                                         text.substr(text.find('\n') + 1),
                                     "--scale=1", "font.dat", "sample.png"});
        ASSERT_EQ(fontconv(scratch, sample).status, 0);
        const std::string picture = picture_rows(scratch, "sample.png");
        long flash[2] = {};
        std::size_t font_bytes[2] = {};
        for (int cut = 0; cut < 2; ++cut) {
            std::vector<std::string> arguments = options;
            if (cut)
                arguments.push_back("--chars-of=strings.txt");
            arguments.insert(arguments.end(), {"font.dat", "font.gfx.h"});
            ASSERT_EQ(fontconv(scratch, arguments).status, 0);
            const std::string header = scratch.read("font.gfx.h");
            font_bytes[cut] =
                array_bytes(header, "fontBitmaps") + array_bytes(header, "fontGlyphs");
            const ToolRun build = run_words(
                scratch, {"/usr/bin/avr-gcc", "-mmcu=atmega328p", "-Os", "-std=c99", "-Wall",
                          "-Wextra", "-pedantic", "-Werror", "-I.", "-I" + display_files,
                          "-DBASELINE_ROW=8", "-o", "text.elf", display_files + "/gfx_text.c"});
            ASSERT_EQ(build.status, 0) << build.out << build.err;
            flash[cut] = flash_size(scratch, "text.elf");
            const ToolRun run = run_words(
                scratch, {"/usr/bin/simavr", "-m", "atmega328p", "-f", "16000000", "text.elf"});
            ASSERT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(uart_lines(run.err), picture) << advance << (cut ? " cut" : " whole");
        }
        // From the glyph of ' ' to that of 't', 85 entries and their bitmaps, where the whole
        // font has 128: the difference is the font's and nothing else's.
        EXPECT_GT(font_bytes[0], font_bytes[1] + 43 * 7) << advance;
        EXPECT_NEAR(flash[0] - flash[1], static_cast<long>(font_bytes[0] - font_bytes[1]), 2)
            << advance;
    }
}

} // namespace

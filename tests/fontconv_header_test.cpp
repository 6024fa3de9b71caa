// fontconv's C header end to end: written from font.dat, compiled by gcc and clang in every C
// and C++ standard it promises with warnings as errors, and linked into a program that writes
// the array back out, which must be font.dat again. The compilers are not run under wine, so
// those cases are skipped on Windows.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/support/fixtures.h"
#include "tests/support/fontconv_support.h"
#include "tests/support/scratch.h"

namespace {

// The header is included twice, to prove its guard; every statement comes after every
// declaration, as C89 wants. The array goes to back.dat; where the header has a lookup table,
// found.dat gets every glyph that it finds, by character.
const char dump_program[] = "#include <stdio.h>\n"
                            "#include \"font.h\"\n"
                            "#include \"font.h\"\n"
                            "\n"
                            "int main(void)\n"
                            "{\n"
                            "    FILE *out = fopen(\"back.dat\", \"wb\");\n"
                            "    size_t written;\n"
                            "#ifdef FONT_NO_GLYPH\n"
                            "    FILE *found = fopen(\"found.dat\", \"wb\");\n"
                            "    unsigned int c, glyph;\n"
                            "#endif\n"
                            "    if (out == NULL)\n"
                            "        return 1;\n"
                            "    written = fwrite(font, 1, sizeof font, out);\n"
                            "    if (fclose(out) != 0 || written != sizeof font)\n"
                            "        return 1;\n"
                            "#ifdef FONT_NO_GLYPH\n"
                            "    if (found == NULL)\n"
                            "        return 1;\n"
                            "    for (c = FONT_FIRST_CHARACTER; c <= FONT_LAST_CHARACTER; ++c) {\n"
                            "        glyph = font_index[c - FONT_FIRST_CHARACTER];\n"
                            "        if (glyph != FONT_NO_GLYPH)\n"
                            "            fwrite(&font[glyph * FONT_RECORD_SIZE], 1,\n"
                            "                   FONT_RECORD_SIZE, found);\n"
                            "    }\n"
                            "    if (fclose(found) != 0)\n"
                            "        return 1;\n"
                            "#endif\n"
                            "    return sizeof font == FONT_GLYPH_COUNT * FONT_RECORD_SIZE &&\n"
                            "           FONT_WIDTH == 8 && FONT_HEIGHT == 12 ? 0 : 2;\n"
                            "}\n";

// Every code, so that every character, the ones a comment must not show included, has its
// title line; the rows at random.
std::string every_code_font()
{
    // The seed is fixed, so the engine gives the same numbers in each run and a font that fails
    // can be had again.
    std::mt19937 random(11);
    return data_of(random_font(random, 256));
}

// The headers of one compile case: font.dat in both layouts; with gaps in the range of
// characters; and with a code held twice, which has no lookup table.
struct HeaderVariant {
    // More than a label: HeaderCompiles compares it with "repeated code" to decide whether a
    // lookup table is due, so that text must change in both places.
    const char* name;
    // The bytes of font.dat, 13 a glyph: the code, then 12 rows.
    std::string data;
    // The whole option as it goes on the command line; HeaderCompiles also compares it with
    // "--layout=pages" to choose what back.dat must hold.
    const char* layout;
};

// Every call builds the fonts again from fixed seeds, so each compiler is given the same ones.
std::vector<HeaderVariant> header_variants()
{
    const std::string every_code = every_code_font();
    // The last variant appends a copy of the 41st record, bytes 520 to 532, as glyph 257. As every
    // code is already in the font, the copy repeats one whatever the order of the records. The 150
    // glyphs of "gaps" leave at least 106 codes without a glyph, which the lookup table must mark
    // where they fall inside its range.
    return {{"rows", every_code, "--layout=rows"},
            {"pages", every_code, "--layout=pages"},
            {"gaps", shuffled_font(12, 150), "--layout=rows"},
            {"repeated code", every_code + every_code.substr(13 * 40, 13), "--layout=rows"}};
}

// One compiler with one standard. The extension has to suit the compiler's language, as the
// sources are named with it.
struct CompileCase {
    const char* name;
    const char* compiler;
    const char* standard;
    const char* extension; // of the sources: .c or .cpp
};

// googletest prints a parameter through this operator; without it, a failure would show the struct
// as raw bytes, which here are only pointers.
std::ostream& operator<<(std::ostream& os, const CompileCase& c) { return os << c.name; }

class HeaderCompiles : public testing::TestWithParam<CompileCase> {};

// Each variant goes the whole way: font.dat to font.h, font.h into the program dump, and dump's
// files back against the font. A failed ASSERT leaves the test at once, so the later variants are
// not tried; a failed EXPECT lets them go on.
TEST_P(HeaderCompiles, AndGivesBackFontDat)
{
#ifdef _WIN32
    // GTEST_SKIP returns from the test, so the rest of the body is still compiled on Windows but
    // does not run.
    GTEST_SKIP() << "gcc and clang are not run under wine";
#endif
    const CompileCase& c = GetParam();
    for (const HeaderVariant& variant : header_variants()) {
        // Each variant has a Scratch of its own, because the last check asks whether found.dat
        // exists and one left by an earlier variant would answer for it.
        Scratch scratch;
        scratch.write("font.dat", variant.data);
        const ToolRun convert = fontconv(scratch, {variant.layout, "font.dat", "font.h"});
        ASSERT_EQ(convert.status, 0) << convert.err;
        // The same text is saved as .c or .cpp. clang++ warns about a .c file that it has to take
        // as C++, and -Werror would make that a failure.
        const std::string main_source = std::string("main") + c.extension;
        const std::string other_source = std::string("other") + c.extension;
        scratch.write(main_source, dump_program);
        // A second file that includes the header and never uses the arrays.
        scratch.write(other_source, "#include \"font.h\"\n");
        // Both sources include font.h and are linked together. The arrays are static, so each
        // object has its own copy and their names do not clash; without static, a C link would
        // fail on a double definition. -Werror makes a warning in either source fail the build.
        const ToolRun compile = run_words(
            scratch, {c.compiler, std::string("-std=") + c.standard, "-Wall", "-Wextra",
                      "-pedantic", "-Werror", "-o", "dump", main_source, other_source});
        ASSERT_EQ(compile.status, 0) << variant.name << "\n" << compile.out << compile.err;
        // A zero status is not enough: -Werror covers the compiler's warnings, but the linker may
        // still print one and succeed.
        EXPECT_EQ(compile.out + compile.err, "") << variant.name;
        const ToolRun dump = run_words(scratch, {"./dump"});
        // dump returns 1 when a file cannot be opened, written or closed, and 2 when the header's
        // macros disagree with the size of its array or with 8 by 12, so zero vouches for the
        // macros too.
        ASSERT_EQ(dump.status, 0) << variant.name;
        const std::string back = scratch.read("back.dat");
        // Both fields are const char pointers, so one side is made a std::string to compare the
        // text and not the addresses.
        const bool pages = std::string(variant.layout) == "--layout=pages";
        const bool repeated = std::string(variant.name) == "repeated code";
        if (pages) {
            // A page record is the code and 16 column bytes, 17 in place of 13: the 3328 bytes of
            // 256 glyphs become 4352. Only the size is checked here; PageLayoutAndRepeatedCodes
            // compares the bytes themselves.
            EXPECT_EQ(back.size(), variant.data.size() / 13 * 17);
        } else {
            // In rows the array is font.dat byte for byte, in the order of the file, and the
            // repeated record is kept as well.
            EXPECT_EQ(back, variant.data) << variant.name;
            if (!repeated) {
                // dump walks the lookup table by rising character, so found.dat is in that order
                // and not the file's. A character is its code plus 48, modulo 256: code 208 is
                // character 0 and comes first, code 207 is character 255 and comes last.
                EXPECT_EQ(scratch.read("found.dat"), records_by_character(variant.data))
                    << variant.name;
            }
        }
        // dump opens found.dat only where the header defines FONT_NO_GLYPH, so the file's
        // existence tells whether there is a lookup table. This holds for the page layout too,
        // whose found.dat is not compared.
        EXPECT_EQ(scratch.exists("found.dat"), !repeated) << variant.name;
    }
}

// The C89 cases are the strictest on the header's form: with -pedantic and -Werror they turn down
// // comments. The C++ cases use the .cpp extension and the C++ drivers.
INSTANTIATE_TEST_SUITE_P(
    Compilers, HeaderCompiles,
    testing::Values(CompileCase{"GccC89", "gcc", "c89", ".c"},
                    CompileCase{"GccC99", "gcc", "c99", ".c"},
                    CompileCase{"GccC11", "gcc", "c11", ".c"},
                    CompileCase{"GxxCxx11", "g++", "c++11", ".cpp"},
                    CompileCase{"GxxCxx17", "g++", "c++17", ".cpp"},
                    CompileCase{"ClangC89", "clang", "c89", ".c"},
                    CompileCase{"ClangC99", "clang", "c99", ".c"},
                    CompileCase{"ClangC11", "clang", "c11", ".c"},
                    CompileCase{"ClangxxCxx11", "clang++", "c++11", ".cpp"},
                    CompileCase{"ClangxxCxx17", "clang++", "c++17", ".cpp"}));

// The whole header of a small font, as it is documented.
TEST(HeaderText, StatesTheLayoutAndDrawsEveryGlyph)
{
    // The glyphs stand in the opposite order to their characters, so a table that mixed up the two
    // orders would show. Code 17 is character 65, 0x41; code 250 gives 298, less 256 is 42, 0x2A.
    // Rows that record is not given come out as zero.
    Scratch scratch;
    scratch.write("font.dat", record(17, {0x18, 0x3C, 0x66, 0xC3, 0xFF}) + record(0xFA, {0x81}));
    const ToolRun run = fontconv(scratch, {"font.dat", "font.h"});
    ASSERT_EQ(run.status, 0) << run.err;
    // A conversion that succeeds prints nothing on either stream.
    EXPECT_EQ(run.out + run.err, "");
    // The text is compared whole, so a change of wording or spacing in the header has to be made
    // here too. The table runs from 0x2A to 0x41, 24 entries: 16 on the first line and 8 on the
    // second. Its marker is 2, the glyph count. An unsigned char is enough for any entry: a font
    // with a gap has at most 255 glyphs, and one with all 256 characters needs no marker, its
    // highest number being 255.
    EXPECT_EQ(scratch.read("font.h"),
              "/* An 8 x 12 bitmap font, written by fontconv. A glyph's character is its\n"
              " * code plus 48, modulo 256: code 0 is '0', code 17 is 'A'. On AVR the arrays\n"
              " * are in flash (PROGMEM): read them there with pgm_read_byte(&font[i]).\n"
              " */\n"
              "#ifndef FONT_H\n"
              "#define FONT_H\n"
              "\n"
              "#ifdef __AVR__\n"
              "#include <avr/pgmspace.h>\n"
              "#define FONT_PROGMEM PROGMEM\n"
              "#else\n"
              "#define FONT_PROGMEM\n"
              "#endif\n"
              "\n"
              "#define FONT_WIDTH 8\n"
              "#define FONT_HEIGHT 12\n"
              "#define FONT_FIRST_CHARACTER 0x2A\n"
              "#define FONT_LAST_CHARACTER 0x41\n"
              "#define FONT_GLYPH_COUNT 2\n"
              "#define FONT_RECORD_SIZE 13\n"
              "\n"
              "/* FONT_GLYPH_COUNT glyphs of FONT_RECORD_SIZE bytes, in the order of the\n"
              " * font: the glyph's code, then its 12 rows from top to bottom, one byte a\n"
              " * row, bit 7 (0x80) the leftmost pixel and bit 0 the rightmost.\n"
              " */\n"
              "static const unsigned char font[FONT_GLYPH_COUNT * FONT_RECORD_SIZE] "
              "FONT_PROGMEM = {\n"
              "    /* 0x41 'A', code 17 */\n"
              "    0x11,\n"
              "    0x18, /* ...XX... */\n"
              "    0x3C, /* ..XXXX.. */\n"
              "    0x66, /* .XX..XX. */\n"
              "    0xC3, /* XX....XX */\n"
              "    0xFF, /* XXXXXXXX */\n"
              "    0x00, /* ........ */\n"
              "    0x00, /* ........ */\n"
              "    0x00, /* ........ */\n"
              "    0x00, /* ........ */\n"
              "    0x00, /* ........ */\n"
              "    0x00, /* ........ */\n"
              "    0x00, /* ........ */\n"
              "    /* 0x2A, code 250 */\n"
              "    0xFA,\n"
              "    0x81, /* X......X */\n"
              "    0x00, /* ........ */\n"
              "    0x00, /* ........ */\n"
              "    0x00, /* ........ */\n"
              "    0x00, /* ........ */\n"
              "    0x00, /* ........ */\n"
              "    0x00, /* ........ */\n"
              "    0x00, /* ........ */\n"
              "    0x00, /* ........ */\n"
              "    0x00, /* ........ */\n"
              "    0x00, /* ........ */\n"
              "    0x00, /* ........ */\n"
              "};\n"
              "\n"
              "/* The glyph of character c, from FONT_FIRST_CHARACTER to FONT_LAST_CHARACTER:\n"
              " * font_index[c - FONT_FIRST_CHARACTER] is its number, from 0, and its\n"
              " * record starts at font[number * FONT_RECORD_SIZE]. FONT_NO_GLYPH, one past\n"
              " * the last glyph, marks a character that the font lacks;\n"
              " * hold the number in an unsigned int, as a font of 256 glyphs makes it 256.\n"
              " */\n"
              "#define FONT_NO_GLYPH FONT_GLYPH_COUNT\n"
              "static const unsigned char font_index[FONT_LAST_CHARACTER - "
              "FONT_FIRST_CHARACTER + 1] FONT_PROGMEM = {\n"
              // '*' is glyph 1, 'A' glyph 0, and none of the characters between has one.
              "      1,   2,   2,   2,   2,   2,   2,   2,   2,   2,   2,   2,   2,   2,   2,   2,"
              " /* 0x2A to 0x39 */\n"
              "      2,   2,   2,   2,   2,   2,   2,   0, /* 0x3A to 0x41 */\n"
              "};\n"
              "\n"
              "#endif\n");
}

// The page layout of the same font, and the lookup table that a code held twice forbids.
TEST(HeaderText, PageLayoutAndRepeatedCodes)
{
    Scratch scratch;
    // Row 8 is inked so that the lower page has something to show; with the first five rows alone
    // it would be all zeros.
    const std::string letter_a = record(17, {0x18, 0x3C, 0x66, 0xC3, 0xFF, 0, 0, 0, 0x81});
    scratch.write("font.dat", letter_a + record(0xFA, {0x81}));
    ASSERT_EQ(fontconv(scratch, {"--layout=pages", "font.dat", "font.h"}).status, 0);
    const std::string pages = scratch.read("font.h");
    // One byte of code and two pages of 8 columns.
    EXPECT_NE(pages.find("#define FONT_RECORD_SIZE 17\n"), std::string::npos);
    // Each page byte gathers one column, the top row in bit 0. The leftmost column of 'A' is bit 7
    // of its rows, set in rows 3 and 4 (0xC3 and 0xFF), which gives 0x08 + 0x10 = 0x18. The next
    // is set in rows 2, 3 and 4, which gives 0x1C. Row 8, 0x81, is the top row of the lower page,
    // so its first and last columns are 0x01.
    const std::string array =
        "/* FONT_GLYPH_COUNT glyphs of FONT_RECORD_SIZE bytes, in the order of the\n"
        " * font: the glyph's code, then 16 bytes as an SSD1306 takes them in page\n"
        " * addressing: 8 for the upper page, rows 0 to 7, one byte a column from\n"
        " * left to right, bit 0 the top row; then 8 for the lower page, rows 8 to\n"
        " * 11 in bits 0 to 3.\n"
        " */\n"
        "static const unsigned char font[FONT_GLYPH_COUNT * FONT_RECORD_SIZE] "
        "FONT_PROGMEM = {\n"
        "    /* 0x41 'A', code 17 */\n"
        "    0x11,\n"
        "    0x18, 0x1C, 0x16, 0x13, 0x13, 0x16, 0x1C, 0x18, /* rows 0 to 7 */\n"
        "    0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, /* rows 8 to 11 */\n"
        "    /* 0x2A, code 250 */\n"
        "    0xFA,\n"
        "    0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, /* rows 0 to 7 */\n"
        "    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, /* rows 8 to 11 */\n"
        "};\n";
    // Only the array is looked for, as the test above compares the rest of a header's text.
    EXPECT_NE(pages.find(array), std::string::npos) << pages;

    // Another glyph stands between the two of code 17, so comparing neighbours alone would not
    // find the repetition.
    scratch.write("repeated.dat", letter_a + record(0xFA) + letter_a);
    ASSERT_EQ(fontconv(scratch, {"--name=font", "repeated.dat", "repeated.h"}).status, 0);
    const std::string repeated = scratch.read("repeated.h");
    // The first "};" closes the glyph array, and everything after it is compared, so a lookup
    // table there would fail. If there were no "};", npos + 3 would wrap round to 2 and the
    // comparison would fail without an exception.
    EXPECT_EQ(repeated.substr(repeated.find("};\n") + 3),
              "\n"
              "/* No table finds a character's glyph: code 17 (0x41 'A') has more than\n"
              " * one glyph. Search the records for the code instead.\n"
              " */\n"
              "\n"
              "#endif\n");
}

// A command line and the names that its header must hold.
struct NameCase {
    const char* name;
    // The output has to come last: the test takes the final argument as the place to find the
    // header.
    std::vector<std::string> arguments;
    std::string declaration; // the array's, between its type and its initializer
    // The array's name in capitals with _H after it; the macros share that prefix.
    std::string guard;
};

std::ostream& operator<<(std::ostream& os, const NameCase& c) { return os << c.name; }

class HeaderName : public testing::TestWithParam<NameCase> {};

TEST_P(HeaderName, ComesFromTheOptionOrTheFile)
{
    const NameCase& c = GetParam();
    Scratch scratch;
    // One blank glyph is the smallest font that a header can be made of, as an empty one is
    // refused.
    scratch.write("font.dat", record(0));
    const ToolRun run = fontconv(scratch, c.arguments);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string& output = c.arguments.back();
    // For "-" the header goes to standard output and no file is written, so it is taken from what
    // the run printed.
    const std::string header = output == "-" ? run.out : scratch.read(output);
    // The newline in front ties the declaration to the start of a line, so the same words further
    // along a line do not count.
    EXPECT_NE(header.find("\nstatic const unsigned char " + c.declaration + " = {\n"),
              std::string::npos)
        << header;
    // The two lines must follow each other directly and carry the same name, or the guard would
    // not stop a second inclusion.
    EXPECT_NE(header.find("\n#ifndef " + c.guard + "\n#define " + c.guard + "\n"),
              std::string::npos);
}

// A name taken from a file is mended where --name would be refused. Only the last ending goes, in
// either case of letters, and other odd characters become underscores: "my font-2.v1.h" gives
// my_font_2_v1. Underscores in a row become one and those at the ends go: "__my__font_" gives
// my_font. A leading digit or a keyword gets font_ in front: "8x12.H" gives font_8x12. Standard
// output has no ending to tell the form, hence --to=h, and no file name, hence plain font.
INSTANTIATE_TEST_SUITE_P(
    Names, HeaderName,
    testing::Values(
        NameCase{"FromOption", {"--name=glyphs", "font.dat", "font.h"},
                 "glyphs[GLYPHS_GLYPH_COUNT * GLYPHS_RECORD_SIZE] GLYPHS_PROGMEM", "GLYPHS_H"},
        NameCase{"FromFile", {"font.dat", "Small_Font.h"},
                 "Small_Font[SMALL_FONT_GLYPH_COUNT * SMALL_FONT_RECORD_SIZE] SMALL_FONT_PROGMEM",
                 "SMALL_FONT_H"},
        NameCase{"FromFileWithOddCharacters", {"font.dat", "my font-2.v1.h"},
                 "my_font_2_v1[MY_FONT_2_V1_GLYPH_COUNT * MY_FONT_2_V1_RECORD_SIZE] "
                 "MY_FONT_2_V1_PROGMEM",
                 "MY_FONT_2_V1_H"},
        NameCase{"FromFileStartingWithADigit", {"font.dat", "8x12.H"},
                 "font_8x12[FONT_8X12_GLYPH_COUNT * FONT_8X12_RECORD_SIZE] FONT_8X12_PROGMEM",
                 "FONT_8X12_H"},
        NameCase{"FromFileWithReservedUnderscores", {"font.dat", "__my__font_.h"},
                 "my_font[MY_FONT_GLYPH_COUNT * MY_FONT_RECORD_SIZE] MY_FONT_PROGMEM",
                 "MY_FONT_H"},
        NameCase{"FromANewKeywordFile", {"font.dat", "requires.h"},
                 "font_requires[FONT_REQUIRES_GLYPH_COUNT * FONT_REQUIRES_RECORD_SIZE] "
                 "FONT_REQUIRES_PROGMEM",
                 "FONT_REQUIRES_H"},
        NameCase{"FromAKeywordFile", {"font.dat", "int.h"},
                 "font_int[FONT_INT_GLYPH_COUNT * FONT_INT_RECORD_SIZE] FONT_INT_PROGMEM",
                 "FONT_INT_H"},
        NameCase{"ToStandardOutput", {"--to=h", "font.dat", "-"},
                 "font[FONT_GLYPH_COUNT * FONT_RECORD_SIZE] FONT_PROGMEM", "FONT_H"}));

// Every keyword that a C or C++ standard added after the first, and each reserved form:
// refused by --name, and each one that is not refused would break the header in some compiler.
class ReservedName : public testing::TestWithParam<const char*> {};

// The font itself is good, so the name alone causes the refusal.
TEST_P(ReservedName, IsRefusedWithItsReason)
{
    const std::string name = GetParam();
    Scratch scratch;
    scratch.write("font.dat", record(0));
    const ToolRun run = fontconv(scratch, {"--name=" + name, "font.dat", "font.h"});
    // Status 2 marks a fault in the command line; a font that cannot be written in the form asked
    // for gives 1, as EmptyFont shows.
    EXPECT_EQ(run.status, 2);
    // Tells a plain keyword from a reserved form by its spelling alone, so a new entry in the list
    // needs no reason written beside it. Calling back() relies on no entry being empty.
    const bool keyword = name[0] != '_' && name.find("__") == std::string::npos &&
                         name.back() != '_';
    // The leading underscore is tested before the rest: _Bool is a keyword too, but the reason
    // given for it is its underscore. "my__font" and "font_" fall through to the last reason.
    const std::string why =
        keyword           ? "is a keyword of C or C++"
        : name[0] == '_'  ? "starts with an underscore, which C and C++ reserve to the compiler"
                          : "holds two underscores in a row or ends with one, which C++ "
                            "reserves to the compiler (in the macros made of it too)";
    EXPECT_EQ(run.err, "fontconv: --name wants a C identifier that is no keyword, not '" + name +
                           "': it " + why + "\n" + try_help);
    // The refusal must come before the output is created, so not even an empty file may be there.
    EXPECT_FALSE(scratch.exists("font.h"));
}

// A header is meant for both languages, so a word reserved in just one is refused as well:
// restrict is a keyword of C alone, and export of C++ alone.
INSTANTIATE_TEST_SUITE_P(
    Names, ReservedName,
    testing::Values("_Bool", "_Atomic", "_Generic", "_BitInt", "requires", "char8_t", "concept",
                    "consteval", "constinit", "co_await", "co_yield", "typeof", "typeof_unqual",
                    "restrict", "export", "_font", "my__font", "font_"),
    [](const auto& info) {
        // googletest wants test names that are unique and free of underscores, so each underscore
        // becomes a U: "_font" is Ufont, "font_" is fontU and "my__font" is myUUfont. A new entry
        // must not turn into a name already taken.
        std::string name;
        for (const char c : std::string(info.param))
            name += c == '_' ? std::string("U") : std::string(1, c);
        return name;
    });

class HeaderRefusal : public testing::TestWithParam<RefusalCase> {};

TEST_P(HeaderRefusal, WritesNothing) { expect_refused(GetParam()); }

// Each case gives the command line, the content of font.dat, the exit status and the whole error
// text. Faults of the command line end with try_help and status 2, and they are given a good font
// so that nothing else can be the cause; the empty font gives status 1 and no such hint.
// KeywordName passes --name and its value as two arguments, where NameWithADash joins them with an
// equals sign. LayoutOfAGfxFont needs .gfx.h to be recognised as a form of its own, although it
// also ends in .h.
INSTANTIATE_TEST_SUITE_P(
    Refusals, HeaderRefusal,
    testing::Values(
        RefusalCase{"EmptyFont", {"font.dat", "font.h"}, "", 1,
                    "fontconv: font.h: the font has no glyph, and C has no empty array\n"},
        RefusalCase{"KeywordName", {"--name", "int", "font.dat", "font.h"}, record(0), 2,
                    "fontconv: --name wants a C identifier that is no keyword, not "
                    "'int': it is a keyword of C or C++\n" + try_help},
        RefusalCase{"NameWithADash", {"--name=my-font", "font.dat", "font.h"}, record(0),
                    2,
                    "fontconv: --name wants a C identifier that is no keyword, not "
                    "'my-font': it holds a character that is no letter, digit or "
                    "underscore\n" + try_help},
        RefusalCase{"NameStartingWithADigit", {"--name=8x12", "font.dat", "font.h"},
                    record(0), 2,
                    "fontconv: --name wants a C identifier that is no keyword, not "
                    "'8x12': it starts with a digit\n" + try_help},
        RefusalCase{"UnknownLayout", {"--layout=columns", "font.dat", "font.h"},
                    record(0), 2,
                    "fontconv: --layout wants rows or pages, not 'columns'\n" + try_help},
        RefusalCase{"LayoutOfAGfxFont", {"--layout=pages", "font.dat", "font.gfx.h"},
                    record(0), 2,
                    "fontconv: --layout applies to .h, not .gfx.h\n" + try_help},
        RefusalCase{"Read", {"font.h", "font.dat"}, record(0), 2,
                    "fontconv: cannot read the .h form\n" + try_help}));

} // namespace

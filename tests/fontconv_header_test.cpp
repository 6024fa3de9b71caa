// fontconv's C header end to end: written from font.dat, compiled by gcc and clang in every C
// and C++ standard it promises with warnings as errors, and linked into a program that writes
// the array back out, which must be font.dat again. The compilers are not run under wine, so
// those cases are skipped on Windows.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "fixtures.h"
#include "fontconv_support.h"
#include "scratch.h"

namespace {

// The header is included twice, to prove its guard; every statement comes after every
// declaration, as C89 wants.
const char dump_program[] = "#include <stdio.h>\n"
                            "#include \"font.h\"\n"
                            "#include \"font.h\"\n"
                            "\n"
                            "int main(void)\n"
                            "{\n"
                            "    FILE *out = fopen(\"back.dat\", \"wb\");\n"
                            "    size_t written;\n"
                            "    if (out == NULL)\n"
                            "        return 1;\n"
                            "    written = fwrite(font, 1, sizeof font, out);\n"
                            "    if (fclose(out) != 0 || written != sizeof font)\n"
                            "        return 1;\n"
                            "    return sizeof font == FONT_GLYPH_COUNT * 13 ? 0 : 2;\n"
                            "}\n";

// Every code, so that every character, the ones a comment must not show included, has its
// title line; the rows at random.
std::string every_code_font()
{
    std::mt19937 random(11);
    return data_of(random_font(random, 256));
}

struct CompileCase {
    const char* name;
    const char* compiler;
    const char* standard;
    const char* extension; // of the sources: .c or .cpp
};

std::ostream& operator<<(std::ostream& os, const CompileCase& c) { return os << c.name; }

class HeaderCompiles : public testing::TestWithParam<CompileCase> {};

TEST_P(HeaderCompiles, AndGivesBackFontDat)
{
#ifdef _WIN32
    GTEST_SKIP() << "gcc and clang are not run under wine";
#endif
    const CompileCase& c = GetParam();
    Scratch scratch;
    const std::string data = every_code_font();
    scratch.write("font.dat", data);
    const ToolRun convert = fontconv(scratch, {"font.dat", "font.h"});
    ASSERT_EQ(convert.status, 0) << convert.err;
    const std::string main_source = std::string("main") + c.extension;
    const std::string other_source = std::string("other") + c.extension;
    scratch.write(main_source, dump_program);
    // A second file that includes the header and never uses the array.
    scratch.write(other_source, "#include \"font.h\"\n");
    const ToolRun compile =
        run_words(scratch, {c.compiler, std::string("-std=") + c.standard, "-Wall", "-Wextra",
                            "-pedantic", "-Werror", "-o", "dump", main_source, other_source});
    ASSERT_EQ(compile.status, 0) << compile.out << compile.err;
    EXPECT_EQ(compile.out + compile.err, "");
    const ToolRun dump = run_words(scratch, {"./dump"});
    ASSERT_EQ(dump.status, 0);
    EXPECT_EQ(scratch.read("back.dat"), data);
}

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
    Scratch scratch;
    scratch.write("font.dat", record(17, {0x18, 0x3C, 0x66, 0xC3, 0xFF}) + record(0xFA, {0x81}));
    const ToolRun run = fontconv(scratch, {"font.dat", "font.h"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out + run.err, "");
    EXPECT_EQ(scratch.read("font.h"),
              "/* An 8 x 12 bitmap font, written by fontconv.\n"
              " *\n"
              " * font holds FONT_GLYPH_COUNT glyphs of 13 bytes each, in the order of the\n"
              " * font: the glyph's code, then its 12 rows from top to bottom, one byte a row,\n"
              " * bit 7 (0x80) the leftmost pixel and bit 0 the rightmost. A glyph's\n"
              " * character is its code plus 48, modulo 256: code 0 is '0', code 17 is 'A'.\n"
              " */\n"
              "#ifndef FONT_H\n"
              "#define FONT_H\n"
              "\n"
              "#define FONT_GLYPH_COUNT 2\n"
              "\n"
              "static const unsigned char font[FONT_GLYPH_COUNT * 13] = {\n"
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
              "#endif\n");
}

struct NameCase {
    const char* name;
    std::vector<std::string> arguments;
    std::string declaration; // the array's line
    std::string guard;
};

std::ostream& operator<<(std::ostream& os, const NameCase& c) { return os << c.name; }

class HeaderName : public testing::TestWithParam<NameCase> {};

TEST_P(HeaderName, ComesFromTheOptionOrTheFile)
{
    const NameCase& c = GetParam();
    Scratch scratch;
    scratch.write("font.dat", record(0));
    const ToolRun run = fontconv(scratch, c.arguments);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string& output = c.arguments.back();
    const std::string header = output == "-" ? run.out : scratch.read(output);
    EXPECT_NE(header.find("\n" + c.declaration + "\n"), std::string::npos) << header;
    EXPECT_NE(header.find("\n#ifndef " + c.guard + "\n#define " + c.guard + "\n"),
              std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Names, HeaderName,
    testing::Values(
        NameCase{"FromOption", {"--name=glyphs", "font.dat", "font.h"},
                 "static const unsigned char glyphs[GLYPHS_GLYPH_COUNT * 13] = {", "GLYPHS_H"},
        NameCase{"FromFile", {"font.dat", "Small_Font.h"},
                 "static const unsigned char Small_Font[SMALL_FONT_GLYPH_COUNT * 13] = {",
                 "SMALL_FONT_H"},
        NameCase{"FromFileWithOddCharacters", {"font.dat", "my font-2.v1.h"},
                 "static const unsigned char my_font_2_v1[MY_FONT_2_V1_GLYPH_COUNT * 13] = {",
                 "MY_FONT_2_V1_H"},
        NameCase{"FromFileStartingWithADigit", {"font.dat", "8x12.H"},
                 "static const unsigned char font_8x12[FONT_8X12_GLYPH_COUNT * 13] = {",
                 "FONT_8X12_H"},
        NameCase{"FromAKeywordFile", {"font.dat", "int.h"},
                 "static const unsigned char font_int[FONT_INT_GLYPH_COUNT * 13] = {",
                 "FONT_INT_H"},
        NameCase{"ToStandardOutput", {"--to=h", "font.dat", "-"},
                 "static const unsigned char font[FONT_GLYPH_COUNT * 13] = {", "FONT_H"}));

struct HeaderRefusalCase {
    const char* name;
    std::vector<std::string> arguments;
    std::string data;
    int status;
    std::string err;
};

std::ostream& operator<<(std::ostream& os, const HeaderRefusalCase& c) { return os << c.name; }

class HeaderRefusal : public testing::TestWithParam<HeaderRefusalCase> {};

TEST_P(HeaderRefusal, WritesNothing)
{
    const HeaderRefusalCase& c = GetParam();
    Scratch scratch;
    scratch.write("font.dat", c.data);
    const ToolRun run = fontconv(scratch, c.arguments);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.err);
    EXPECT_FALSE(scratch.exists("font.h"));
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, HeaderRefusal,
    testing::Values(
        HeaderRefusalCase{"EmptyFont", {"font.dat", "font.h"}, "", 1,
                          "fontconv: font.h: the font has no glyph, and C has no empty array\n"},
        HeaderRefusalCase{"KeywordName", {"--name", "int", "font.dat", "font.h"}, record(0), 2,
                          "fontconv: --name wants a C identifier that is no keyword, not "
                          "'int'\n" + try_help},
        HeaderRefusalCase{"NameWithADash", {"--name=my-font", "font.dat", "font.h"}, record(0),
                          2,
                          "fontconv: --name wants a C identifier that is no keyword, not "
                          "'my-font'\n" + try_help},
        HeaderRefusalCase{"NameStartingWithADigit", {"--name=8x12", "font.dat", "font.h"},
                          record(0), 2,
                          "fontconv: --name wants a C identifier that is no keyword, not "
                          "'8x12'\n" + try_help},
        HeaderRefusalCase{"Read", {"font.h", "font.dat"}, record(0), 2,
                          "fontconv: cannot read the .h form\n" + try_help}));

} // namespace

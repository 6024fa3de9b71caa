// Fonts carried between fontconv's bitmap formats: font.dat through BDF, PSF and gzipped
// PSF and back byte for byte, with every row value and with characters missing; a code held
// twice refused by the writers; and what comes along: the family, foundry, weight,
// copyright and default character carried into BDF, the C header and the chart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/bitmap_fonts.h"
#include "tests/support/fixtures.h"
#include "tests/support/fontconv_support.h"
#include "tests/support/scratch.h"

// ---- Round trips -------------------------------------------------------------------------

struct RoundTripCase {
    const char* form;
    const char* charset;
};

// Printed by its fields, so that the test's name is the same in every run.
void PrintTo(const RoundTripCase& c, std::ostream* out)
{
    *out << c.form << " in " << c.charset;
}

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

INSTANTIATE_TEST_SUITE_P(Formats, RepeatedCode, testing::Values("bdf", "psf", "ttf", "otb", "woff2"));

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

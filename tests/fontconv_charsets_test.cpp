// The charsets end to end: --charset=list, and every one-byte charset through BDF and PSF
// and back, each byte it defines kept and the PSF's table giving it iconv's character.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "tests/support/bitmap_fonts.h"
#include "tests/support/fontconv_support.h"
#include "tests/support/independent_decoders.h"
#include "tests/support/scratch.h"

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

// Both real programs in turn: data to text and back, and text to data and back.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/fixtures.h"
#include "tests/support/in_process.h"
#include "tests/support/scratch.h"

namespace {

// 11,000 records: both readers and both writers cross many of their 128 KiB buffer edges, at
// every offset within a block or a record, and every byte on both sides is checked.
TEST(RoundTrip, EveryCodeAndRowValueSurvivesDataToTextToData)
{
    const std::string data = every_code_and_row(11000);
    const std::string text = fontunpack_in_process(data);
    Scratch scratch;
    scratch.write("font.dat", data);
    const RunResult unpacked = scratch.run(FONTUNPACK);
    EXPECT_EQ(unpacked.status, 0);
    EXPECT_EQ(unpacked.out, "");
    EXPECT_TRUE(scratch.read("font.txt") == text) << "font.txt is not the drawing of font.dat";

    std::filesystem::remove(scratch.path("font.dat"));
    const RunResult packed = scratch.run(FONTPACK);
    EXPECT_EQ(packed.status, 0);
    EXPECT_TRUE(packed.out == console_text(echo_of(text))) << "the echo is not one line a glyph";
    EXPECT_TRUE(scratch.read("font.dat") == data) << "font.dat did not come back";
}

TEST(RoundTrip, SampleFontSurvivesTextToDataToText)
{
    std::ifstream file(SAMPLE_FONT, std::ios::binary);
    ASSERT_TRUE(file) << SAMPLE_FONT;
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(text.empty());
    ASSERT_EQ(text.size() % 123, 0u);

    Scratch scratch;
    scratch.write("font.txt", text);
    const RunResult packed = scratch.run(FONTPACK);
    ASSERT_EQ(packed.status, 0);
    EXPECT_EQ(packed.out.find("error"), std::string::npos);
    EXPECT_EQ(scratch.read("font.dat").size(), text.size() / 123 * 13);

    std::filesystem::remove(scratch.path("font.txt"));
    const RunResult unpacked = scratch.run(FONTUNPACK);
    EXPECT_EQ(unpacked.status, 0);
    EXPECT_EQ(scratch.read("font.txt"), text);
}

} // namespace

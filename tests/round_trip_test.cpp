// Both real programs in turn: data to text and back, and text to data and back.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "scratch.h"

namespace {

TEST(RoundTrip, EveryCodeAndRowValueSurvivesDataToTextToData)
{
    std::string data;
    for (int code = 0; code < 256; ++code) {
        data += static_cast<char>(code);
        for (int row = 0; row < 12; ++row)
            data += static_cast<char>((code * 12 + row) % 256);
    }
    Scratch scratch;
    scratch.write("font.dat", data);
    const RunResult unpacked = scratch.run(FONTUNPACK);
    ASSERT_EQ(unpacked.status, 0);
    EXPECT_EQ(scratch.read("font.txt").size(), 256u * 123u);

    std::filesystem::remove(scratch.path("font.dat"));
    const RunResult packed = scratch.run(FONTPACK);
    EXPECT_EQ(packed.status, 0);
    EXPECT_EQ(packed.out.find("error"), std::string::npos);
    EXPECT_EQ(scratch.read("font.dat"), data);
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

// fontpack end to end: each row writes "font.txt" into a fresh folder, runs the program and
// compares its standard output, "font.dat" and exit status byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "fixtures.h"
#include "scratch.h"

namespace {

const std::string letter_a = block('A', {"   XX   ", "  XXXX  ", " XX  XX ", "XX    XX",
                                         "XXXXXXXX", "XX    XX", "XX    XX"});
const std::string letter_a_record = record(17, {0x18, 0x3C, 0x66, 0xC3, 0xFF, 0xC3, 0xC3});
const std::string letter_a_line = "0x41 : A : 17\n";
const std::string warning = "\nerror invalid CR encountered";

std::string repeat(const std::string& text, int times)
{
    std::string all;
    while (times-- > 0)
        all += text;
    return all;
}

struct PackCase {
    const char* name;
    std::string text;
    std::string out;
    std::string data;
};

std::ostream& operator<<(std::ostream& os, const PackCase& c) { return os << c.name; }

class Fontpack : public testing::TestWithParam<PackCase> {};

TEST_P(Fontpack, ConvertsTextToData)
{
    const PackCase& c = GetParam();
    Scratch scratch;
    scratch.write("font.txt", c.text);
    const RunResult run = scratch.run(FONTPACK);
    EXPECT_EQ(run.out, console_text(c.out));
    EXPECT_EQ(scratch.read("font.dat"), c.data);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(scratch.read("font.txt"), c.text);
}

// The shifted fixtures were worked out by hand from the layout: a short row pulls every
// later byte forward into the positions before it.
INSTANTIATE_TEST_SUITE_P(
    Layout, Fontpack,
    testing::Values(
        PackCase{"Empty", "", "", ""},
        PackCase{"OneByte", "A", "", ""},
        PackCase{"FourBytes", "A\r\nX", "", ""},
        PackCase{"OneBlock", letter_a, letter_a_line, letter_a_record},
        PackCase{"BlockThenFourBytes", letter_a + "\r\n\r\n", letter_a_line, letter_a_record},
        PackCase{"BlockThenFiveBytes", letter_a + "B\r\nXX", letter_a_line + "0x42 : B : 18\n",
                 letter_a_record + record(18, {0xC0})},
        PackCase{"BlockThen122Bytes", letter_a + letter_a.substr(0, 122),
                 letter_a_line + letter_a_line, letter_a_record + letter_a_record},
        PackCase{"ThreeBlocks", letter_a + block('B') + letter_a,
                 letter_a_line + "0x42 : B : 18\n" + letter_a_line,
                 letter_a_record + record(18) + letter_a_record}));

INSTANTIATE_TEST_SUITE_P(
    Characters, Fontpack,
    testing::Values(PackCase{"Zero", block('0'), "0x30 : 0 : 0\n", record(0x00)},
                    PackCase{"Space", block(' '), "0x20 :   : -16\n", record(0xF0)},
                    PackCase{"Nul", block('\0'), std::string("0x0 : \0 : -48\n", 14),
                             record(0xD0)},
                    PackCase{"LineFeed", block('\n'), "0xa : \n : -38\n", record(0xDA)},
                    PackCase{"HighByte", block('\xff'), "0xff : \xff : 207\n", record(0xCF)}));

INSTANTIATE_TEST_SUITE_P(
    Marks, Fontpack,
    testing::Values(
        PackCase{"OnlyCapitalXSets",
                 block('A', {"XXXXXXXX", "        ", "xxxxxxxx", "........", "X.X.X.X.",
                             ".......X", "X      x", "\x58\xd8\x78\x01\xff\x59\x57\x58"}),
                 letter_a_line, record(17, {0xFF, 0x00, 0x00, 0x00, 0xAA, 0x01, 0x80, 0x81})},
        PackCase{"RowOfSevenMarks",
                 "A\r\nXXXXXXX\r\n XXXXXXX\r\n" + repeat("        \r\n", 10), letter_a_line,
                 record(17, {0xFE, 0xFE})},
        PackCase{"RowOfSixMarks", "A\r\nXXXXXX\r\n" + repeat("        \r\n", 11),
                 letter_a_line + repeat(warning, 12), record(17, {0xFC})},
        PackCase{"LineFeedOnlyLineEnds",
                 "A\n   XX   \n  XXXX  \n XX  XX \nXX    XX\nXXXXXXXX\nXX    XX\n" +
                     repeat("        \n", 6) + "B\n" + repeat("XXXXXXX \n", 3) +
                     repeat("        \n", 9),
                 letter_a_line + repeat(warning, 11) + "0x58 : X : 40\n" + repeat(warning, 9),
                 bytes({0x11, 0x30, 0xF0, 0x33, 0x37, 0xEC, 0xC0, 0, 0, 0, 0, 0, 0xFC,
                        0x28, 0xCF, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})}));

INSTANTIATE_TEST_SUITE_P(
    EndOfFile, Fontpack,
    testing::Values(PackCase{"MarksPastTheEndAreClear", "A\r\nXXXXXXXX\r\nXXX",
                             letter_a_line, record(17, {0xFF, 0xE0})},
                    PackCase{"LineFeedJustBeforeTheEnd", "A\r\n\n\n\n\n\n",
                             letter_a_line + repeat(warning, 5), record(17)}));

const std::string open_failure_text = "Error opening font.txt.\nmake sure it is present!";
const std::string open_failure_data = "Error opening font.dat.\nmake sure it is present!";
const std::string earlier_data = "earlier data";

TEST(FontpackFaults, MissingTextLeavesDataAsItWas)
{
    Scratch scratch;
    scratch.write("font.dat", earlier_data);
    const RunResult run = scratch.run(FONTPACK);
    EXPECT_EQ(run.out, console_text(open_failure_text));
    EXPECT_EQ(run.status, failure_status);
    EXPECT_EQ(scratch.read("font.dat"), earlier_data);
}

TEST(FontpackFaults, TextThatIsAFolderIsUnreadable)
{
    Scratch scratch;
    std::filesystem::create_directory(scratch.path("font.txt"));
    const RunResult run = scratch.run(FONTPACK);
    EXPECT_EQ(run.out, console_text(open_failure_text));
    EXPECT_EQ(run.status, failure_status);
    EXPECT_FALSE(scratch.exists("font.dat"));
}

TEST(FontpackFaults, DataThatIsAFolderCannotBeOpened)
{
    Scratch scratch;
    scratch.write("font.txt", letter_a);
    std::filesystem::create_directory(scratch.path("font.dat"));
    const RunResult run = scratch.run(FONTPACK);
    EXPECT_EQ(run.out, console_text(open_failure_data));
    EXPECT_EQ(run.status, failure_status);
}

TEST(FontpackFaults, FullDiskIsAWriteError)
{
    if (!full_disk_device())
        GTEST_SKIP() << "Windows has no device like /dev/full that fails every write";
    Scratch scratch;
    scratch.write("font.txt", letter_a + letter_a);
    std::filesystem::create_symlink(full_disk_device(), scratch.path("font.dat"));
    const RunResult run = scratch.run(FONTPACK);
    EXPECT_EQ(run.out,
              console_text(letter_a_line + letter_a_line + "Error writing font.dat.\n"));
    EXPECT_EQ(run.status, failure_status);
}

TEST(FontpackFaults, FullDiskMidwayStopsTheRun)
{
    if (!full_disk_device())
        GTEST_SKIP() << "Windows has no device like /dev/full that fails every write";
    const int glyphs = 20000; // more data than one buffer holds
    std::string text;
    for (int i = 0; i < glyphs; ++i)
        text += letter_a;
    Scratch scratch;
    scratch.write("font.txt", text);
    std::filesystem::create_symlink(full_disk_device(), scratch.path("font.dat"));
    const RunResult run = scratch.run(FONTPACK);
    const std::string message = console_text("Error writing font.dat.\n");
    ASSERT_GT(run.out.size(), message.size());
    EXPECT_EQ(run.out.substr(run.out.size() - message.size()), message);
    EXPECT_EQ(run.out.find("Error"), run.out.size() - message.size());
    EXPECT_LT(run.out.size(), glyphs * console_text(letter_a_line).size());
    EXPECT_EQ(run.status, failure_status);
}

TEST(FontpackFaults, TextWithoutALengthIsAReadError)
{
    Scratch scratch;
    if (!scratch.make_pipe("font.txt"))
        GTEST_SKIP() << "Windows has no named pipe that can stand in a folder as a file";
    std::thread feed(
        [&] { std::ofstream(scratch.path("font.txt"), std::ios::binary) << letter_a; });
    const RunResult run = scratch.run(FONTPACK);
    feed.join();
    EXPECT_EQ(run.out, "Error reading font.txt.\n");
    EXPECT_EQ(run.status, failure_status);
}

} // namespace

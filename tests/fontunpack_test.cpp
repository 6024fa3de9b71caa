// fontunpack end to end: each row writes "font.dat" into a fresh folder, runs the program
// and compares its standard output, "font.txt" and exit status byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "fixtures.h"
#include "scratch.h"

namespace {

struct UnpackCase {
    const char* name;
    std::string data;
    std::string text;
};

std::ostream& operator<<(std::ostream& os, const UnpackCase& c) { return os << c.name; }

class Fontunpack : public testing::TestWithParam<UnpackCase> {};

TEST_P(Fontunpack, ConvertsDataToText)
{
    const UnpackCase& c = GetParam();
    Scratch scratch;
    scratch.write("font.dat", c.data);
    scratch.write("font.txt", "an earlier text that is longer than one glyph block. " +
                                  std::string(200, '#'));
    const RunResult run = scratch.run(FONTUNPACK);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(scratch.read("font.txt"), c.text);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(scratch.read("font.dat"), c.data);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, Fontunpack,
    testing::Values(UnpackCase{"Empty", "", ""},
                    UnpackCase{"Zero", record(0), block('0')},
                    UnpackCase{"Seventeen", record(17), block('A')},
                    UnpackCase{"Nul", record(208), block('\0')},
                    UnpackCase{"LineFeed", record(218), block('\n')},
                    UnpackCase{"Last", record(255), block('/')},
                    UnpackCase{"CodesInFileOrder", record(2) + record(1) + record(2),
                               block('2') + block('1') + block('2')}));

INSTANTIATE_TEST_SUITE_P(
    Rows, Fontunpack,
    testing::Values(
        UnpackCase{"ClearFullAndEdges", record(17, {0x00, 0xFF, 0x81, 0x80, 0x01, 0xC3}),
                   block('A', {"        ", "XXXXXXXX", "X      X", "X       ", "       X",
                               "XX    XX"})},
        UnpackCase{"EveryRowPosition",
                   record(17, {1, 2, 4, 8, 16, 32, 64, 128, 0xAA, 0x55, 0x0F, 0xF0}),
                   block('A', {"       X", "      X ", "     X  ", "    X   ", "   X    ",
                               "  X     ", " X      ", "X       ", "X X X X ", " X X X X",
                               "    XXXX", "XXXX    "})}));

// Rows that a short last record lacks come out clear, so every block stays 123 bytes.
INSTANTIATE_TEST_SUITE_P(
    ShortLastRecord, Fontunpack,
    testing::Values(UnpackCase{"CodeOnly", bytes({17}), block('A')},
                    UnpackCase{"CodeAndFourRows", record(1) + bytes({2, 0xFF, 0x81, 0xFF, 0x18}),
                               block('1') + block('2', {"XXXXXXXX", "X      X", "XXXXXXXX",
                                                        "   XX   "})},
                    UnpackCase{"TwelveOfThirteen", record(0, {0xFF}).substr(0, 12),
                               block('0', {"XXXXXXXX"})}));

const std::string earlier_text = "earlier text";

TEST(FontunpackFaults, MissingDataLeavesTextAsItWas)
{
    Scratch scratch;
    scratch.write("font.txt", earlier_text);
    const RunResult run = scratch.run(FONTUNPACK);
    EXPECT_EQ(run.out, console_text("Error opening font.dat.\n"));
    EXPECT_EQ(run.status, failure_status);
    EXPECT_EQ(scratch.read("font.txt"), earlier_text);
}

TEST(FontunpackFaults, DataThatIsAFolderIsUnreadable)
{
    Scratch scratch;
    std::filesystem::create_directory(scratch.path("font.dat"));
    const RunResult run = scratch.run(FONTUNPACK);
    EXPECT_EQ(run.out, console_text("Error opening font.dat.\n"));
    EXPECT_EQ(run.status, failure_status);
    EXPECT_FALSE(scratch.exists("font.txt"));
}

TEST(FontunpackFaults, TextThatIsAFolderCannotBeOpened)
{
    Scratch scratch;
    scratch.write("font.dat", record(17));
    std::filesystem::create_directory(scratch.path("font.txt"));
    const RunResult run = scratch.run(FONTUNPACK);
    EXPECT_EQ(run.out, console_text("Error opening font.txt.\n"));
    EXPECT_EQ(run.status, failure_status);
}

TEST(FontunpackFaults, FullDiskIsAWriteError)
{
    if (!full_disk_device())
        GTEST_SKIP() << "Windows has no device like /dev/full that fails every write";
    Scratch scratch;
    scratch.write("font.dat", record(17));
    std::filesystem::create_symlink(full_disk_device(), scratch.path("font.txt"));
    const RunResult run = scratch.run(FONTUNPACK);
    EXPECT_EQ(run.out, console_text("Error writing font.txt.\n"));
    EXPECT_EQ(run.status, failure_status);
}

TEST(FontunpackFaults, FullDiskMidwayStopsTheRun)
{
    if (!full_disk_device())
        GTEST_SKIP() << "Windows has no device like /dev/full that fails every write";
    std::string data;
    for (int i = 0; i < 2000; ++i) // more text than one buffer holds
        data += record(17, {0xFF});
    Scratch scratch;
    scratch.write("font.dat", data);
    std::filesystem::create_symlink(full_disk_device(), scratch.path("font.txt"));
    const RunResult run = scratch.run(FONTUNPACK);
    EXPECT_EQ(run.out, console_text("Error writing font.txt.\n"));
    EXPECT_EQ(run.status, failure_status);
}

TEST(FontunpackFaults, DataWithoutALengthIsAReadError)
{
    Scratch scratch;
    if (!scratch.make_pipe("font.dat"))
        GTEST_SKIP() << "Windows has no named pipe that can stand in a folder as a file";
    std::thread feed(
        [&] { std::ofstream(scratch.path("font.dat"), std::ios::binary) << record(17); });
    const RunResult run = scratch.run(FONTUNPACK);
    feed.join();
    EXPECT_EQ(run.out, "Error reading font.dat.\n");
    EXPECT_EQ(run.status, failure_status);
}

} // namespace

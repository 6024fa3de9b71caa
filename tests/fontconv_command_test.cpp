// fontconv's command line end to end: help and version, wrong command lines (status 2),
// files that fail (status 1), standard input and output, the .dat form, and the output that
// is replaced whole or not at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "fixtures.h"
#include "fontconv_support.h"
#include "scratch.h"

namespace fs = std::filesystem;

namespace {

TEST(FontconvCommand, HelpAndVersion)
{
    Scratch scratch;
    const ToolRun help = fontconv(scratch, {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind(console_text("Usage: fontconv [OPTION]... INPUT OUTPUT\n"), 0), 0u)
        << help.out;
    EXPECT_EQ(help.err, "");
    const ToolRun version = fontconv(scratch, {"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, console_text("fontconv " FONTPACK_VERSION "\n"));
}

struct UsageCase {
    const char* name;
    std::vector<std::string> arguments;
    std::string message; // after "fontconv: "
};

std::ostream& operator<<(std::ostream& os, const UsageCase& c) { return os << c.name; }

class FontconvUsage : public testing::TestWithParam<UsageCase> {};

TEST_P(FontconvUsage, IsRefusedWithStatus2)
{
    const UsageCase& c = GetParam();
    Scratch scratch;
    scratch.write("font.dat", record(17));
    const ToolRun run = fontconv(scratch, c.arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "fontconv: " + c.message + "\n" + try_help);
    EXPECT_FALSE(scratch.exists("out.png"));
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, FontconvUsage,
    testing::Values(
        UsageCase{"NoFiles", {}, "wants an INPUT and an OUTPUT"},
        UsageCase{"OneFile", {"font.dat"}, "wants an INPUT and an OUTPUT"},
        UsageCase{"ThreeFiles", {"font.dat", "a.png", "b.png"}, "too many files"},
        UsageCase{"UnknownOption", {"--colour", "font.dat", "out.png"},
                  "unknown option '--colour'"},
        UsageCase{"OptionWithoutValue", {"font.dat", "out.png", "--scale"},
                  "option '--scale' wants a value"},
        UsageCase{"ScaleZero", {"--scale=0", "font.dat", "out.png"},
                  "--scale wants a whole number from 1 to 32, not '0'"},
        UsageCase{"ScaleTooLarge", {"--scale", "33", "font.dat", "out.png"},
                  "--scale wants a whole number from 1 to 32, not '33'"},
        UsageCase{"ScaleNotANumber", {"--scale=4x", "font.dat", "out.png"},
                  "--scale wants a whole number from 1 to 32, not '4x'"},
        UsageCase{"UnknownEnding", {"font.dat", "out.gif"},
                  "'out.gif': unknown form; name it with --to"},
        UsageCase{"StandardInputUnnamed", {"-", "out.png"},
                  "'-': unknown form; name it with --from"},
        UsageCase{"UnknownFrom", {"--from=gif", "-", "out.png"}, "unknown form 'gif'"}));

TEST(FontconvFiles, MissingInputIsStatus1)
{
    Scratch scratch;
    const ToolRun run = fontconv(scratch, {"missing.dat", "out.png"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "fontconv: missing.dat: No such file or directory\n");
    EXPECT_FALSE(scratch.exists("out.png"));
}

TEST(FontconvFiles, OutputInAMissingFolderIsStatus1)
{
    Scratch scratch;
    scratch.write("font.dat", record(17));
    const ToolRun run = fontconv(scratch, {"font.dat", "nowhere/out.png"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "fontconv: nowhere/out.png: cannot create a file beside it: No such "
                       "file or directory\n");
}

TEST(FontconvFiles, FullDiskIsStatus1)
{
    const char* device = full_disk_device();
    if (!device)
        GTEST_SKIP() << "no device that fails every write";
    Scratch scratch;
    scratch.write("font.dat", record(17));
    fs::create_symlink(device, scratch.path("full.png"));
    const ToolRun run = fontconv(scratch, {"font.dat", "full.png"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "fontconv: full.png: No space left on device\n");
}

// .dat through .dat: the records as they are, a short last one padded with zero rows.
TEST(FontconvData, PassesRecordsAndPadsAShortLastOne)
{
    Scratch scratch;
    const std::string data = record(200, {1, 2, 3}) + record(200, {4}) + record(3, {9});
    scratch.write("font.dat", data + bytes({17, 0xFF, 0x80}));
    const ToolRun run = fontconv(scratch, {"font.dat", "copy.DAT"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out + run.err, "");
    EXPECT_EQ(scratch.read("copy.DAT"), data + record(17, {0xFF, 0x80}));
}

TEST(FontconvStreams, ReadsStandardInputAndWritesStandardOutput)
{
    Scratch scratch;
    const std::string data = record(0, {0x81}) + record(17, {0x3C});
    scratch.write("font.dat", data);
    const ToolRun to_png = fontconv(scratch, {"--to=png", "font.dat", "-"});
    ASSERT_EQ(to_png.status, 0) << to_png.err;
    scratch.write("piped.png", to_png.out);
    const ToolRun from_png = fontconv(scratch, {"--from", "png", "--to", "dat", "-", "-"},
                                      "piped.png");
    ASSERT_EQ(from_png.status, 0) << from_png.err;
    EXPECT_EQ(from_png.out, data);
    EXPECT_EQ(from_png.err, "");
}

TEST(FontconvStreams, NamesStandardInputInMessages)
{
    Scratch scratch;
    scratch.write("not.png", "not a picture");
    const ToolRun run = fontconv(scratch, {"--from=png", "-", "out.dat"}, "not.png");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "fontconv: standard input: not a PNG image that can be read: Not a PNG file\n");
}

std::vector<std::string> folder_listing(const Scratch& scratch)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(scratch.path("")))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(FontconvReplacement, ReplacesTheOutputAndKeepsItsPermissions)
{
    Scratch scratch;
    scratch.write("font.dat", record(17, {1}));
    scratch.write("out.dat", "old content");
    const fs::perms mode = fs::perms::owner_read | fs::perms::owner_write |
                           fs::perms::group_read;
    fs::permissions(scratch.path("out.dat"), mode);
    const ToolRun run = fontconv(scratch, {"font.dat", "out.dat"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(scratch.read("out.dat"), record(17, {1}));
#ifndef _WIN32
    EXPECT_EQ(fs::status(scratch.path("out.dat")).permissions(), mode);
#endif
    EXPECT_EQ(folder_listing(scratch), (std::vector<std::string>{"font.dat", "out.dat"}));
}

TEST(FontconvReplacement, LeavesTheOutputAloneWhenTheInputIsRefused)
{
    Scratch scratch;
    scratch.write("bad.png", "not a picture");
    scratch.write("out.dat", "old content");
    const ToolRun run = fontconv(scratch, {"bad.png", "out.dat"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(scratch.read("out.dat"), "old content");
    EXPECT_EQ(folder_listing(scratch), (std::vector<std::string>{"bad.png", "out.dat"}));
}

} // namespace

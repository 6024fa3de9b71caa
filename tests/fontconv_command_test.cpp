// fontconv's command line end to end: help and version, wrong command lines (status 2),
// files that fail (status 1), standard input and output, the .dat form, and the output that
// is replaced whole or not at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/faults.h"
#include "tests/support/fixtures.h"
#include "tests/support/fontconv_support.h"
#include "tests/support/scratch.h"

namespace fs = std::filesystem;

namespace {

// Runs fontconv as a program of its own and holds it to its exit status, its messages and the
// files it leaves behind. A test writes its inputs into a fresh Scratch folder, hands the argument
// list to fontconv() and compares the ToolRun that comes back, so no test needs another to have
// run first. Tables of cases drive most refusals: status 2, followed by try_help, for a wrong
// command line, and status 1 for a file that fails. Where the fault libraries are defined,
// fontconv_with() runs the same program with their settings in its environment.
TEST(FontconvCommand, HelpAndVersion)
{
    Scratch scratch;
    const ToolRun help = fontconv(scratch, {"--help"});
    EXPECT_EQ(help.status, 0);
    // rfind with start 0 can match at the first byte only, so this checks how the help begins and
    // leaves the list of options free to change.
    EXPECT_EQ(help.out.rfind(console_text("Usage: fontconv [OPTION]... INPUT OUTPUT\n"), 0), 0u)
        << help.out;
    EXPECT_EQ(help.err, "");
    const ToolRun version = fontconv(scratch, {"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, console_text("fontconv " FONTPACK_VERSION "\n"));
}

// One wrong command line. The message leaves out the "fontconv: " before it and the try_help after
// it, which the test adds, so a case holds just the part that differs.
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
    // The input exists and is sound, so a case that names it is refused for its command line and
    // not for a missing file, which would give status 1.
    scratch.write("font.dat", record(17));
    const ToolRun run = fontconv(scratch, c.arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    // The whole of standard error is compared, so a second message or a missing hint fails as well
    // as a wrong wording.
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
        UsageCase{"UnknownEnding", {"font.dat", "out.xyz"},
                  "'out.xyz': unknown form; name it with --to"},
        UsageCase{"JpegInput", {"scan.JPG", "font.dat"},
                  "'scan.JPG' is a JPEG image; fontconv reads charts as PNG only: convert it "
                  "first, as with ImageMagick's 'convert in.JPG out.png'"},
        UsageCase{"GifOutput", {"font.dat", "chart.gif"},
                  "'chart.gif' is a GIF image; fontconv writes charts as PNG only: write a .png "
                  "and convert it, as with ImageMagick's 'convert in.png out.gif'"},
        UsageCase{"BmpFrom", {"--from=bmp", "-", "font.dat"},
                  "--from=bmp names a BMP image; fontconv reads charts as PNG only: convert it "
                  "first, as with ImageMagick's 'convert in.bmp out.png'"},
        UsageCase{"StandardInputUnnamed", {"-", "out.png"},
                  "'-': unknown form; name it with --from"},
        UsageCase{"UnknownFrom", {"--from=xyz", "-", "out.png"}, "unknown form 'xyz'"}));

// Unlike a UsageCase, a RefusalCase here carries the input's bytes, the status and the full text
// of standard error, prefix and try_help included.
class FontconvOptionThatDoesNotApply : public testing::TestWithParam<RefusalCase> {};

// An option that neither the input's reader nor the output's writer takes is refused before
// anything is read or written, naming the forms that take it; its value is not looked at.
TEST_P(FontconvOptionThatDoesNotApply, IsRefusedWithStatus2) { expect_refused(GetParam()); }

// The endings in the order and spacing in which the messages print them. The --size message ends
// its list here, while the --skip message goes on with the two PSF endings, so a form added to the
// tool's list has to be added here too.
const std::string freetype_endings = ".bdf, .bdf.gz, .pcf, .pcf.gz, .fnt, .fon, .ttf, .otf, .otb, .woff2";

// The form after "not" depends on the option. --size and --skip act on reading, so they name the
// input's form: font.txt to out.bdf gives ".txt". The others name the output's: font.dat to
// out.gfx.h gives ".gfx.h". With "-" as the input there is no ending to go by, and the form comes
// from --from=dat.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, FontconvOptionThatDoesNotApply,
    testing::Values(
        RefusalCase{"ScaleOfData", {"--scale=3", "font.dat", "out.dat"}, record(17), 2,
                    "fontconv: --scale applies to .png, not .dat\n" + try_help},
        RefusalCase{"FamilyOfData", {"--family=Foo", "font.dat", "out.dat"}, record(17), 2,
                    "fontconv: --family applies to .png, .h, .bdf, .ttf, .otb, .woff2, not "
                    ".dat\n" + try_help},
        RefusalCase{"CopyrightOfAGfxFont", {"--copyright=me", "font.dat", "out.gfx.h"},
                    record(17), 2,
                    "fontconv: --copyright applies to .png, .h, .bdf, .ttf, .otb, .woff2, not "
                    ".gfx.h\n" + try_help},
        RefusalCase{"NameOfText", {"--name=abc", "font.dat", "out.txt"}, record(17), 2,
                    "fontconv: --name applies to .h, .gfx.h, .lvgl.c, .u8g2.h, not .txt\n" +
                        try_help},
        RefusalCase{"LayoutOfDataWhateverItsValue", {"--layout=diagonal", "font.dat", "o.dat"},
                    record(17), 2, "fontconv: --layout applies to .h, not .dat\n" + try_help},
        RefusalCase{"SizeOfText", {"--size=3", "font.txt", "out.bdf"}, record(17), 2,
                    "fontconv: --size applies to reading " + freetype_endings +
                        ", not .txt\n" + try_help},
        RefusalCase{"SkipOfStandardInputAsData", {"--from=dat", "--skip", "-", "out.psf"},
                    record(17), 2,
                    "fontconv: --skip applies to reading " + freetype_endings +
                        ", .psf, .psf.gz, not .dat\n" + try_help}));

// The number options' bounds and the options that exclude each other, as the option table
// declares them (--scale's and --fit's are in the tables above and in the formats suite).
TEST(FontconvOptions, SizeIsBoundedAndFittingsExcludeEachOther)
{
    Scratch scratch;
    // font.bdf is not in the folder, so status 2 also shows that the value is judged before the
    // input is missed. One value lies below the range and one is no number.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--size=0", "font.bdf", "out.dat"},
          std::vector<std::string>{"--size=x", "font.bdf", "out.dat"}}) {
        const ToolRun run = fontconv(scratch, arguments);
        EXPECT_EQ(run.status, 2);
        // Only the start is compared, which leaves the upper bound out of this test.
        EXPECT_EQ(run.err.rfind("fontconv: --size wants a whole number from 1 to ", 0), 0u)
            << run.err;
    }
    // Giving --clip a second time after --skip must not hide the conflict, and the message names
    // all three options, --fit too, though it was not given.
    const ToolRun twice = fontconv(scratch, {"--clip", "--skip", "--clip", "font.psf", "o.dat"});
    EXPECT_EQ(twice.status, 2);
    EXPECT_EQ(twice.err, "fontconv: --fit, --clip and --skip exclude each other\n" + try_help);
}

// Keeps an input's content apart from its name: font picks the bytes, and the argument starting
// with "input" gives the ending they are passed under. A case can so pair bytes with an ending
// that does not fit them, such as a PSF font as input.txt.
struct SeenCase {
    const char* name;
    const char* font;  // the file whose bytes the input holds, as the test writes it
    std::vector<std::string> arguments;  // the input is always named "input" + its ending
    int status;
    std::string message;  // after "fontconv: "; for status 0 a note, or empty
};

std::ostream& operator<<(std::ostream& os, const SeenCase& c) { return os << c.name; }

class FontconvSignature : public testing::TestWithParam<SeenCase> {};

// An input whose ending names no form, or another than its first bytes show, is refused
// naming the form it seems to be; --from reads it as it says. font.dat, whose records may
// start with any bytes, is read all the same, with a note.
TEST_P(FontconvSignature, NamesTheFormThatTheBytesShow)
{
    const SeenCase& c = GetParam();
    Scratch scratch;
    // A font.dat that starts as a PSF1 font does: code 0x36, its first row 0x04.
    const std::string data = record(0x36, {0x04, 0x81}) + record(17, {0x3C});
    // Code 0x36 is put before code 17, against the order of the codes, so that the result shows
    // whether the glyphs came through a PSF font or straight from the records.
    scratch.write("font.dat", data);
    ASSERT_EQ(fontconv(scratch, {"--from=dat", "font.dat", "font.psf"}).status, 0);
    ASSERT_EQ(fontconv(scratch, {"--from=dat", "font.dat", "font.psf.gz"}).status, 0);
    // The four bytes that open a JPEG file and zeros after them. No picture is needed, as the
    // input is refused for how it starts.
    scratch.write("photo.jpg", "\xFF\xD8\xFF\xE0" + std::string(12, '\0'));
    scratch.write("plain.dat", record(17, {0x3C}));
    // Finds the name under which the case passes its input. The result is used without a test for
    // the end, so a new case must have a word that starts with "input"; options before it, such as
    // --from=psf, are stepped over.
    const std::string name = *std::find_if(
        c.arguments.begin(), c.arguments.end(),
        [](const std::string& word) { return word.rfind("input", 0) == 0; });
    scratch.write(name, scratch.read(c.font));
    const ToolRun run = fontconv(scratch, c.arguments);
    EXPECT_EQ(run.status, c.status);
    // A success may still have something to say: an empty message demands a silent run, any other
    // must be the one line on standard error.
    if (c.status == 0) {
        EXPECT_EQ(run.err, c.message.empty() ? "" : "fontconv: " + c.message + "\n");
        // A PSF font holds its glyphs in the order of their codes.
        const std::string in_code_order = record(17, {0x3C}) + record(0x36, {0x04, 0x81});
        // From font.dat the records come out as written, 0x36 and then 17; from font.psf or
        // font.psf.gz they come out as 17 and then 0x36. The name is made a std::string because ==
        // on two char pointers would compare addresses.
        EXPECT_EQ(scratch.read("out.dat"),
                  std::string(c.font) == "font.dat" ? data : in_code_order);
        return;
    }
    EXPECT_EQ(run.err, "fontconv: " + c.message + "\n" + (c.status == 2 ? try_help : ""));
    EXPECT_FALSE(scratch.exists("out.dat"));
}

// Status 2 is for an ending that names no form, since the command line then lacks a --from; status
// 1 is for an ending that names a form the bytes contradict. Gzipped data does not tell what is
// packed inside, so its messages offer all three .gz forms. GzippedPsfAsPsf is the mismatch that
// passes without a note: a .psf input may be gzipped.
INSTANTIATE_TEST_SUITE_P(
    Inputs, FontconvSignature,
    testing::Values(
        SeenCase{"PsfWithoutAnEnding", "font.psf", {"input.bin", "out.dat"}, 2,
                 "'input.bin': its ending names no form, and its first bytes show a PSF font; "
                 "name it with --from=psf"},
        SeenCase{"GzipWithoutAnEnding", "font.psf.gz", {"input", "out.dat"}, 2,
                 "'input': its ending names no form, and its first bytes show gzipped data; "
                 "name it with --from=bdf.gz, --from=pcf.gz or --from=psf.gz"},
        SeenCase{"JpegWithoutAnEnding", "photo.jpg", {"input", "out.dat"}, 2,
                 "'input': its ending names no form, and its first bytes show a JPEG image; "
                 "fontconv reads charts as PNG only: convert it first, as with ImageMagick's "
                 "'convert in.jpg out.png'"},
        SeenCase{"NothingKnownWithoutAnEnding", "plain.dat", {"input.bin", "out.dat"}, 2,
                 "'input.bin': unknown form; name it with --from"},
        SeenCase{"PsfAsText", "font.psf", {"input.txt", "out.dat"}, 1,
                 "input.txt: its first bytes show a PSF font, not the .txt form; name it with "
                 "--from=psf, or with --from=txt to read it as .txt all the same"},
        SeenCase{"GzipAsAChart", "font.psf.gz", {"input.png", "out.dat"}, 1,
                 "input.png: its first bytes show gzipped data, not the .png form; name it "
                 "with --from=bdf.gz, --from=pcf.gz or --from=psf.gz, or with --from=png to "
                 "read it as .png all the same"},
        SeenCase{"PsfAsText_From", "font.psf", {"--from=psf", "input.txt", "out.dat"}, 0, ""},
        SeenCase{"GzippedPsfAsPsf", "font.psf.gz", {"input.psf", "out.dat"}, 0, ""},
        // Records can start with any bytes: a real font.dat is never refused for them.
        SeenCase{"DataLikeAPsf", "font.dat", {"input.dat", "out.dat"}, 0,
                 "input.dat: note: its first bytes look like a PSF font; if it is one, name "
                 "it with --from=psf"},
        SeenCase{"DataLikeAPsf_From", "font.dat", {"--from=dat", "input.dat", "out.dat"}, 0,
                 ""}));

TEST(FontconvFiles, MissingInputIsStatus1)
{
    Scratch scratch;
    // The command line itself is right, so the missing file gives status 1 and no try_help.
    const ToolRun run = fontconv(scratch, {"missing.dat", "out.png"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "fontconv: missing.dat: No such file or directory\n");
    EXPECT_FALSE(scratch.exists("out.png"));
}

TEST(FontconvFiles, OutputInAMissingFolderIsStatus1)
{
    Scratch scratch;
    scratch.write("font.dat", record(17));
    // The input is good and the folder is what fails. The message speaks of a file beside the
    // output because the new content is first written to another file in the same folder.
    const ToolRun run = fontconv(scratch, {"font.dat", "nowhere/out.png"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "fontconv: nowhere/out.png: cannot create a file beside it: No such "
                       "file or directory\n");
}

#if defined(STDIO_FAULTS) && defined(ALLOC_FAULTS)
// fontconv run with these arguments and these variables (the fault libraries' settings).
ToolRun fontconv_with(const Scratch& scratch, const std::string& environment,
                      const std::vector<std::string>& arguments)
{
    // Each argument closes the quote before it and opens its own, giving big.psf" "out.dat for two
    // arguments. The finished string has no quote at its very start or end, and an argument must
    // not contain one itself.
    std::string command = FONTCONV;
    for (const std::string& argument : arguments)
        command += "\" \"" + argument;
    return scratch.run(command, RunOptions{environment, ""});
}
#endif

// The input must be the first argument, as the test takes arguments[0] for the file to create.
// That is why the standard input case puts --from=psf.gz last.
struct LongInput {
    const char* name;
    std::vector<std::string> arguments;  // the input is big.FORM, or standard input
    std::uintmax_t length;
    std::string message;                 // after "fontconv: "
};

std::ostream& operator<<(std::ostream& os, const LongInput& c) { return os << c.name; }

class FontconvLongInput : public testing::TestWithParam<LongInput> {};

// A file longer than any font of its format is refused by its length, never opened; standard
// input, whose length is not known, once it passes the limit.
TEST_P(FontconvLongInput, IsRefusedUnread)
{
    const LongInput& c = GetParam();
    Scratch scratch;
    // For "-" the bytes go into big.in, which is passed as standard input and never appears on the
    // command line.
    const std::string input = c.arguments[0] == "-" ? "big.in" : c.arguments[0];
    scratch.write(input, "");
    // Growing an empty file sets the length without the test having to hold or write gigabytes.
    // The added bytes read as zeros, which is no font, so a message about the content instead of
    // the length would show that the file had been read.
    fs::resize_file(scratch.path(input), c.length);
    const ToolRun run = fontconv(scratch, c.arguments, c.arguments[0] == "-" ? input : "");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "fontconv: " + c.message + "\n");
    EXPECT_FALSE(scratch.exists("out.dat"));
#if defined(STDIO_FAULTS) && defined(ALLOC_FAULTS)
    // Runs the case again with the call log preloaded; the outcome was checked above, so only the
    // log matters here. The name is sought with a space on either side to match it as a whole
    // word. Standard input is left out, since it has to be read before its length can be known to
    // pass the limit.
    if (c.arguments[0] != "-") {
        const std::string log = scratch.outside("calls.log").string();
        fontconv_with(scratch, "FONTPACK_FAULT_LOG=" + log + " LD_PRELOAD=" STDIO_FAULTS,
                      c.arguments);
        EXPECT_EQ(read_whole(log).find(" " + input + " "), std::string::npos)
            << read_whole(log);
    }
#endif
}

// Psf and Png are one byte past their limits, the shortest files to be refused: (16u << 20) + 1 is
// 16777217. PcfGz is 5 GiB, a length that does not fit in 32 bits, so a cut-off count would show
// in the message; its shift is done in uintmax_t for the same reason. The message for standard
// input gives no length, only that it is more than 16 MiB, as the reading stops there.
INSTANTIATE_TEST_SUITE_P(
    Limits, FontconvLongInput,
    testing::Values(
        LongInput{"Psf", {"big.psf", "out.dat"}, (16u << 20) + 1,
                  "big.psf: it is 16777217 bytes long, and fontconv reads a .psf file of at "
                  "most 16 MiB, far more than a font of 256 glyphs takes; it is not read"},
        LongInput{"PcfGz", {"big.pcf.gz", "out.dat"}, std::uintmax_t{5} << 30,
                  "big.pcf.gz: it is 5368709120 bytes long, and fontconv reads a .pcf.gz file "
                  "of at most 64 MiB, far more than a font of 256 glyphs takes; it is not read"},
        LongInput{"Png", {"big.png", "out.dat"}, (256u << 20) + 1,
                  "big.png: it is 268435457 bytes long, and fontconv reads a .png file of at "
                  "most 256 MiB, far more than a font of 256 glyphs takes; it is not read"},
        LongInput{"StandardInput", {"-", "out.dat", "--from=psf.gz"}, 100u << 20,
                  "standard input: it is more than 16 MiB long, and fontconv reads a .psf.gz "
                  "file of at most 16 MiB, far more than a font of 256 glyphs takes; it is not "
                  "read"}),
    [](const auto& info) { return std::string(info.param.name); });

#if defined(STDIO_FAULTS) && defined(ALLOC_FAULTS) && !defined(FONTPACK_OWN_ALLOCATOR)
// Out of memory halfway through unpacking a gzip font or decoding a chart: the message and
// status 1, and nothing of zlib's or libpng's left allocated behind the exception.
TEST(FontconvFiles, OutOfMemoryEndsWithStatus1AndReleasesZlibAndLibpng)
{
    Scratch scratch;
    scratch.write("font.txt", Scratch().read(SAMPLE_FONT));
    // The scale makes the chart large, because the allocation limit set below must be met while
    // the picture is decoded.
    ASSERT_EQ(fontconv(scratch, {"--scale=8", "font.txt", "chart.png"}).status, 0);
    // A PSF2 font of 170,000 blank glyphs: 2 MiB, which gzip packs into a few kilobytes.
    const std::string psf = bytes({0x72, 0xB5, 0x4A, 0x86, 0, 0, 0, 0, 32, 0, 0, 0, 0, 0, 0, 0,
                                   0x10, 0x98, 0x02, 0, 12, 0, 0, 0, 12, 0, 0, 0, 8, 0, 0, 0}) +
                            std::string(170000 * 12, '\0');
    scratch.write("font.psf", psf);
    scratch.write("font.psf.gz", run_words(scratch, {"gzip", "-c", "font.psf"}).out);
    for (const std::string input : {"font.psf.gz", "chart.png"}) {
        const std::string log = scratch.outside("alloc.log").string();
        const ToolRun run = fontconv_with(
            scratch,
            "FONTPACK_ALLOC_FAIL_OVER=1048576 FONTPACK_ALLOC_HELD=" + log +
                " LD_PRELOAD=" ALLOC_FAULTS,
            {input, "out.dat"});
        EXPECT_EQ(run.status, 1) << input;
        EXPECT_EQ(run.err, "fontconv: out of memory\n") << input;
        // Both counts must be zero for either input: the exception has to pass through code that
        // gives back what the two C libraries had allocated, which they do not do by themselves.
        EXPECT_EQ(read_whole(log), "zlib 0\npng 0\n") << input;
        EXPECT_FALSE(scratch.exists("out.dat"));
    }
}
#endif

TEST(FontconvFiles, FullDiskIsStatus1)
{
    const char* device = full_disk_device();
    // A null pointer means that the system offers no such device, and the test is skipped rather
    // than passed.
    if (!device)
        GTEST_SKIP() << "no device that fails every write";
    Scratch scratch;
    scratch.write("font.dat", record(17));
    // The link gives the device a name ending in .png, so the form is known without --to, and the
    // writes reach the device through it.
    fs::create_symlink(device, scratch.path("full.png"));
    const ToolRun run = fontconv(scratch, {"font.dat", "full.png"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "fontconv: full.png: No space left on device\n");
}

// .dat through .dat: the records as they are, a short last one padded with zero rows.
TEST(FontconvData, PassesRecordsAndPadsAShortLastOne)
{
    Scratch scratch;
    // Code 200 appears twice and the lower code 3 follows it, so sorting the records or merging
    // those of one code would fail the comparison.
    const std::string data = record(200, {1, 2, 3}) + record(200, {4}) + record(3, {9});
    // The tail is a code and two rows, three bytes in all, and the rows missing after 0xFF and
    // 0x80 are to be zero. The output's ending in capitals must be recognised as .dat too.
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
    // A "-" has no ending, so the form of standard output has to be named; the same holds for both
    // sides of the run that reads the chart back, where the options are written as two words.
    const ToolRun to_png = fontconv(scratch, {"--to=png", "font.dat", "-"});
    ASSERT_EQ(to_png.status, 0) << to_png.err;
    scratch.write("piped.png", to_png.out);
    const ToolRun from_png = fontconv(scratch, {"--from", "png", "--to", "dat", "-", "-"},
                                      "piped.png");
    ASSERT_EQ(from_png.status, 0) << from_png.err;
    EXPECT_EQ(from_png.out, data);
    // With the result on standard output, anything said must stay off it, and here nothing is to
    // be said at all.
    EXPECT_EQ(from_png.err, "");
}

TEST(FontconvStreams, NamesStandardInputInMessages)
{
    Scratch scratch;
    scratch.write("not.png", "not a picture");
    const ToolRun run = fontconv(scratch, {"--from=png", "-", "out.dat"}, "not.png");
    EXPECT_EQ(run.status, 1);
    // The input is called "standard input" and not "-", and the words after the last colon are
    // libpng's own.
    EXPECT_EQ(run.err,
              "fontconv: standard input: not a PNG image that can be read: Not a PNG file\n");
}

// The names in the scratch folder, sorted because a directory_iterator gives them in no set order.
// Comparing the full list catches a working file left beside the output, which a look at the
// output alone would miss.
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
    // Read and write for the owner and read for the group, 0640: a file newly made in place of the
    // old one would commonly get other permissions, so the comparison can tell that these were
    // carried over.
    const fs::perms mode = fs::perms::owner_read | fs::perms::owner_write |
                           fs::perms::group_read;
    fs::permissions(scratch.path("out.dat"), mode);
    const ToolRun run = fontconv(scratch, {"font.dat", "out.dat"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(scratch.read("out.dat"), record(17, {1}));
#ifndef _WIN32
    // Not compared on Windows, where permissions amount to little more than a read-only flag and
    // this mode could not be read back.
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
    // The refusal must leave neither a changed output nor a half-written file beside it.
    EXPECT_EQ(folder_listing(scratch), (std::vector<std::string>{"bad.png", "out.dat"}));
}

} // namespace

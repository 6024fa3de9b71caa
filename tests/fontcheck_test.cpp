// fontcheck end to end: the real program in a fresh folder per case, its standard error,
// standard output, exit status and, for --fix, the file it leaves, compared byte for byte.
// Also the real fontpack and fontunpack against the in-process rules that the checker's
// property test relies on.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/fixtures.h"
#include "tests/support/fontcheck_reference.h"
#include "tests/support/scratch.h"

namespace fs = std::filesystem;

namespace {

// Runs fontcheck with these arguments in the scratch folder.
RunResult fontcheck(const Scratch& scratch, const std::vector<std::string>& arguments = {})
{
    // The first word is the program itself. Without further arguments fontcheck reads font.txt in
    // the scratch folder, so many cases below pass none.
    std::vector<std::string> words{FONTCHECK};
    words.insert(words.end(), arguments.begin(), arguments.end());
    return run_words(scratch, words);
}

// Read at start-up and defined above the suites whose parameters are built from it. The cases edit
// copies, and SampleFontIsClean holds its size to the layout that their offsets count on.
const std::string sample = read_whole(SAMPLE_FONT);

// The last line of what a program printed, with its line end.
std::string last_line(const std::string& printed)
{
    // The search starts before the final line end, so it finds the one that closes the line
    // before: in "a\nb\n" it starts at index 2, finds index 1 and gives "b\n". Texts of fewer than
    // 2 bytes are returned whole, since size() - 2 would wrap around.
    const std::size_t end = printed.size() < 2 ? 0 : printed.rfind('\n', printed.size() - 2);
    return end == std::string::npos || printed.size() < 2 ? printed : printed.substr(end + 1);
}

TEST(Fontcheck, SampleFontIsClean)
{
    // A glyph is a header of 3 bytes, the character and CR LF, and 12 rows of 8 marks and CR LF: 3
    // + 12 * 10 = 123 bytes on 13 lines.
    ASSERT_EQ(sample.size(), 36u * 123u) << SAMPLE_FONT;
    Scratch scratch;
    scratch.write("font.txt", sample);
    const RunResult run = fontcheck(scratch);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.status, 0);
}

TEST(Fontcheck, MessagesNameTheFileLineAndColumn)
{
    Scratch scratch;
    // Row 4 of 'H' loses a mark; row 2 of 'A' has an 'x'.
    const std::string text = with(with(sample, row_at(18, 4) + 7, 1, ""), row_at(11, 2), 1, "x");
    scratch.write("glyphs.txt", text);
    const CheckResult result = check_text(text);
    // The places are spelt out here, so that the comparison with rendered() below does not just
    // hold the checker against itself.
    EXPECT_EQ(facts_of(result), "133:1 other_mark glyph 11 code 17 row 2\n"
                                "226:8 mark_count glyph 18 code 24 row 4\n");
    const RunResult run = fontcheck(scratch, {"glyphs.txt"});
    EXPECT_EQ(run.err, rendered(result, "glyphs.txt"));
    // The missing mark is an error and sets the status; the 'x' alone would be a warning and leave
    // it at 0.
    EXPECT_EQ(run.status, 1);
}

TEST(Fontcheck, WarningsAloneLeaveStatusZero)
{
    Scratch scratch;
    scratch.write("font.txt", sample + "\r\n");
    const RunResult run = fontcheck(scratch);
    EXPECT_EQ(run.err, "font.txt:469:1: warning: the file ends with 2 bytes after "
                       "the last glyph (empty lines); fontpack ignores them\n");
    EXPECT_EQ(run.status, 0);
}

TEST(Fontcheck, QuietSaysNothing)
{
    Scratch scratch;
    scratch.write("font.txt", each_line_end(sample, "\n"));
    const RunResult run = fontcheck(scratch, {"-q"});
    EXPECT_EQ(run.err, "");
    // The option silences the messages but not the verdict: a script can still go by the status.
    EXPECT_EQ(run.status, 1);
}

TEST(Fontcheck, FileWideFaultIsReportedOnce)
{
    Scratch scratch;
    scratch.write("font.txt", "\xEF\xBB\xBF" + each_line_end(sample, "\n"));
    const RunResult run = fontcheck(scratch);
    const CheckResult result = check_text(scratch.read("font.txt"));
    // Columns count bytes: the mark takes 1 to 3, the first glyph's character is at 4 and its bare
    // LF at 5. The LF fault is on all 468 lines but is told once, with glyph 0 as it belongs to
    // none.
    EXPECT_EQ(facts_of(result), "1:1 byte_order_mark glyph 1 row 0\n"
                                "1:5 file_line_ends glyph 0 row 0\n");
    EXPECT_EQ(run.err, rendered(result, "font.txt"));
    EXPECT_EQ(run.status, 1);
}

TEST(Fontcheck, UnreadableFilesAreStatusOne)
{
    Scratch scratch;
    // A system may refuse a folder when it is opened or not until it is read, so for folder.txt
    // the test asks for no more than "cannot ". The first run has no font.txt to open at all.
    fs::create_directory(scratch.path("folder.txt"));
    RunResult run = fontcheck(scratch);
    EXPECT_EQ(run.err.rfind("fontcheck: font.txt: cannot open: ", 0), 0u) << run.err;
    EXPECT_EQ(run.status, 1);
    run = fontcheck(scratch, {"folder.txt"});
    EXPECT_EQ(run.err.rfind("fontcheck: folder.txt: cannot ", 0), 0u) << run.err;
    EXPECT_EQ(run.status, 1);
}

TEST(Fontcheck, AnyFileThatFailsMakesTheStatusOne)
{
    Scratch scratch;
    scratch.write("good.txt", sample);
    scratch.write("bad.txt", with(sample, 0, 0, "\r\n"));
    // The bad file stands between good ones, so a status taken from just the first or the last
    // file would show as 0.
    EXPECT_EQ(fontcheck(scratch, {"good.txt", "bad.txt", "good.txt"}).status, 1);
    EXPECT_EQ(fontcheck(scratch, {"good.txt", "missing.txt"}).status, 1);
    // After "--" the next word is taken as a file name, not an option.
    EXPECT_EQ(fontcheck(scratch, {"--", "good.txt"}).status, 0);
}

TEST(Fontcheck, CommandLine)
{
    Scratch scratch;
    RunResult run = fontcheck(scratch, {"--bogus"});
    EXPECT_EQ(run.err, "fontcheck: unknown option '--bogus'\n"
                       "Try 'fontcheck --help' for more information.\n");
    // Status 2 is for a wrong command line, apart from the 1 that a faulty or unreadable file
    // gives.
    EXPECT_EQ(run.status, 2);
    run = fontcheck(scratch, {"--help"});
    // rfind() with position 0 can match at the very start only, so this holds the first line of
    // the help and leaves the rest of its text free.
    EXPECT_EQ(run.out.rfind(console_text("Usage: fontcheck [OPTION]... [FILE]...\n"), 0), 0u);
    EXPECT_EQ(run.status, 0);
    run = fontcheck(scratch, {"--version"});
    EXPECT_EQ(run.out, console_text("fontcheck 1.0.0\n"));
    EXPECT_EQ(run.status, 0);
}

// A file that plainly is something else gets one message that says what it seems to be,
// whatever its name and with --fix too, and is left as it was.
struct OtherFileCase {
    const char* name;
    std::string bytes;
    // This is the text after the place and "error: "; the test adds those and the line end.
    std::string message;
};

// With this, googletest prints a failing case by its name and not as raw bytes.
std::ostream& operator<<(std::ostream& os, const OtherFileCase& c) { return os << c.name; }

class FontcheckOtherFile : public testing::TestWithParam<OtherFileCase> {};

// Both runs share one folder. Reading the file back after each shows that neither changed it, and
// so that the --fix run met the same bytes as the plain one.
TEST_P(FontcheckOtherFile, GetsOneMessage)
{
    const OtherFileCase& c = GetParam();
    Scratch scratch;
    scratch.write("font.txt", c.bytes);
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{}, std::vector<std::string>{"--fix", "font.txt"}}) {
        const RunResult run = fontcheck(scratch, arguments);
        EXPECT_EQ(run.err, "font.txt:1:1: error: " + c.message + "\n");
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(scratch.read("font.txt"), c.bytes);
    }
}

const std::string converts = "fontconv converts it: fontconv --from=";
const std::string other_forms =
    "; fontconv converts the other forms of a font (fontconv --help lists them)";

// Strings with zero bytes are given their length, since a plain literal would end at the first
// zero: the PNG start is 16 bytes, and without the length 8 would be left. The last case is a
// single 13-byte record, which has no line end in it and so reads as one line of 13 bytes.
INSTANTIATE_TEST_SUITE_P(
    Files, FontcheckOtherFile,
    testing::Values(
        OtherFileCase{"PngImage", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
                      "this is a PNG image, not a font text; " + converts +
                          "png font.txt OUTPUT.txt"},
        OtherFileCase{"Gzipped", std::string("\x1f\x8b\x08\0\0\0\0\0\0\x03", 10),
                      "this is gzip-compressed data, not a font text; fontconv reads a gzipped "
                      "PCF, BDF or PSF font: fontconv --from=pcf.gz font.txt OUTPUT.txt (or "
                      "--from=bdf.gz, --from=psf.gz)"},
        OtherFileCase{"Pcf", std::string("\x01" "fcp\x0a\0\0\0", 8),
                      "this is a PCF font, not a font text; " + converts +
                          "pcf font.txt OUTPUT.txt"},
        OtherFileCase{"Bdf", "STARTFONT 2.1\nFONT -misc-fixed-medium-r-normal--12-120-75-75-C-80-"
                             "ISO8859-1\n",
                      "this is a BDF font, not a font text; " + converts +
                          "bdf font.txt OUTPUT.txt"},
        OtherFileCase{"Psf1", bytes({0x36, 0x04, 0x02, 0x0c, 0x18, 0x3c}),
                      "this is a PSF font, not a font text; " + converts +
                          "psf font.txt OUTPUT.txt"},
        OtherFileCase{"Psf2", bytes({0x72, 0xb5, 0x4a, 0x86, 0, 0, 0, 0}),
                      "this is a PSF font, not a font text; " + converts +
                          "psf font.txt OUTPUT.txt"},
        OtherFileCase{"CComment", "/* font.h */\n#include <stdint.h>\n",
                      "this is C source, not a font text; fontconv writes C headers of a font "
                      "and no program reads them: convert the font.txt or font.dat that it was "
                      "made from"},
        OtherFileCase{"CDirective", "#ifndef FONT_H\n#define FONT_H\n",
                      "this is C source, not a font text; fontconv writes C headers of a font "
                      "and no program reads them: convert the font.txt or font.dat that it was "
                      "made from"},
        OtherFileCase{"OtherText", "fontpack notes\n\nThese are the notes that go with the font.\n",
                      "this does not seem to be a font text: its first line, 14 bytes, is no "
                      "glyph's header (one character), and line 3, 42 bytes, is no pixel line "
                      "(8 marks)" + other_forms},
        OtherFileCase{"DataUnderATextName", record(17, {0x3c, 0x42, 0x42, 0x7e, 0x42}),
                      "this does not seem to be a font text: its first line, 13 bytes, is no "
                      "glyph's header (one character) and has no line end" + other_forms}),
    [](const testing::TestParamInfo<OtherFileCase>& info) { return std::string(info.param.name); });

// A slip at the start of a font text is the checker's to report at its place.
TEST(Fontcheck, SlipsAtTheStartAreStillChecked)
{
    // with() puts the last argument in place of a number of bytes at an offset: (sample, 1, 0,
    // "x") inserts after the first character, and (sample, 1, 2, "") removes the CR LF there. The
    // last two texts join a slip in the first header to a fault of the whole file, CR line ends
    // and trimmed spaces.
    const std::vector<std::string> texts = {
        with(sample, 1, 0, "x"),         // a header of two characters
        with(sample, 1, 2, ""),          // the header's line end deleted
        with(sample, 0, 0, "\xEF\xBB\xBF" "0"), // a byte order mark, and two characters
        each_line_end(with(sample, 1, 0, "#"), "\r"),
        trimmed(with(sample, 1, 0, "A"))};
    for (const std::string& text : texts) {
        Scratch scratch;
        scratch.write("font.txt", text);
        const RunResult run = fontcheck(scratch);
        // The messages for other kinds of file begin at 1:1 with "this", as the cases above show,
        // so that start must not turn up here.
        EXPECT_EQ(run.err.find(":1:1: error: this"), std::string::npos) << run.err;
        EXPECT_EQ(run.status, 1) << run.err;
    }
}

TEST(Fontcheck, DataFilesEndInDatInAnyCase)
{
    Scratch scratch;
    // One whole record of 13 bytes and 2 bytes of the next make 15. The ending of the name decides
    // how the bytes are read: a record under the name font.txt is refused in DataUnderATextName,
    // while here a cut one draws just a warning.
    const std::string data = record(17) + bytes({18, 0xFF});
    for (const char* name : {"FONT.DAT", "font.Dat"}) {
        scratch.write(name, data);
        const RunResult run = fontcheck(scratch, {name});
        EXPECT_EQ(run.err, std::string(name) + ": warning: the length, 15 bytes, is not a "
                           "multiple of 13: record 2 has only 2 of its 13 bytes; fontunpack will "
                           "draw its missing rows clear\n");
        EXPECT_EQ(run.status, 0);
    }
}

TEST(Fontcheck, DashIsStandardInput)
{
    Scratch scratch;
    scratch.write("lf.txt", each_line_end(sample, "\n"));
    scratch.write("font.txt", sample);
    // The last argument of run_words names the file that is fed to standard input; messages then
    // call it <stdin>.
    RunResult run = run_words(scratch, {FONTCHECK, "-"}, "lf.txt");
    EXPECT_EQ(run.err, rendered(check_text(scratch.read("lf.txt")), "<stdin>"));
    EXPECT_EQ(run.status, 1);
    run = run_words(scratch, {FONTCHECK, "font.txt", "-"}, "font.txt");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
    // Standard input has no file to write back to, so this is a fault of the command line, status
    // 2, and the bad line ends in lf.txt are not reported.
    run = run_words(scratch, {FONTCHECK, "--fix", "-"}, "lf.txt");
    EXPECT_EQ(run.err, "fontcheck: --fix rewrites files, and standard input ('-') can be checked "
                       "but not rewritten\nTry 'fontcheck --help' for more information.\n");
    EXPECT_EQ(run.status, 2);
}

struct DataCase {
    const char* name;
    std::string data;
    // The whole of standard error, empty where there is nothing to warn of.
    std::string messages;
};

std::ostream& operator<<(std::ostream& os, const DataCase& c) { return os << c.name; }

class FontcheckData : public testing::TestWithParam<DataCase> {};

TEST_P(FontcheckData, Warns)
{
    const DataCase& c = GetParam();
    Scratch scratch;
    scratch.write("font.dat", c.data);
    const RunResult run = fontcheck(scratch, {"font.dat"});
    EXPECT_EQ(run.err, c.messages);
    // Cut and repeated records are warnings, so the status stays 0 in each case.
    EXPECT_EQ(run.status, 0);
}

// Records are 13 bytes, so record 3 starts at byte 2 * 13 = 26 and record 4 at byte 39. A repeated
// code is told once, at its second record: the fifth record, again code 17, has no line of its own
// but is counted in "3 records have it".
INSTANTIATE_TEST_SUITE_P(
    Records, FontcheckData,
    testing::Values(
        DataCase{"Empty", "", ""},
        DataCase{"WholeRecords", record(17, {1, 2}) + record(18), ""},
        DataCase{"CutRecord", record(17) + bytes({18, 0xFF}),
                 "font.dat: warning: the length, 15 bytes, is not a multiple of 13: record 2 "
                 "has only 2 of its 13 bytes; fontunpack will draw its missing rows clear\n"},
        DataCase{"RepeatedCodes", record(17) + record(0xD0) + record(17) + record(0xD0) +
                                      record(17),
                 "font.dat: warning: record 3 (byte 26) has code 17, the character 'A', as "
                 "record 1 does (3 records have it); fontunpack will draw the glyph 3 times\n"
                 "font.dat: warning: record 4 (byte 39) has code 208, the character '\\x00', as "
                 "record 2 does; fontunpack will draw the glyph twice\n"}),
    [](const testing::TestParamInfo<DataCase>& info) { return std::string(info.param.name); });

struct FixCase {
    const char* name;
    std::string text;
    // Just the last line of standard error, the count of faults; the lines before it list the
    // changes.
    std::string messages;
};

std::ostream& operator<<(std::ostream& os, const FixCase& c) { return os << c.name; }

class FontcheckFix : public testing::TestWithParam<FixCase> {};

TEST_P(FontcheckFix, GivesBackTheSampleFont)
{
    const FixCase& c = GetParam();
    Scratch scratch;
    scratch.write("font.txt", c.text);
    const RunResult run = fontcheck(scratch, {"--fix"});
    // The lines changed come before the count; FixListing holds them to the lines.
    EXPECT_EQ(last_line(run.err), c.messages);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(scratch.read("font.txt"), sample);
    // Nothing is left beside it.
    std::vector<std::string> names;
    // A working copy left behind by the rewrite would show up here as a second name.
    for (const fs::directory_entry& entry : fs::directory_iterator(scratch.path(".")))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"font.txt"});
    // A second, plain run has to find nothing, so one --fix is enough even where several faults
    // come together.
    EXPECT_EQ(fontcheck(scratch).err, "");
}

// The count is of faults, not lines: bare LFs on all 468 lines are 1 fault. AllAtOnce adds up to
// 5: the byte order mark, the line ends, 2 for the trimmed spaces and the empty lines at the end.
INSTANTIATE_TEST_SUITE_P(
    Sample, FontcheckFix,
    testing::Values(
        FixCase{"LineFeedOnly", each_line_end(sample, "\n"),
                "fontcheck: font.txt: fixed 1 fault\n"},
        FixCase{"ByteOrderMark", "\xEF\xBB\xBF" + sample, "fontcheck: font.txt: fixed 1 fault\n"},
        FixCase{"CrCrLf", each_line_end(sample, "\r\r\n"),
                "fontcheck: font.txt: fixed 1 fault\n"},
        FixCase{"TrimmedTrailingSpaces", trimmed(sample),
                "fontcheck: font.txt: fixed 2 faults\n"},
        FixCase{"EmptyLinesAtTheEnd", sample + "\r\n\r\n\r\n",
                "fontcheck: font.txt: fixed 1 fault\n"},
        FixCase{"AllAtOnce", "\xEF\xBB\xBF" + each_line_end(trimmed(sample), "\n") + "\n\n",
                "fontcheck: font.txt: fixed 5 faults\n"},
        FixCase{"OneLineFeedOnlyLine", with(sample, row_at(3, 5) + 8, 1, ""),
                "fontcheck: font.txt: fixed 1 fault\n"},
        FixCase{"LastLineEndMissing", sample.substr(0, sample.size() - 2),
                "fontcheck: font.txt: fixed 1 fault\n"}),
    [](const testing::TestParamInfo<FixCase>& info) { return std::string(info.param.name); });

TEST(FontcheckFixRefusal, UnfixableErrorLeavesTheFileAlone)
{
    Scratch scratch;
    // An LF typed into a row, which --fix cannot undo, and a line that ends in LF only,
    // which it could.
    const std::string text = with(with(sample, row_at(3, 5) + 8, 1, ""), row_at(1, 3) + 4, 0,
                                  "\n");
    scratch.write("font.txt", text);
    const RunResult run = fontcheck(scratch, {"--fix"});
    const CheckResult result = check_text(text);
    EXPECT_EQ(facts_of(result), "4:5 split_row glyph 1 code 0 row 3\n"
                                "33:9 line_end glyph 3 code 2 row 5\n");
    // The refusal names the one that stands in the way.
    ASSERT_FALSE(result.diagnostics[0].fixable);
    ASSERT_TRUE(result.diagnostics[1].fixable);
    EXPECT_EQ(run.err, diagnostic_line(result.diagnostics[0], "font.txt") +
                           "fontcheck: font.txt: not changed: 1 error above cannot be fixed "
                           "without guessing\n");
    EXPECT_EQ(run.status, 1);
    // The fix is all or nothing: the line end that could be mended stays as it was too.
    EXPECT_EQ(scratch.read("font.txt"), text);
}

TEST(FontcheckFixRefusal, CleanFileIsNotRewritten)
{
    Scratch scratch;
    scratch.write("font.txt", sample);
    const std::string before = file_identity(scratch.path("font.txt"));
    // An empty identity would compare equal to another empty one, and the test would then pass
    // without showing anything.
    ASSERT_NE(before, "");
    const RunResult run = fontcheck(scratch, {"--fix"});
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
    // A file written anew and renamed into place would be another file with the same bytes.
    EXPECT_EQ(file_identity(scratch.path("font.txt")), before);
    EXPECT_EQ(scratch.read("font.txt"), sample);
}

TEST(FontcheckFixRefusal, MarksOtherThanXAreKept)
{
    Scratch scratch;
    // The row has '.' 5 times and 'x' 3 times. The first of each gets a full warning, at columns 1
    // and 3; the others are summed up from the next one on, 4 more from column 2 and 2 more from
    // column 4.
    const std::string drawn = with(sample, row_at(11, 3), 8, "..xxx...");
    scratch.write("font.txt", each_line_end(drawn, "\n"));
    const RunResult run = fontcheck(scratch, {"--fix"});
    const std::string warnings =
        "font.txt:134:1: warning: row 3 of glyph 11 'A' has '.' in column 1: '.' is a clear "
        "pixel; only capital 'X' sets one\n"
        "font.txt:134:3: warning: row 3 of glyph 11 'A' has 'x' in column 3: 'x' is a clear "
        "pixel; only capital 'X' sets one\n"
        "font.txt:134:2: warning: '.' comes 4 more times from here on, in 1 glyph: each is a "
        "clear pixel too\n"
        "font.txt:134:4: warning: 'x' comes 2 more times from here on, in 1 glyph: each is a "
        "clear pixel too\n";
    // The list of changed lines follows the warnings, so just the start is compared here and the
    // count is taken from the last line.
    EXPECT_EQ(run.err.substr(0, warnings.size()), warnings);
    EXPECT_EQ(last_line(run.err), "fontcheck: font.txt: fixed 1 fault\n");
    EXPECT_EQ(run.status, 0);
    // The line ends are CR LF again, but the '.' and 'x' marks stay: they are warnings, and --fix
    // does not redraw them.
    EXPECT_EQ(scratch.read("font.txt"), drawn);
}

TEST(FontcheckFixRefusal, PermissionsAreKept)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows keeps no POSIX permission bits";
#else
    Scratch scratch;
    scratch.write("font.txt", each_line_end(sample, "\n"));
    // Owner read and write with group read differs from the usual mode of a new file, so a rewrite
    // that let the system choose the mode would show.
    const fs::perms perms = fs::perms::owner_read | fs::perms::owner_write |
                            fs::perms::group_read;
    fs::permissions(scratch.path("font.txt"), perms);
    EXPECT_EQ(fontcheck(scratch, {"--fix"}).status, 0);
    EXPECT_EQ(scratch.read("font.txt"), sample);
    EXPECT_EQ(fs::status(scratch.path("font.txt")).permissions(), perms);
#endif
}

// The property test computes fontpack's and fontunpack's results in process; here the real
// programs must agree with it, on fonts that are whole, shifted, cut and padded.
TEST(ReferenceForm, RealProgramsAgree)
{
    // One byte taken out or put in shifts all that follows it, and the byte order mark shifts the
    // whole text by 3. The cut at 1000 falls inside a row: 8 glyphs are 984 bytes, and the 16 left
    // are a header, a row and 3 marks.
    const std::vector<std::string> texts = {
        sample,
        with(sample, row_at(5, 2), 1, ""),
        with(sample, row_at(5, 2), 0, "\n"),
        with(sample, 0, 0, "\xEF\xBB\xBF"),
        sample.substr(0, 1000),
        sample + "\r\n\r\n",
        sample + "\r\n\r\nX",
        block('\0') + block('\r') + block('\n') + block('\xff', {"X.X.X.X.", "xXxXxXxX"}),
        "",
        "A\r\nX"};
    for (const std::string& text : texts) {
        Scratch scratch;
        scratch.write("font.txt", text);
        // A failed run ends the test here, since the steps below need the font.dat that it writes.
        ASSERT_EQ(scratch.run(FONTPACK).status, 0);
        const std::string data = scratch.read("font.dat");
        EXPECT_EQ(data, fontpack_in_process(text));
        // With the old text gone, the font.txt read back below can only be what fontunpack wrote.
        fs::remove(scratch.path("font.txt"));
        ASSERT_EQ(scratch.run(FONTUNPACK).status, 0);
        // The comparison is with the in-process result and not with the text at the start, because
        // a shifted or cut font does not come back as it was.
        EXPECT_EQ(scratch.read("font.txt"), fontunpack_in_process(data));
    }
}

} // namespace

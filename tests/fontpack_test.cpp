// fontpack end to end: each row writes "font.txt" into a fresh folder, runs the program and
// compares its standard output, "font.dat" and exit status byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/faults.h"
#include "tests/support/fixtures.h"
#include "tests/support/in_process.h"
#include "tests/support/scratch.h"

namespace {

// A block is the character, CR LF and twelve rows of eight columns with CR LF each, 3 + 12 * 10 =
// 123 bytes; seven rows are given here and the rest are clear.
const std::string letter_a = block('A', {"   XX   ", "  XXXX  ", " XX  XX ", "XX    XX",
                                         "XXXXXXXX", "XX    XX", "XX    XX"});
// The code is the character less 48, so 'A' (65) gives 17. Each row is a byte with its leftmost
// column in the highest bit: "   XX   " is 00011000, or 0x18.
const std::string letter_a_record = record(17, {0x18, 0x3C, 0x66, 0xC3, 0xFF, 0xC3, 0xC3});
const std::string letter_a_line = "0x41 : A : 17\n";
// It starts with a line feed and ends without one, so the line of the next glyph follows straight
// after the last warning.
const std::string warning = "\nerror invalid CR encountered";

struct PackCase {
    const char* name;
    std::string text;
    std::string out;
    // Each glyph gives 13 bytes even if the text ends inside its block: five leftover bytes still
    // make a record, while one or four make none.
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

// Taking 48 away can go below zero, and the echo shows that number while the record keeps its low
// byte: a space is 32 - 48 = -16, stored as 0xF0. The character counts as unsigned, so 0xFF gives
// 255 - 48 = 207 and not -49. The Nul row passes its length, 14, because a plain literal would end
// at the zero byte.
INSTANTIATE_TEST_SUITE_P(
    Characters, Fontpack,
    testing::Values(PackCase{"Zero", block('0'), "0x30 : 0 : 0\n", record(0x00)},
                    PackCase{"Space", block(' '), "0x20 :   : -16\n", record(0xF0)},
                    PackCase{"Nul", block('\0'), std::string("0x0 : \0 : -48\n", 14),
                             record(0xD0)},
                    PackCase{"LineFeed", block('\n'), "0xa : \n : -38\n", record(0xDA)},
                    PackCase{"HighByte", block('\xff'), "0xff : \xff : 207\n", record(0xCF)}));

// Rows are read at fixed offsets, ten bytes apart, whatever the line ends are. Seven marks put the
// CR in the eighth column, which reads as clear: 0xFE. Six marks put the LF there, which also
// brings the warning, and as the later rows are shifted by the same two bytes, all twelve warn.
// With LF alone the first block takes 110 bytes, so the second glyph, read at offset 123, starts
// inside a row of marks and comes out as 'X', 88 - 48 = 40.
INSTANTIATE_TEST_SUITE_P(
    Marks, Fontpack,
    testing::Values(
        PackCase{"OnlyCapitalXSets",
                 block('A', {"XXXXXXXX", "        ", "xxxxxxxx", "........", "X.X.X.X.",
                             ".......X", "X      x", "\x58\xd8\x78\x01\xff\x59\x57\x58"}),
                 letter_a_line, record(17, {0xFF, 0x00, 0x00, 0x00, 0xAA, 0x01, 0x80, 0x81})},
        PackCase{"RowOfSevenMarks",
                 "A\r\nXXXXXXX\r\n XXXXXXX\r\n" + repeated("        \r\n", 10), letter_a_line,
                 record(17, {0xFE, 0xFE})},
        PackCase{"RowOfSixMarks", "A\r\nXXXXXX\r\n" + repeated("        \r\n", 11),
                 letter_a_line + repeated(warning, 12), record(17, {0xFC})},
        PackCase{"LineFeedOnlyLineEnds",
                 "A\n   XX   \n  XXXX  \n XX  XX \nXX    XX\nXXXXXXXX\nXX    XX\n" +
                     repeated("        \n", 6) + "B\n" + repeated("XXXXXXX \n", 3) +
                     repeated("        \n", 9),
                 letter_a_line + repeated(warning, 11) + "0x58 : X : 40\n" + repeated(warning, 9),
                 bytes({0x11, 0x30, 0xF0, 0x33, 0x37, 0xEC, 0xC0, 0, 0, 0, 0, 0, 0xFC,
                        0x28, 0xCF, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})}));

// Columns beyond the end of the text read as clear, so XXX gives 11100000, or 0xE0. The warning
// comes per line feed and not per row: the five after the header all fall in the first row's
// columns and give five warnings.
INSTANTIATE_TEST_SUITE_P(
    EndOfFile, Fontpack,
    testing::Values(PackCase{"MarksPastTheEndAreClear", "A\r\nXXXXXXXX\r\nXXX",
                             letter_a_line, record(17, {0xFF, 0xE0})},
                    PackCase{"LineFeedJustBeforeTheEnd", "A\r\n\n\n\n\n\n",
                             letter_a_line + repeated(warning, 5), record(17)}));

// The two open failures end without a line feed and the other messages with one. echo_error has a
// column of its own in the table, since standard output is what has failed in those rows.
const std::string open_failure_text = "Error opening font.txt.\nmake sure it is present!";
const std::string open_failure_data = "Error opening font.dat.\nmake sure it is present!";
const std::string read_error = "Error reading font.txt.\n";
const std::string write_error = "Error writing font.dat.\n";
const std::string echo_error = "Error writing standard output.\n";

const Conversion& packing()
{
    // Built once, at the first call. The input text is made from the data by fontunpack's
    // conversion, so a good run must turn it back into that data. The first 26 bytes are two
    // records of 13, the small font.
    static const Conversion conversion = [] {
        const std::string data = every_code_and_row(11000);
        return Conversion{FONTPACK, "font.txt", "font.dat", fontunpack_in_process(data), data,
                          fontunpack_in_process(data.substr(0, 26)), data.substr(0, 26)};
    }();
    return conversion;
}

// Every fault of fontpack. The font fills many buffers, so that the failures fall among the
// reads, the writes of font.dat and of the echo; "small" has two glyphs, which take one read
// and one write at the end.
const std::vector<FaultCase> fontpack_faults = {
    {"MissingText", Setup::missing_input, "", open_failure_text, "", Left::as_it_was},
    {"TextIsAFolder", Setup::input_folder, "", open_failure_text, "", Left::as_it_was},
    {"DataIsAFolder", Setup::output_folder, "", open_failure_data, "", Left::as_it_was},
    {"DataIsAHardLinkToTheText", Setup::output_hard_link, "", open_failure_data, "",
     Left::as_it_was},
    {"DataIsASymbolicLinkToTheText", Setup::output_symlink, "", open_failure_data, "",
     Left::as_it_was},
    {"TextWithoutALength", Setup::input_pipe, "", read_error, "", Left::as_it_was},
    {"FullDisk", Setup::output_full_disk, "", write_error, "", Left::as_it_was},
    {"FullDiskAtTheEnd", Setup::output_full_disk, "", write_error, "", Left::as_it_was, true},
    {"EchoToAFullDisk", Setup::stdout_full_disk, "", "", echo_error, Left::whole},
    {"DataAndEchoToAFullDisk", Setup::both_full_disk, "", "", echo_error, Left::as_it_was},
    {"ClosedStandardInputAndOutput", Setup::closed_standard_input_and_output, "", "",
     echo_error, Left::whole},

    {"EachOpenOfTheText", Setup::none, "fopen font.txt each EIO whole once", open_failure_text,
     "", Left::as_it_was},
    {"EachSeekOfTheText", Setup::none, "fseeko font.txt each EIO whole once", read_error, "",
     Left::as_it_was},
    {"EachTellOfTheText", Setup::none, "ftello font.txt each EIO whole once", read_error, "",
     Left::as_it_was},
    {"EachOpenOfTheData", Setup::none, "fopen font.dat each ENOSPC whole once",
     open_failure_data, "", Left::as_it_was},
    {"EachRead", Setup::none, "fread font.txt each EIO whole once", read_error, "",
     Left::as_logged},
    {"EachReadEndingEarly", Setup::none, "fread font.txt each eof whole once", read_error, "",
     Left::as_logged},
    {"HalfARead", Setup::none, "fread font.txt 2 EIO half once", read_error, "",
     Left::as_logged},
    {"HalfAReadEndingEarly", Setup::none, "fread font.txt 3 eof half once", read_error, "",
     Left::as_logged},
    {"HalfTheOnlyRead", Setup::none, "fread font.txt 1 eof half once", read_error, "",
     Left::as_logged, true},
    {"ReadsFailingFromThenOn", Setup::none, "fread font.txt 5 EIO whole always", read_error,
     "", Left::as_logged},
    {"CloseOfTheText", Setup::none, "fclose font.txt each EIO whole once", read_error, "",
     Left::whole},
    {"EachWriteOfTheData", Setup::none, "fwrite font.dat each ENOSPC whole once", write_error,
     "", Left::as_logged},
    {"HalfAWriteOfTheData", Setup::none, "fwrite font.dat 1 ENOSPC half once", write_error,
     "", Left::as_logged},
    {"HalfTheOnlyWriteOfTheData", Setup::none, "fwrite font.dat 1 EIO half once",
     write_error, "", Left::as_logged, true},
    {"WritesOfTheDataFailingFromThenOn", Setup::none, "fwrite font.dat 1 EIO whole always",
     write_error, "", Left::as_logged},
    {"FlushOfTheData", Setup::none, "fflush font.dat each EIO whole once", write_error, "",
     Left::as_logged},
    {"CloseOfTheData", Setup::none, "fclose font.dat each ENOSPC whole once", write_error, "",
     Left::as_logged},
    {"EachWriteOfTheEcho", Setup::none, "fwrite stdout each EIO whole once", "", echo_error,
     Left::whole},
    {"HalfAWriteOfTheEcho", Setup::none, "fwrite stdout 3 ENOSPC half once", "", echo_error,
     Left::whole},
    {"EchoFailingFromThenOn", Setup::none, "fwrite stdout 2 ENOSPC whole always", "",
     echo_error, Left::whole},
    {"FlushOfTheEcho", Setup::none, "fflush stdout each EIO whole once", "", echo_error,
     Left::whole},
    {"CloseOfTheEcho", Setup::none, "fclose stdout each EIO whole once", "", echo_error,
     Left::whole},
};

class FontpackFaults : public testing::TestWithParam<FaultCase> {};

TEST_P(FontpackFaults, EndWithTheMessageAndStatusMinusOne)
{
    const FaultCase& row = GetParam();
    // An empty fault means that the row's setup alone causes the failure, so it needs no fault
    // injection.
    if (!can_set_up(row.setup) || (!row.fault.empty() && !can_inject_faults()))
        GTEST_SKIP() << "this fault cannot be made here";
    const Conversion& conversion = packing();
    const std::string echo =
        console_text(echo_of(row.small ? conversion.small_input : conversion.input));
    const std::vector<std::string> faults = faults_of(conversion, row);
    // Without this check a row that matches no call would pass with its loop never entered.
    ASSERT_FALSE(faults.empty()) << "a clean run makes no such call";
    for (const std::string& fault : faults) {
        SCOPED_TRACE(fault);
        const FaultRun run = run_fault(conversion, row, fault);
        check_fault_run(conversion, row, run);
        // Before the message, the lines of the glyphs converted until then; a failed write of
        // the echo may cut its last line.
        const std::string& out = run.result.out;
        // What precedes the message is echo. For one glyph line of 14 bytes and a read error of
        // 24, 38 - 24 = 14; taking the smaller size first keeps the unsigned subtraction from
        // wrapping when the output is shorter than the message.
        const std::size_t echoed = out.size() - std::min(out.size(), console_text(row.out_end).size());
        // A message must start on a fresh line, so the echo before it has to be empty or end with
        // a line feed.
        EXPECT_TRUE(echo.compare(0, echoed, out, 0, echoed) == 0 &&
                    (echoed == 0 || row.out_end.empty() || out[echoed - 1] == '\n'))
            << "the echo is not the start of the clean run's echo";
        // A read error leaves the lines and records of the same glyphs.
        if (row.out_end == read_error && row.left == Left::as_logged) {
            // Two records, 26 bytes, stand for the first 246 bytes of text. The comparison covers
            // lengths too, so one line more or fewer than the records fails. The whole font serves
            // the small row as well, whose two glyphs are its first two.
            const std::size_t glyphs = run.output.size() / 13;
            EXPECT_TRUE(out.compare(0, echoed, console_text(echo_of(conversion.input.substr(
                                                   0, glyphs * 123)))) == 0)
                << "the lines are not those of the " << glyphs << " glyphs in font.dat";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, FontpackFaults, testing::ValuesIn(fontpack_faults),
                         [](const testing::TestParamInfo<FaultCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(FontpackFaults, EveryCallOfACleanRunIsMadeToFail)
{
    if (!can_inject_faults())
        GTEST_SKIP() << "faults are injected on Linux only";
    // A call that fontpack newly makes and no row covers is listed here, so the table has to grow
    // with the program.
    EXPECT_EQ(calls_no_row_fails(packing(), fontpack_faults), std::vector<std::string>{});
}

TEST(FontpackStandardDescriptors, ClosedInputAndErrorAreHeld)
{
    if (!can_set_up(Setup::closed_standard_input_and_output))
        GTEST_SKIP() << "a program cannot be started with closed descriptors here";
    Scratch scratch;
    scratch.write("font.txt", packing().input);
    // The shell closes descriptors 0 and 2 and leaves standard output open for the echo. A newly
    // opened file takes the lowest free number, so font.txt or font.dat could land on a standard
    // one if the program did not hold them.
    const RunResult run = scratch.run(FONTPACK, {"", "<&- 2>&-"});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.out == echo_of(packing().input));
    EXPECT_TRUE(scratch.read("font.dat") == packing().output);
}

} // namespace

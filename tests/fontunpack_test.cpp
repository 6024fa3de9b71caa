// fontunpack end to end: each row writes "font.dat" into a fresh folder, runs the program
// and compares its standard output, "font.txt" and exit status byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/faults.h"
#include "tests/support/fixtures.h"
#include "tests/support/in_process.h"
#include "tests/support/scratch.h"

namespace {

// There is no field for standard output, because a good run prints nothing.
struct UnpackCase {
    const char* name;
    std::string data;
    std::string text;
};

// GoogleTest prints a failing row through this operator, so the message carries the row's name and
// not a dump of its strings.
std::ostream& operator<<(std::ostream& os, const UnpackCase& c) { return os << c.name; }

class Fontunpack : public testing::TestWithParam<UnpackCase> {};

TEST_P(Fontunpack, ConvertsDataToText)
{
    const UnpackCase& c = GetParam();
    Scratch scratch;
    scratch.write("font.dat", c.data);
    // The earlier text is 53 + 200 = 253 bytes, longer than one block of 123 or two, so any of it
    // left behind a shorter new text fails the comparison; the Empty row expects the file to end
    // with no bytes at all.
    scratch.write("font.txt", "an earlier text that is longer than one glyph block. " +
                                  std::string(200, '#'));
    const RunResult run = scratch.run(FONTUNPACK);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(scratch.read("font.txt"), c.text);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(scratch.read("font.dat"), c.data);
}

// The character is the code plus 48, kept to one byte: 17 gives 65, 'A'; 208 gives 256, which
// wraps to 0; 218 wraps to 10, a line feed; 255 wraps to 47, '/'. Records come out in file order,
// with neither sorting nor removal of the repeated 2.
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

// The highest bit is the leftmost column: 0x80 is an X followed by seven spaces and 0x01 the
// reverse. EveryRowPosition puts a different byte in each of the twelve rows, so two rows swapped
// or a byte mirrored would show.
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

// Unlike fontpack's, these open failures are a single line that ends with a line feed.
const std::string open_failure_data = "Error opening font.dat.\n";
const std::string open_failure_text = "Error opening font.txt.\n";
const std::string read_error = "Error reading font.dat.\n";
const std::string write_error = "Error writing font.txt.\n";
const std::string message_error = "Error writing standard output.\n";

const Conversion& unpacking()
{
    // Built once, at the first call. The expected text comes from fontunpack_in_process, so the
    // fault rows check what a failure does to the file, while the tables above hold the layout
    // itself in written-out blocks. The first 26 bytes are two records of 13 and give 246 bytes of
    // text.
    static const Conversion conversion = [] {
        const std::string data = every_code_and_row(11000);
        return Conversion{FONTUNPACK, "font.dat", "font.txt", data, fontunpack_in_process(data),
                          data.substr(0, 26), fontunpack_in_process(data.substr(0, 26))};
    }();
    return conversion;
}

// Every fault of fontunpack. The font fills many buffers, so that the failures fall among the
// reads and the writes of font.txt; "small" has two records, which take one read and one
// write at the end. A run that goes well prints nothing, so standard output fails only with
// its flush and close, or with a message that cannot be printed.
const std::vector<FaultCase> fontunpack_faults = {
    {"MissingData", Setup::missing_input, "", open_failure_data, "", Left::as_it_was},
    {"DataIsAFolder", Setup::input_folder, "", open_failure_data, "", Left::as_it_was},
    {"TextIsAFolder", Setup::output_folder, "", open_failure_text, "", Left::as_it_was},
    {"TextIsAHardLinkToTheData", Setup::output_hard_link, "", open_failure_text, "",
     Left::as_it_was},
    {"TextIsASymbolicLinkToTheData", Setup::output_symlink, "", open_failure_text, "",
     Left::as_it_was},
    {"DataWithoutALength", Setup::input_pipe, "", read_error, "", Left::as_it_was},
    {"FullDisk", Setup::output_full_disk, "", write_error, "", Left::as_it_was},
    {"FullDiskAtTheEnd", Setup::output_full_disk, "", write_error, "", Left::as_it_was, true},
    {"MessageToAFullDisk", Setup::both_full_disk, "", "", message_error, Left::as_it_was},

    {"EachOpenOfTheData", Setup::none, "fopen font.dat each EIO whole once", open_failure_data,
     "", Left::as_it_was},
    {"EachSeekOfTheData", Setup::none, "fseeko font.dat each EIO whole once", read_error, "",
     Left::as_it_was},
    {"EachTellOfTheData", Setup::none, "ftello font.dat each EIO whole once", read_error, "",
     Left::as_it_was},
    {"EachOpenOfTheText", Setup::none, "fopen font.txt each ENOSPC whole once",
     open_failure_text, "", Left::as_it_was},
    {"EachRead", Setup::none, "fread font.dat each EIO whole once", read_error, "",
     Left::as_logged},
    {"EachReadEndingEarly", Setup::none, "fread font.dat each eof whole once", read_error, "",
     Left::as_logged},
    {"HalfARead", Setup::none, "fread font.dat 2 EIO half once", read_error, "",
     Left::as_logged},
    {"HalfAReadEndingEarly", Setup::none, "fread font.dat 2 eof half once", read_error, "",
     Left::as_logged},
    {"HalfTheOnlyRead", Setup::none, "fread font.dat 1 eof half once", read_error, "",
     Left::as_logged, true},
    {"ReadsFailingFromThenOn", Setup::none, "fread font.dat 1 EIO whole always", read_error,
     "", Left::as_logged},
    {"CloseOfTheData", Setup::none, "fclose font.dat each EIO whole once", read_error, "",
     Left::as_logged},
    {"EachWriteOfTheText", Setup::none, "fwrite font.txt each ENOSPC whole once", write_error,
     "", Left::as_logged},
    {"HalfAWriteOfTheText", Setup::none, "fwrite font.txt 4 ENOSPC half once", write_error,
     "", Left::as_logged},
    {"HalfTheOnlyWriteOfTheText", Setup::none, "fwrite font.txt 1 EIO half once",
     write_error, "", Left::as_logged, true},
    {"WritesOfTheTextFailingFromThenOn", Setup::none, "fwrite font.txt 2 EIO whole always",
     write_error, "", Left::as_logged},
    {"FlushOfTheText", Setup::none, "fflush font.txt each EIO whole once", write_error, "",
     Left::as_logged},
    {"CloseOfTheText", Setup::none, "fclose font.txt each ENOSPC whole once", write_error, "",
     Left::as_logged},
    {"FlushOfStandardOutput", Setup::none, "fflush stdout each EIO whole once", "",
     message_error, Left::whole},
    {"CloseOfStandardOutput", Setup::none, "fclose stdout each EIO whole once", "",
     message_error, Left::whole},
};

class FontunpackFaults : public testing::TestWithParam<FaultCase> {};

TEST_P(FontunpackFaults, EndWithTheMessageAndStatusMinusOne)
{
    const FaultCase& row = GetParam();
    // Rows with no fault text rely on their setup alone and run even where faults cannot be
    // injected.
    if (!can_set_up(row.setup) || (!row.fault.empty() && !can_inject_faults()))
        GTEST_SKIP() << "this fault cannot be made here";
    const std::vector<std::string> faults = faults_of(unpacking(), row);
    // An empty list would leave the loop unentered and the row passing untested.
    ASSERT_FALSE(faults.empty()) << "a clean run makes no such call";
    for (const std::string& fault : faults) {
        // One row can run many faults in the same test, so the trace tells which of them a failure
        // belongs to.
        SCOPED_TRACE(fault);
        const FaultRun run = run_fault(unpacking(), row, fault);
        check_fault_run(unpacking(), row, run);
        // Standard output holds the message alone, so it is compared whole; fontpack's test has to
        // separate the echo first.
        EXPECT_EQ(run.result.out, console_text(row.out_end));
        // A read error leaves the blocks of the whole records read until then.
        if (row.out_end == read_error && row.left == Left::as_logged) {
            // No block may be left half written: after two records 246 % 123 is 0, and an empty
            // file passes too, as when the first read fails.
            EXPECT_EQ(run.output.size() % 123, 0u);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, FontunpackFaults, testing::ValuesIn(fontunpack_faults),
                         [](const testing::TestParamInfo<FaultCase>& info) {
                             // GoogleTest needs names that are unique and made of letters, digits
                             // or underscores, which binds the names in the table.
                             return std::string(info.param.name);
                         });

TEST(FontunpackFaults, EveryCallOfACleanRunIsMadeToFail)
{
    if (!can_inject_faults())
        GTEST_SKIP() << "faults are injected on Linux only";
    // The list names the calls of a clean run that no row makes fail, so a new call in fontunpack
    // needs a row before this passes.
    EXPECT_EQ(calls_no_row_fails(unpacking(), fontunpack_faults), std::vector<std::string>{});
}

// With nothing to print, a closed standard output loses nothing.
TEST(FontunpackStandardDescriptors, ClosedOnesAreHeld)
{
    if (!can_set_up(Setup::closed_standard_input_and_output))
        GTEST_SKIP() << "a program cannot be started with closed descriptors here";
    Scratch scratch;
    scratch.write("font.dat", unpacking().input);
    // All three standard descriptors are closed, so a file opened next would get number 0, the
    // lowest free one, and output meant for a standard stream could end up in a font file if the
    // program did not hold them.
    const RunResult run = scratch.run(FONTUNPACK, {"", "<&- >&- 2>&-"});
    EXPECT_EQ(run.status, 0);
    // Comparing inside EXPECT_TRUE keeps two long texts out of the failure message, where
    // EXPECT_EQ would print them.
    EXPECT_TRUE(scratch.read("font.txt") == unpacking().output);
}

} // namespace

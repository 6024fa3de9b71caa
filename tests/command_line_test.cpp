// The command line that fontcheck, fontconv and fontedit share, end to end: options anywhere
// before "--", -h as --help, unknown options refused, numbers read one way, one set of exit
// statuses (0 done, 1 a file that fails, 2 a wrong command line); and fontcheck on the files
// that fontconv reads and writes, which are no font texts.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/scratch.h"

namespace fs = std::filesystem;

namespace {

const std::string sample = read_whole(SAMPLE_FONT);

// The program of that name as built here; empty when it is not built.
std::string built(const std::string& program)
{
    if (program == "fontcheck")
        return FONTCHECK;
#ifdef FONTCONV
    if (program == "fontconv")
        return FONTCONV;
#endif
#ifdef FONTEDIT
    if (program == "fontedit")
        return FONTEDIT;
#endif
    return "";
}

// The words as one command for Scratch::run, which quotes the whole.
std::string command_of(const std::vector<std::string>& words)
{
    std::string command;
    for (const std::string& word : words)
        command += (command.empty() ? "" : "\" \"") + word;
    return command;
}

struct CommandCase {
    const char* name;
    const char* program; // fontcheck, fontconv or fontedit
    std::vector<std::string> arguments;
    int status;
    std::string err; // "help": the usage on standard output instead
};

std::ostream& operator<<(std::ostream& os, const CommandCase& c) { return os << c.name; }

class CommandLine : public testing::TestWithParam<CommandCase> {};

TEST_P(CommandLine, FollowsTheOneConvention)
{
    const CommandCase& c = GetParam();
    const std::string program = built(c.program);
    if (program.empty())
        GTEST_SKIP() << c.program << " is not built";
    Scratch scratch;
    scratch.write("font.txt", sample);
    scratch.write("lf.txt", line_feeds_only(sample));
    std::vector<std::string> words{program};
    words.insert(words.end(), c.arguments.begin(), c.arguments.end());
    const RunResult run = run_words(scratch, words);
    EXPECT_EQ(run.status, c.status) << run.err;
    if (c.err == "help") {
        EXPECT_EQ(run.out.rfind(console_text("Usage: " + std::string(c.program) + " "), 0), 0u)
            << run.out;
        EXPECT_EQ(run.err, "");
    } else {
        EXPECT_EQ(run.err, c.err);
    }
}

const std::string try_fontcheck = "Try 'fontcheck --help' for more information.\n";
const std::string try_fontconv = "Try 'fontconv --help' for more information.\n";
const std::string try_fontedit = "Try 'fontedit --help' for more information.\n";

INSTANTIATE_TEST_SUITE_P(
    ThreeTools, CommandLine,
    testing::Values(
        CommandCase{"FontcheckOptionAfterAFile", "fontcheck", {"lf.txt", "-q"}, 1, ""},
        CommandCase{"FontconvOptionAfterTheFiles", "fontconv",
                    {"font.txt", "out.png", "--scale", "2"}, 0, ""},
        CommandCase{"FontcheckShortHelp", "fontcheck", {"-h"}, 0, "help"},
        CommandCase{"FontconvShortHelp", "fontconv", {"-h"}, 0, "help"},
        CommandCase{"FontcheckHelpAfterAFile", "fontcheck", {"font.txt", "--help"}, 0, "help"},
        CommandCase{"FontcheckUnknownOption", "fontcheck", {"font.txt", "--colour"}, 2,
                    "fontcheck: unknown option '--colour'\n" + try_fontcheck},
        CommandCase{"FontconvUnknownOption", "fontconv", {"font.txt", "out.dat", "--colour"}, 2,
                    "fontconv: unknown option '--colour'\n" + try_fontconv},
        CommandCase{"FontcheckUnknownLetter", "fontcheck", {"-x"}, 2,
                    "fontcheck: unknown option '-x'\n" + try_fontcheck},
        CommandCase{"FontcheckValueNotTaken", "fontcheck", {"--fix=yes"}, 2,
                    "fontcheck: option '--fix' takes no value\n" + try_fontcheck},
        CommandCase{"FontconvValueNotTaken", "fontconv", {"--help=yes"}, 2,
                    "fontconv: option '--help' takes no value\n" + try_fontconv},
        CommandCase{"FontcheckOptionsEndAtDashDash", "fontcheck", {"--", "-q"}, 1,
                    "fontcheck: -q: cannot open: No such file or directory\n"},
        CommandCase{"FontconvOptionsEndAtDashDash", "fontconv", {"--", "-q.dat", "out.txt"}, 1,
                    "fontconv: -q.dat: No such file or directory\n"},
        CommandCase{"FontcheckMissingFile", "fontcheck", {"missing.txt"}, 1,
                    "fontcheck: missing.txt: cannot open: No such file or directory\n"},
        CommandCase{"FontconvMissingFile", "fontconv", {"missing.txt", "out.dat"}, 1,
                    "fontconv: missing.txt: No such file or directory\n"},
        CommandCase{"FonteditMissingFile", "fontedit", {"--no-browser", "missing.txt"}, 1,
                    "fontedit: missing.txt: cannot read: No such file or directory\n"},
        CommandCase{"FonteditUnknownOption", "fontedit", {"--colour"}, 2,
                    "fontedit: unknown option '--colour'\n" + try_fontedit}),
    [](const testing::TestParamInfo<CommandCase>& info) { return std::string(info.param.name); });

// A number is digits alone, with no sign, space or leading zero, from the first byte to the
// last: each program refuses any other spelling as a wrong command line, before it reads a
// file.
struct NumberCase {
    const char* name;
    const char* program;
    std::string option; // --NAME=, the value appended
    std::string value;
    std::string range; // what the message says it wants
};

std::ostream& operator<<(std::ostream& os, const NumberCase& c) { return os << c.name; }

class Numbers : public testing::TestWithParam<NumberCase> {};

TEST_P(Numbers, AreDigitsAloneInRange)
{
    const NumberCase& c = GetParam();
    const std::string program = built(c.program);
    if (program.empty())
        GTEST_SKIP() << c.program << " is not built";
    Scratch scratch;
    scratch.write("font.txt", sample);
    std::vector<std::string> words{program, c.option + c.value};
    if (std::string(c.program) == "fontconv")
        words.insert(words.end(), {"font.txt", "out.png"});
    else
        words.push_back("--no-browser");
    const RunResult run = run_words(scratch, words);
    EXPECT_EQ(run.status, 2);
    const bool port = std::string(c.program) == "fontedit";
    const std::string what =
        port ? "--port takes a port number from 1 to 65535"
             : c.option.substr(0, c.option.size() - 1) + " wants a whole number from " +
                   c.range + ", not '" + c.value + "'";
    EXPECT_EQ(run.err, std::string(c.program) + ": " + what + "\nTry '" + c.program +
                           " --help' for more information.\n");
    EXPECT_FALSE(scratch.exists("out.png"));
}

INSTANTIATE_TEST_SUITE_P(
    ThreeTools, Numbers,
    testing::Values(
        NumberCase{"ScalePlus", "fontconv", "--scale=", "+4", "1 to 32"},
        NumberCase{"ScaleLeadingSpace", "fontconv", "--scale=", " 4", "1 to 32"},
        NumberCase{"ScaleLeadingZero", "fontconv", "--scale=", "04", "1 to 32"},
        NumberCase{"SizePastEveryWord", "fontconv", "--size=", "18446744073709551628",
                   "1 to 128"},
        NumberCase{"SizeHex", "fontconv", "--size=", "0x10", "1 to 128"},
        NumberCase{"PortLeadingZero", "fontedit", "--port=", "080", ""},
        NumberCase{"PortZero", "fontedit", "--port=", "0", ""}),
    testing::PrintToStringParamName());

// --help and --version (and fontconv's --charset=list) answer on standard output; one that
// cannot be written there is a file that cannot be written, status 1, and each says so.
struct AnswerCase {
    const char* name;
    const char* program;
    const char* option;
};

std::ostream& operator<<(std::ostream& os, const AnswerCase& c) { return os << c.name; }

class UnwrittenAnswers : public testing::TestWithParam<AnswerCase> {};

TEST_P(UnwrittenAnswers, AreStatusOneWithTheReason)
{
    const AnswerCase& c = GetParam();
    const std::string program = built(c.program);
    if (program.empty())
        GTEST_SKIP() << c.program << " is not built";
    if (full_disk_device() == nullptr)
        GTEST_SKIP() << "no device that is always full here";
    Scratch scratch;
    const RunResult run = scratch.run(command_of({program, c.option}),
                                      {"", std::string(">") + full_disk_device()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, std::string(c.program) +
                           ": standard output: No space left on device\n");
}

INSTANTIATE_TEST_SUITE_P(
    ThreeTools, UnwrittenAnswers,
    testing::Values(AnswerCase{"FontcheckHelp", "fontcheck", "--help"},
                    AnswerCase{"FontcheckVersion", "fontcheck", "--version"},
                    AnswerCase{"FontconvHelp", "fontconv", "-h"},
                    AnswerCase{"FontconvCharsets", "fontconv", "--charset=list"},
                    AnswerCase{"FonteditHelp", "fontedit", "--help"},
                    AnswerCase{"FonteditVersion", "fontedit", "--version"}),
    testing::PrintToStringParamName());

// The charts, headers and fonts that fontconv makes of the sample font, and a font that the
// system installs: fontcheck says in one line what each is.
TEST(FontcheckOnOtherForms, SaysWhatEachIsInOneLine)
{
#ifndef FONTCONV
    GTEST_SKIP() << "fontconv is not built";
#else
    Scratch scratch;
    scratch.write("font.txt", sample);
    std::vector<std::string> names;
    for (const char* made : {"chart.png", "font.h", "font.bdf", "font.psf", "font.psf.gz"}) {
        const RunResult run = run_words(scratch, {FONTCONV, "font.txt", made});
        ASSERT_EQ(run.status, 0) << made << ": " << run.err;
        names.push_back(made);
    }
    const fs::path installed = "/usr/share/fonts/X11/misc/clR8x12.pcf.gz";
    if (fs::exists(installed)) {
        fs::copy_file(installed, scratch.path("clR8x12.pcf.gz"));
        names.push_back("clR8x12.pcf.gz");
    }
    for (const std::string& name : names) {
        const RunResult run = run_words(scratch, {FONTCHECK, name});
        EXPECT_EQ(run.status, 1) << name;
        EXPECT_EQ(run.err.rfind(name + ":1:1: error: this ", 0), 0u) << run.err;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    }
#endif
}

} // namespace

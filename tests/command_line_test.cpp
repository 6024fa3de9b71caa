// The command line that fontcheck and fontconv share, end to end: options anywhere before
// "--", -h as --help, unknown options refused, one set of exit statuses (0 done, 1 a file
// that fails, 2 a wrong command line); and fontcheck on the files that fontconv reads and
// writes, which are no font texts.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "scratch.h"

namespace fs = std::filesystem;

namespace {

const std::string sample = read_whole(SAMPLE_FONT);

std::string line_feeds_only(const std::string& text)
{
    std::string lf;
    for (char c : text)
        if (c != '\r')
            lf += c;
    return lf;
}

struct CommandCase {
    const char* name;
    const char* program; // fontcheck or fontconv
    std::vector<std::string> arguments;
    int status;
    std::string err; // "help": the usage on standard output instead
};

std::ostream& operator<<(std::ostream& os, const CommandCase& c) { return os << c.name; }

class CommandLine : public testing::TestWithParam<CommandCase> {};

TEST_P(CommandLine, FollowsTheOneConvention)
{
    const CommandCase& c = GetParam();
    const bool checking = std::string(c.program) == "fontcheck";
#ifndef FONTCONV
    if (!checking)
        GTEST_SKIP() << "fontconv is not built";
    const std::string program = FONTCHECK;
#else
    const std::string program = checking ? FONTCHECK : FONTCONV;
#endif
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

INSTANTIATE_TEST_SUITE_P(
    BothTools, CommandLine,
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
                    "fontconv: missing.txt: No such file or directory\n"}),
    [](const testing::TestParamInfo<CommandCase>& info) { return std::string(info.param.name); });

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

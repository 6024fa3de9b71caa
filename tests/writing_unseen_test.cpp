// fontcheck --fix and fontconv writing a private file, end to end: another user, reading the
// folder all the while, reads nothing of its new content, whether the temporary file is made
// without a name or, on a file system that has no such files, with one; and kill -9 at any
// call of a run leaves the old file or the new one, and nothing beside it.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "other_user.h"
#include "scratch.h"

namespace fs = std::filesystem;

namespace {

const std::string sample = read_whole(SAMPLE_FONT);

std::string line_feeds_only(const std::string& text)
{
    std::string lf;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            lf += text[i];
    return lf;
}

// The file before a run; either writer makes it the sample font.
const std::string drawn_with_lf = line_feeds_only(sample);

enum class Writer { fontcheck, fontconv };

std::ostream& operator<<(std::ostream& os, Writer writer)
{
    return os << (writer == Writer::fontcheck ? "fontcheck" : "fontconv");
}

std::string writer_name(Writer writer)
{
    return writer == Writer::fontcheck ? "Fontcheck" : "Fontconv";
}

// The words that make font.txt the sample font; fontconv's source is written outside the
// folder, where the other user does not look.
[[maybe_unused]] std::vector<std::string> command(const Scratch& scratch, Writer writer)
{
    if (writer == Writer::fontcheck)
        return {FONTCHECK, "--fix", "font.txt"};
#ifdef FONTCONV
    std::ofstream(scratch.outside("source.txt"), std::ios::binary) << sample;
    return {FONTCONV, "--to=txt", scratch.outside("source.txt").string(), "font.txt"};
#else
    (void)scratch;
    return {};
#endif
}

[[maybe_unused]] bool built(Writer writer)
{
#ifdef FONTCONV
    (void)writer;
    return true;
#else
    return writer == Writer::fontcheck;
#endif
}

[[maybe_unused]] std::vector<std::string> listing(const Scratch& scratch)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(scratch.path("")))
        names.push_back(entry.path().filename().string());
    return names;
}

// A library loaded into the programs, which under AddressSanitizer comes before its runtime.
[[maybe_unused]] std::string preloading(const std::string& library)
{
    return "LD_PRELOAD='" + library +
           "' ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0\"";
}

#ifdef O_TMPFILE
bool unnamed_files_work(const fs::path& folder)
{
    const int fd = open(folder.c_str(), O_TMPFILE | O_RDWR, 0600);
    if (fd < 0)
        return false;
    close(fd);
    return true;
}
#endif

class WritingUnseen : public testing::TestWithParam<std::tuple<Writer, bool>> {};

// A font of root's that only root may read, in a folder that everyone may list: nobody, who
// opens every name that appears there and some that may, opens nothing in 300 runs.
TEST_P(WritingUnseen, AnotherUserReadsNothingOfAPrivateFont)
{
#ifndef UNNAMED_FILES_REFUSED
    GTEST_SKIP() << "another user and a file system without unnamed files are had on Linux";
#else
    const auto [writer, named] = GetParam();
    if (!built(writer))
        GTEST_SKIP() << "fontconv is not built";
    if (const std::string why = OtherUser::unavailable(); !why.empty())
        GTEST_SKIP() << why;
    Scratch scratch;
    fs::permissions(scratch.path(""), fs::perms::owner_all | fs::perms::group_read |
                                          fs::perms::group_exec | fs::perms::others_read |
                                          fs::perms::others_exec);
    scratch.write("font.txt", drawn_with_lf);
    fs::permissions(scratch.path("font.txt"), fs::perms::owner_read | fs::perms::owner_write);
    std::ofstream(scratch.outside("old.txt"), std::ios::binary) << drawn_with_lf;
    std::string run_once = "cat '" + scratch.outside("old.txt").string() + "' > font.txt &&";
    for (const std::string& word : command(scratch, writer))
        run_once += " '" + word + "'";
    std::ofstream(scratch.outside("runs.sh"))
        << (named ? "export " + preloading(UNNAMED_FILES_REFUSED) + "\n" : "")
        << "for run in $(seq 300); do " << run_once << " >/dev/null || exit 1; done\n";

    OtherUser nobody(scratch.path(""), scratch.outside("read.txt"));
    const RunResult run = run_words(scratch, {"sh", scratch.outside("runs.sh").string()});
    EXPECT_EQ(nobody.stop(), "");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(scratch.read("font.txt") == sample) << "font.txt is not the sample font";
    EXPECT_EQ(fs::status(scratch.path("font.txt")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(listing(scratch), std::vector<std::string>{"font.txt"});
#endif
}

INSTANTIATE_TEST_SUITE_P(
    BothWriters, WritingUnseen,
    testing::Combine(testing::Values(Writer::fontcheck, Writer::fontconv), testing::Bool()),
    [](const testing::TestParamInfo<std::tuple<Writer, bool>>& info) {
        return writer_name(std::get<0>(info.param)) +
               (std::get<1>(info.param) ? "NamedTemporary" : "UnnamedTemporary");
    });

class WritingKilled : public testing::TestWithParam<Writer> {};

// kill -9 at each call that a clean run makes of the C library's stdio, in turn.
TEST_P(WritingKilled, AtAnyCallLeavesTheOldFileOrTheNewAndNothingElse)
{
#if !defined(STDIO_FAULTS) || !defined(O_TMPFILE)
    GTEST_SKIP() << "the fault library and unnamed files are Linux's";
#else
    if (!built(GetParam()))
        GTEST_SKIP() << "fontconv is not built";
    Scratch scratch;
    if (!unnamed_files_work(scratch.path("")))
        GTEST_SKIP() << "this file system has no unnamed files (O_TMPFILE), without which a "
                        "temporary file killed before its rename stays";
    std::string line;
    for (const std::string& word : command(scratch, GetParam()))
        line += (line.empty() ? "" : "\" \"") + word;
    const std::string log = scratch.outside("calls.log").string();
    RunOptions logged;
    logged.environment = "FONTPACK_FAULT_LOG='" + log + "' " + preloading(STDIO_FAULTS);
    scratch.write("font.txt", drawn_with_lf);
    ASSERT_EQ(scratch.run(line, logged).status, 0);
    ASSERT_TRUE(scratch.read("font.txt") == sample);

    std::vector<std::pair<std::string, std::string>> calls; // the function and the stream
    std::istringstream lines(read_whole(log));
    for (std::string function, stream, rest; lines >> function >> stream && std::getline(lines, rest);)
        calls.emplace_back(function, stream);
    ASSERT_FALSE(calls.empty());
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const auto& [function, stream] = calls[i];
        long nth = 0;
        for (std::size_t j = 0; j <= i; ++j)
            nth += calls[j] == calls[i];
        const std::string fault = function + " " + stream + " " + std::to_string(nth);
        SCOPED_TRACE(fault);
        scratch.write("font.txt", drawn_with_lf);
        RunOptions killed;
        killed.environment =
            "FONTPACK_FAULT='" + fault + " SIGKILL whole once' " + preloading(STDIO_FAULTS);
        const RunResult run = scratch.run(line, killed);
        EXPECT_TRUE(run.status == 128 + SIGKILL || run.status == 1000 + SIGKILL) << run.status;
        const std::string left = scratch.read("font.txt");
        EXPECT_TRUE(left == drawn_with_lf || left == sample) << "font.txt is cut";
        EXPECT_EQ(listing(scratch), std::vector<std::string>{"font.txt"});
        // What one call left is not laid at the next one's door.
        for (const std::string& name : listing(scratch))
            if (name != "font.txt")
                fs::remove(scratch.path(name));
    }
#endif
}

INSTANTIATE_TEST_SUITE_P(BothWriters, WritingKilled,
                         testing::Values(Writer::fontcheck, Writer::fontconv),
                         [](const testing::TestParamInfo<Writer>& info) {
                             return writer_name(info.param);
                         });

} // namespace

// fontcheck --fix and fontconv writing a private file, end to end: another user, reading the
// folder all the while, reads nothing of its new content, whether the temporary file is made
// without a name or, on a file system that has no such files, with one; and kill -9 at any
// call of a run leaves the old file or the new one, and nothing beside it. In a folder that
// all may write, another user's link does not lead the write to a file of this user's, and
// names taken in advance do not stop it.
#include <gtest/gtest.h>

#include <algorithm>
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

#include "tests/support/other_user.h"
#include "tests/support/scratch.h"
#include "tests/support/writers.h"

namespace fs = std::filesystem;

namespace {

const std::string sample = read_whole(SAMPLE_FONT);

// The file before a run; either writer makes it the sample font.
const std::string drawn_with_lf = line_feeds_only(sample);

// The words that make font.txt the sample font; fontconv's source is written outside the
// folder, where the other user does not look.
[[maybe_unused]] std::vector<std::string> command(const Scratch& scratch, Writer writer)
{
    if (writer == Writer::fontconv)
        std::ofstream(scratch.outside("source.txt"), std::ios::binary) << sample;
    return sample_writing_words(writer, "font.txt", scratch.outside("source.txt").string());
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

[[maybe_unused]] std::vector<std::string> as_nobody(std::vector<std::string> words)
{
    words.insert(words.begin(),
                 {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"});
    return words;
}

// The words that make name the sample font, for a user who may read the source.
[[maybe_unused]] std::vector<std::string> command_for(const Scratch& scratch, Writer writer,
                                                      const std::string& name)
{
    std::vector<std::string> words = command(scratch, writer);
    words.back() = name;
    return words;
}

// The names in folder, sorted.
[[maybe_unused]] std::vector<std::string> entries(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class WritingShared : public testing::TestWithParam<Writer> {};

INSTANTIATE_TEST_SUITE_P(BothWriters, WritingShared,
                         testing::Values(Writer::fontcheck, Writer::fontconv),
                         [](const testing::TestParamInfo<Writer>& info) {
                             return writer_name(info.param);
                         });

// shared/font.txt, in a folder that all may write with the sticky bit, links to the writer's
// own private font: followed when the link is the writer's or the folder owner's, and
// refused, the font untouched, when it is a third user's, who may not touch that font.
TEST_P(WritingShared, FollowsALinkInAStickyFolderOnlyOfTheUserOrTheFolderOwner)
{
#ifdef _WIN32
    GTEST_SKIP() << "links are left to Windows";
#else
    if (!built(GetParam()))
        GTEST_SKIP() << "fontconv is not built";
    if (const std::string why = OtherUser::unavailable(); !why.empty())
        GTEST_SKIP() << why;
    constexpr uid_t root = 0, nobody = 65534;
    struct Case {
        const char* name;
        uid_t writer, folder_owner, link_owner;
        bool followed;
    };
    for (const Case& c : {Case{"nobody's link, root writing", root, root, nobody, false},
                          Case{"root's link, root writing", root, nobody, root, true},
                          Case{"the folder owner's link, root writing", root, nobody, nobody, true},
                          Case{"the folder owner's link, nobody writing", nobody, root, root, true},
                          Case{"nobody's link, nobody writing", nobody, root, nobody, true}}) {
        SCOPED_TRACE(c.name);
        Scratch scratch;
        fs::permissions(scratch.path(""), fs::perms::owner_all | fs::perms::group_read |
                                              fs::perms::group_exec | fs::perms::others_read |
                                              fs::perms::others_exec);
        fs::create_directory(scratch.path("private"));
        scratch.write("private/font.txt", drawn_with_lf);
        fs::permissions(scratch.path("private/font.txt"),
                        fs::perms::owner_read | fs::perms::owner_write);
        ASSERT_EQ(chown(scratch.path("private").c_str(), c.writer, c.writer), 0);
        ASSERT_EQ(chown(scratch.path("private/font.txt").c_str(), c.writer, c.writer), 0);
        fs::create_directory(scratch.path("shared"));
        fs::permissions(scratch.path("shared"), fs::perms::all | fs::perms::sticky_bit);
        ASSERT_EQ(chown(scratch.path("shared").c_str(), c.folder_owner, c.folder_owner), 0);
        fs::create_symlink(scratch.path("private/font.txt"), scratch.path("shared/font.txt"));
        ASSERT_EQ(lchown(scratch.path("shared/font.txt").c_str(), c.link_owner, c.link_owner), 0);

        std::vector<std::string> words = command_for(scratch, GetParam(), "shared/font.txt");
        if (c.writer == nobody)
            words = as_nobody(words);
        const RunResult run = run_words(scratch, words);
        const std::string refusal = "it is a link of another user's in a folder that all may "
                                    "write (sticky): not followed, as it could lead the write "
                                    "to a file of this user's\n";
        if (c.followed) {
            EXPECT_EQ(run.status, 0) << run.err;
            EXPECT_TRUE(scratch.read("private/font.txt") == sample)
                << "private/font.txt is not the sample font";
        } else {
            EXPECT_EQ(run.err, GetParam() == Writer::fontcheck
                                   ? "fontcheck: shared/font.txt: not changed: " + refusal
                                   : "fontconv: shared/font.txt: " + refusal);
            EXPECT_EQ(run.status, 1);
            EXPECT_TRUE(scratch.read("private/font.txt") == drawn_with_lf)
                << "private/font.txt was changed";
        }
        EXPECT_TRUE(fs::is_symlink(scratch.path("shared/font.txt")));
        EXPECT_EQ(entries(scratch.path("private")), std::vector<std::string>{"font.txt"});
        EXPECT_EQ(entries(scratch.path("shared")), std::vector<std::string>{"font.txt"});
    }
#endif
}

// Another user fills a folder that all may write with the names that a run's temporary file
// could take, if they followed from its process number: the save goes on all the same, with
// or without unnamed files, and leaves their files as they were.
TEST_P(WritingShared, NamesTakenInAdvanceDoNotStopTheWrite)
{
#if !defined(UNNAMED_FILES_REFUSED)
    GTEST_SKIP() << "a file system without unnamed files is had on Linux";
#else
    if (!built(GetParam()))
        GTEST_SKIP() << "fontconv is not built";
    const bool other_user = OtherUser::unavailable().empty();
    for (const bool named : {false, true}) {
        SCOPED_TRACE(named ? "named temporary file" : "unnamed temporary file");
        Scratch scratch;
        fs::permissions(scratch.path(""), fs::perms::all | fs::perms::sticky_bit);
        scratch.write("font.txt", drawn_with_lf);
        // The shell's own number is the program's, which it becomes.
        std::string script = (named ? "export " + preloading(UNNAMED_FILES_REFUSED) + "\n" : "");
        script += std::string(other_user ? "setpriv --reuid=65534 --regid=65534 --clear-groups "
                                         : "") +
                  "sh -c 'for n in $(seq 0 99); do echo taken > \".font.txt.$0.$n.tmp\"; "
                  "done' $$\nexec";
        for (const std::string& word : command_for(scratch, GetParam(), "font.txt"))
            script += " '" + word + "'";
        std::ofstream(scratch.outside("flood.sh")) << script << "\n";
        const RunResult run = run_words(scratch, {"sh", scratch.outside("flood.sh").string()});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(scratch.read("font.txt") == sample) << "font.txt is not the sample font";
        std::vector<std::string> names = listing(scratch);
        names.erase(std::remove(names.begin(), names.end(), "font.txt"), names.end());
        EXPECT_EQ(names.size(), 100u);
        for (const std::string& name : names)
            EXPECT_EQ(scratch.read(name), "taken\n") << name;
    }
#endif
}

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

// fontcheck --fix and fontconv writing a file, end to end, each case run with both: the
// name may be a symbolic link (followed, and kept), a file with more hard links or another
// owner (kept), a device, a pipe or a descriptor (written into, never replaced), or near the
// longest a folder takes; an interrupt leaves nothing behind. fontcheck mends a font drawn
// with LF line ends, and fontconv writes the sample font from source.txt, so that either way
// the file must end up as the sample font.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "tests/support/scratch.h"
#include "tests/support/writers.h"

namespace fs = std::filesystem;

namespace {

const std::string sample = read_whole(SAMPLE_FONT);

const std::string drawn_with_lf = line_feeds_only(sample);

std::string writer_name(const testing::TestParamInfo<Writer>& info)
{
    return writer_name(info.param);
}

// The command that makes name the sample font; for fontconv, source.txt is written first.
std::vector<std::string> command(const Scratch& scratch, Writer writer, const std::string& name)
{
    if (writer == Writer::fontconv)
        scratch.write("source.txt", sample);
    return sample_writing_words(writer, name, "source.txt");
}

void skip_without(Writer writer)
{
#ifndef FONTCONV
    if (writer == Writer::fontconv)
        GTEST_SKIP() << "fontconv is not built";
#else
    (void)writer;
#endif
}

// Every name under the working folder, links not followed, sorted.
std::vector<std::string> listing(const Scratch& scratch)
{
    std::vector<std::string> names;
    const fs::path top = scratch.path("");
    for (auto it = fs::recursive_directory_iterator(top); it != fs::recursive_directory_iterator();
         ++it)
        names.push_back(it->path().lexically_relative(top).generic_string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> plus_source(Writer writer, std::vector<std::string> names)
{
    if (writer == Writer::fontconv)
        names.push_back("source.txt");
    std::sort(names.begin(), names.end());
    return names;
}

class Writing : public testing::TestWithParam<Writer> {
protected:
    void SetUp() override { skip_without(GetParam()); }
};

INSTANTIATE_TEST_SUITE_P(BothWriters, Writing,
                         testing::Values(Writer::fontcheck, Writer::fontconv), writer_name);

// "@" in a link's text stands for the working folder, for links that are absolute.
struct LinkCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> links; // where, and what it says
    std::string target;
};

std::ostream& operator<<(std::ostream& os, const LinkCase& c) { return os << c.name; }

class WritingThroughLinks : public testing::TestWithParam<std::tuple<Writer, LinkCase>> {};

TEST_P(WritingThroughLinks, WritesTheTargetAndKeepsTheLinks)
{
#ifdef _WIN32
    GTEST_SKIP() << "links are left to Windows, where making one needs a privilege";
#else
    const Writer writer = std::get<0>(GetParam());
    const LinkCase& c = std::get<1>(GetParam());
    skip_without(writer);
    const bool dangling = c.target == "fonts/new.txt";
    if (dangling && writer == Writer::fontcheck)
        GTEST_SKIP() << "fontcheck --fix mends a file that exists";
    Scratch scratch;
    fs::create_directories(scratch.path("fonts"));
    fs::create_directories(scratch.path("sub"));
    if (!dangling)
        scratch.write(c.target, drawn_with_lf);
    std::vector<std::string> expected = {"fonts", "sub", c.target};
    for (const auto& [where, says] : c.links) {
        std::string text = says;
        if (!text.empty() && text[0] == '@')
            text = scratch.path("").string() + text.substr(1);
        fs::create_symlink(text, scratch.path(where));
        expected.push_back(where);
    }
    std::sort(expected.begin(), expected.end());
    expected.erase(std::unique(expected.begin(), expected.end()), expected.end());

    const RunResult run = run_words(scratch, command(scratch, writer, c.links[0].first));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(scratch.read(c.target) == sample) << c.target << " is not the sample font";
    for (const auto& [where, says] : c.links)
        EXPECT_TRUE(fs::is_symlink(scratch.path(where))) << where;
    EXPECT_EQ(listing(scratch), plus_source(writer, expected));
#endif
}

INSTANTIATE_TEST_SUITE_P(
    Links, WritingThroughLinks,
    testing::Combine(
        testing::Values(Writer::fontcheck, Writer::fontconv),
        testing::Values(LinkCase{"Relative", {{"font.txt", "fonts/real.txt"}}, "fonts/real.txt"},
                        LinkCase{"Absolute", {{"font.txt", "@/fonts/real.txt"}},
                                 "fonts/real.txt"},
                        // The second link is read from its own folder.
                        LinkCase{"ChainOfTwo",
                                 {{"font.txt", "sub/next.txt"}, {"sub/next.txt", "../real.txt"}},
                                 "real.txt"},
                        LinkCase{"Dangling", {{"font.txt", "fonts/new.txt"}}, "fonts/new.txt"})),
    [](const testing::TestParamInfo<std::tuple<Writer, LinkCase>>& info) {
        return writer_name({std::get<0>(info.param), 0}) + std::get<1>(info.param).name;
    });

TEST_P(Writing, KeepsHardLinks)
{
    Scratch scratch;
    scratch.write("font.txt", drawn_with_lf);
    fs::create_hard_link(scratch.path("font.txt"), scratch.path("other.txt"));
    const RunResult run = run_words(scratch, command(scratch, GetParam(), "font.txt"));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(scratch.read("other.txt") == sample) << "other.txt is not the sample font";
    EXPECT_EQ(listing(scratch), plus_source(GetParam(), {"font.txt", "other.txt"}));
}

TEST_P(Writing, TakesANameNearTheLongest)
{
    Scratch scratch;
    const std::string name = std::string(246, 'n') + ".txt";
    scratch.write(name, drawn_with_lf);
    const RunResult run = run_words(scratch, command(scratch, GetParam(), name));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(scratch.read(name) == sample) << name << " is not the sample font";
    EXPECT_EQ(listing(scratch), plus_source(GetParam(), {name}));
}

#ifndef _WIN32
bool privileged() { return geteuid() == 0; }

// The command as the user nobody, where the tests run as root.
std::vector<std::string> as_nobody(std::vector<std::string> words)
{
    words.insert(words.begin(),
                 {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"});
    return words;
}

bool can_be_nobody()
{
    return privileged() && std::system("setpriv --version >/dev/null 2>&1") == 0;
}

struct Owner {
    uid_t user;
    gid_t group;
    ino_t file;
};

Owner owner_of(const fs::path& path)
{
    struct stat status {};
    stat(path.c_str(), &status);
    return {status.st_uid, status.st_gid, status.st_ino};
}
#endif

TEST_P(Writing, KeepsOwnerGroupAndPermissions)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no POSIX owners; ReplaceFile keeps the access rights";
#else
    if (!privileged())
        GTEST_SKIP() << "giving a file to another user needs root";
    Scratch scratch;
    scratch.write("font.txt", drawn_with_lf);
    ASSERT_EQ(chown(scratch.path("font.txt").c_str(), 65534, 65534), 0);
    const fs::perms mode = fs::perms::owner_read | fs::perms::owner_write |
                           fs::perms::group_read;
    fs::permissions(scratch.path("font.txt"), mode);
    const RunResult run = run_words(scratch, command(scratch, GetParam(), "font.txt"));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(scratch.read("font.txt") == sample) << "font.txt is not the sample font";
    const Owner after = owner_of(scratch.path("font.txt"));
    EXPECT_EQ(after.user, 65534u);
    EXPECT_EQ(after.group, 65534u);
    EXPECT_EQ(fs::status(scratch.path("font.txt")).permissions(), mode);
#endif
}

// A user who may write the file but not give a new one its owner: it is rewritten in place.
TEST_P(Writing, RewritesInPlaceWhenTheOwnerCannotBeKept)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no POSIX owners";
#else
    if (!can_be_nobody())
        GTEST_SKIP() << "needs root and setpriv to run as another user";
    Scratch scratch;
    fs::permissions(scratch.path(""), fs::perms::all);
    scratch.write("font.txt", drawn_with_lf);
    fs::permissions(scratch.path("font.txt"), fs::perms::all & ~fs::perms::owner_exec &
                                                  ~fs::perms::group_exec & ~fs::perms::others_exec);
    std::vector<std::string> words = command(scratch, GetParam(), "font.txt");
    const Owner before = owner_of(scratch.path("font.txt"));
    const RunResult run = run_words(scratch, as_nobody(words));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(scratch.read("font.txt") == sample) << "font.txt is not the sample font";
    const Owner after = owner_of(scratch.path("font.txt"));
    EXPECT_EQ(after.user, before.user);
    EXPECT_EQ(after.file, before.file);
    EXPECT_EQ(listing(scratch), plus_source(GetParam(), {"font.txt"}));
#endif
}

#ifdef _WIN32
const char* const write_protected_reason = "it is write-protected: it has the read-only attribute";
#else
const char* const write_protected_reason =
    "it is write-protected: this user has no write permission on it";
#endif

// A file that the user may not write is left as it was, with the reason, however writable
// its folder: one its owner made read-only, and another user's, which renaming over would
// take from them and, hard-linked, could not be rewritten in place either.
TEST_P(Writing, RefusesAFileTheUserMayNotWrite)
{
    struct Case {
        const char* name;
        bool own; // the user's own file, made read-only; else root's, readable by all
        bool hard_linked;
    };
    for (const Case& c : {Case{"own, read-only", true, false},
                          Case{"own, read-only, hard-linked", true, true},
                          Case{"another user's, hard-linked", false, true}}) {
        SCOPED_TRACE(c.name);
#ifdef _WIN32
        if (!c.own)
            continue; // no other user here
        const auto as_user = [](std::vector<std::string> words) { return words; };
#else
        if (privileged() && !can_be_nobody())
            GTEST_SKIP() << "needs setpriv to run as another user than root";
        if (!c.own && !privileged())
            continue; // only root makes a file of another user's
        const auto as_user = [](std::vector<std::string> words) {
            return privileged() ? as_nobody(words) : words;
        };
#endif
        Scratch scratch;
        fs::permissions(scratch.path(""), fs::perms::all);
        scratch.write("font.txt", drawn_with_lf);
        std::vector<std::string> names = {"font.txt"};
        if (c.hard_linked) {
            fs::create_hard_link(scratch.path("font.txt"), scratch.path("other.txt"));
            names.push_back("other.txt");
        }
#ifndef _WIN32
        if (c.own && privileged()) {
            ASSERT_EQ(chown(scratch.path("font.txt").c_str(), 65534, 65534), 0);
        }
#endif
        const fs::perms mode = c.own ? fs::perms::owner_read
                                     : fs::perms::owner_read | fs::perms::owner_write |
                                           fs::perms::group_read | fs::perms::others_read;
        fs::permissions(scratch.path("font.txt"), mode);
        const RunResult run = run_words(scratch, as_user(command(scratch, GetParam(), "font.txt")));
        // Windows deletes no read-only file, nor the scratch folder around one.
        fs::permissions(scratch.path("font.txt"), fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(run.err, GetParam() == Writer::fontcheck
                               ? "fontcheck: font.txt: not changed: " +
                                     std::string(write_protected_reason) + "\n"
                               : "fontconv: font.txt: " + std::string(write_protected_reason) +
                                     "\n");
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(scratch.read("font.txt") == drawn_with_lf) << "font.txt was changed";
        EXPECT_EQ(listing(scratch), plus_source(GetParam(), names));
    }
}

// The owner makes the file read-only while it is being written (the run is held at its first
// write): it is refused as it would have been at the start, and keeps the mode just given.
TEST_P(Writing, RefusesAFileMadeReadOnlyWhileItIsWritten)
{
#ifndef STDIO_FAULTS
    GTEST_SKIP() << "the run is held through the fault library, which needs Linux";
#else
    if (privileged() && !can_be_nobody())
        GTEST_SKIP() << "root is refused nothing, and setpriv is missing";
    Scratch scratch;
    fs::permissions(scratch.path(""), fs::perms::all);
    scratch.write("font.txt", drawn_with_lf);
    if (privileged()) {
        ASSERT_EQ(chown(scratch.path("font.txt").c_str(), 65534, 65534), 0);
    }
    fs::permissions(scratch.path("font.txt"), fs::perms::owner_read | fs::perms::owner_write);
    std::vector<std::string> words = command(scratch, GetParam(), "font.txt");
    if (privileged())
        words = as_nobody(words);
    std::string script = "FONTPACK_FAULT='fwrite * 1 SIGSTOP whole once' LD_PRELOAD='" STDIO_FAULTS
                         "' ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}"
                         "verify_asan_link_order=0\"";
    for (const std::string& word : words)
        script += " '" + word + "'";
    // Until it is stopped, or has ended without being stopped.
    script += " & pid=$!\n"
              "while state=$(sed 's/.*) //' /proc/$pid/stat | cut -c1); "
              "[ \"$state\" != T ] && [ \"$state\" != Z ]; do sleep 0.01; done\n"
              "chmod 400 font.txt\n"
              "kill -CONT $pid\n"
              "wait $pid\n";
    std::ofstream(scratch.outside("held.sh")) << script;
    const RunResult run = run_words(scratch, {"sh", scratch.outside("held.sh").string()});
    EXPECT_EQ(run.err, GetParam() == Writer::fontcheck
                           ? "fontcheck: font.txt: not changed: " +
                                 std::string(write_protected_reason) + "\n"
                           : "fontconv: font.txt: " + std::string(write_protected_reason) + "\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(scratch.read("font.txt") == drawn_with_lf) << "font.txt was changed";
    EXPECT_EQ(fs::status(scratch.path("font.txt")).permissions(), fs::perms::owner_read);
    EXPECT_EQ(listing(scratch), plus_source(GetParam(), {"font.txt"}));
#endif
}

// The attributes that a user sets on a file, which a new file would not have, stay with it.
TEST_P(Writing, KeepsTheAttributesOfWindows)
{
#ifndef _WIN32
    GTEST_SKIP() << "file attributes are Windows'";
#else
    Scratch scratch;
    scratch.write("font.txt", drawn_with_lf);
    const std::string file = scratch.path("font.txt").string();
    const DWORD set = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;
    ASSERT_TRUE(SetFileAttributesA(file.c_str(), set));
    const RunResult run = run_words(scratch, command(scratch, GetParam(), "font.txt"));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(scratch.read("font.txt") == sample) << "font.txt is not the sample font";
    EXPECT_EQ(GetFileAttributesA(file.c_str()) & set, set);
    SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_NORMAL);
#endif
}

// Root may write any file, and is not asked: the mode stays as it was.
TEST_P(Writing, RootReplacesAReadOnlyFile)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no root";
#else
    if (!privileged())
        GTEST_SKIP() << "needs root";
    Scratch scratch;
    scratch.write("font.txt", drawn_with_lf);
    fs::permissions(scratch.path("font.txt"), fs::perms::owner_read);
    const RunResult run = run_words(scratch, command(scratch, GetParam(), "font.txt"));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(scratch.read("font.txt") == sample) << "font.txt is not the sample font";
    EXPECT_EQ(fs::status(scratch.path("font.txt")).permissions(), fs::perms::owner_read);
#endif
}

// fontcheck reads and checks first: a clean file needs nothing made beside it.
TEST(WritingRefused, CleanFileInAFolderThatCannotBeWritten)
{
#ifdef _WIN32
    GTEST_SKIP() << "a folder that cannot be written is made with POSIX permissions here";
#else
    if (privileged() && !can_be_nobody())
        GTEST_SKIP() << "root writes any folder, and setpriv is missing";
    Scratch scratch;
    scratch.write("font.txt", sample);
    scratch.write("lf.txt", drawn_with_lf);
    // The file itself may be written by all: it is the folder that refuses.
    fs::permissions(scratch.path("lf.txt"), fs::perms::owner_read | fs::perms::owner_write |
                                                fs::perms::group_read | fs::perms::group_write |
                                                fs::perms::others_read | fs::perms::others_write);
    fs::permissions(scratch.path(""), fs::perms::owner_read | fs::perms::owner_exec |
                                          fs::perms::group_read | fs::perms::group_exec |
                                          fs::perms::others_read | fs::perms::others_exec);
    const auto unprivileged = [](std::vector<std::string> words) {
        return privileged() ? as_nobody(words) : words;
    };
    RunResult run = run_words(scratch, unprivileged({FONTCHECK, "--fix", "font.txt"}));
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
    run = run_words(scratch, unprivileged({FONTCHECK, "--fix", "lf.txt"}));
    EXPECT_EQ(run.err, "fontcheck: lf.txt: not changed: cannot create a file beside it: "
                       "Permission denied\n");
    EXPECT_NE(run.status, 0);
    EXPECT_TRUE(scratch.read("lf.txt") == drawn_with_lf) << "lf.txt was changed";
    fs::permissions(scratch.path(""), fs::perms::all);
#endif
}

// What a name leads to when it is no regular file, on Linux: a process's descriptor, a named
// pipe. It is written into, and stays what it was.
TEST(WritingInto, DescriptorsOfFontconv)
{
#if !defined(__linux__) || !defined(FONTCONV)
    GTEST_SKIP() << "descriptors as files are Linux's /proc, and fontconv is needed";
#else
    for (const char* name : {"/dev/fd/1", "/proc/self/fd/1", "link.txt"}) {
        Scratch scratch;
        // As /dev/stdout is.
        fs::create_symlink("/proc/self/fd/1", scratch.path("link.txt"));
        const RunResult run = run_words(scratch, command(scratch, Writer::fontconv, name));
        EXPECT_EQ(run.status, 0) << name << ": " << run.err;
        EXPECT_TRUE(run.out == sample) << name << ": not the sample font";
        EXPECT_TRUE(fs::is_symlink(scratch.path("link.txt")));
        EXPECT_EQ(listing(scratch), (std::vector<std::string>{"link.txt", "source.txt"}));
    }
#endif
}

TEST(WritingInto, StandardInputOfFontcheck)
{
#ifndef __linux__
    GTEST_SKIP() << "descriptors as files are Linux's /proc";
#else
    for (const char* name : {"/dev/fd/0", "link.txt"}) {
        Scratch scratch;
        fs::create_symlink("/proc/self/fd/0", scratch.path("link.txt"));
        scratch.write("lf.txt", drawn_with_lf);
        const RunResult run = run_words(scratch, {FONTCHECK, "--fix", name}, "lf.txt");
        EXPECT_EQ(run.status, 0) << name << ": " << run.err;
        EXPECT_TRUE(scratch.read("lf.txt") == sample) << "lf.txt is not the sample font, through " << name;
        EXPECT_EQ(listing(scratch), (std::vector<std::string>{"lf.txt", "link.txt"}));
    }
#endif
}

TEST_P(Writing, NamedPipeIsNeverReplaced)
{
    Scratch scratch;
    if (!scratch.make_pipe("pipe.txt"))
        GTEST_SKIP() << "no named pipes here";
    const bool checking = GetParam() == Writer::fontcheck;
    scratch.write("lf.txt", drawn_with_lf);
    // fontconv writes into the pipe for a reader; fontcheck reads it from a writer, and
    // cannot read it a second time to write the repair.
    std::string script = checking ? "cat lf.txt > pipe.txt &" : "cat pipe.txt > got.txt &";
    for (const std::string& word : command(scratch, GetParam(), "pipe.txt"))
        script += " '" + word + "'";
    // The shell that starts this one leaves "\\$" to it as "$".
    script += "; status=\\$?; wait; exit \\$status";
    const RunResult run = run_words(scratch, {"sh", "-c", script});
    EXPECT_TRUE(fs::is_fifo(scratch.path("pipe.txt")));
    if (checking) {
        EXPECT_EQ(run.err, "fontcheck: pipe.txt: not changed: --fix reads the file a second "
                           "time to write it, and this one cannot be read again (a pipe or a "
                           "terminal)\n");
        EXPECT_NE(run.status, 0);
    } else {
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(scratch.read("got.txt") == sample) << "got.txt is not the sample font";
    }
}

// Each interrupt arrives at the first write to the temporary file.
struct InterruptCase {
    Writer writer;
    const char* signal;
    int number;
};

std::ostream& operator<<(std::ostream& os, const InterruptCase& c)
{
    return os << c.writer << " " << c.signal;
}

class WritingInterrupted : public testing::TestWithParam<InterruptCase> {};

TEST_P(WritingInterrupted, LeavesNothingBehind)
{
#ifndef STDIO_FAULTS
    GTEST_SKIP() << "the interrupt is sent through the fault library, which needs Linux";
#else
    const InterruptCase& c = GetParam();
    skip_without(c.writer);
    Scratch scratch;
    scratch.write("font.txt", drawn_with_lf);
    std::string line;
    for (const std::string& word : command(scratch, c.writer, "font.txt"))
        line += (line.empty() ? "" : "\" \"") + word;
    RunOptions options;
    options.environment = std::string("FONTPACK_FAULT='fwrite * 1 ") + c.signal +
                          " whole once' LD_PRELOAD='" STDIO_FAULTS "'"
                          " ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}"
                          "verify_asan_link_order=0\"";
    const RunResult run = scratch.run(line, options);
    // The signal ends the run, as a shell shows it or as std::system does.
    EXPECT_TRUE(run.status == 128 + c.number || run.status == 1000 + c.number) << run.status;
    EXPECT_TRUE(scratch.read("font.txt") == drawn_with_lf) << "font.txt was changed";
    EXPECT_EQ(listing(scratch), plus_source(c.writer, {"font.txt"}));
#endif
}

#ifndef _WIN32
INSTANTIATE_TEST_SUITE_P(
    Signals, WritingInterrupted,
    testing::Values(InterruptCase{Writer::fontcheck, "SIGINT", SIGINT},
                    InterruptCase{Writer::fontcheck, "SIGTERM", SIGTERM},
                    InterruptCase{Writer::fontcheck, "SIGHUP", SIGHUP},
                    InterruptCase{Writer::fontconv, "SIGINT", SIGINT},
                    InterruptCase{Writer::fontconv, "SIGTERM", SIGTERM},
                    InterruptCase{Writer::fontconv, "SIGHUP", SIGHUP}),
    [](const testing::TestParamInfo<InterruptCase>& info) {
        return writer_name({info.param.writer, 0}) + info.param.signal;
    });
#else
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(WritingInterrupted);
#endif

} // namespace

// fontedit saving a private font: another user, reading the folder all the while, reads
// nothing of the new content in 1,000 saves, whether the temporary file is made without a
// name or, on a file system that has no such files, with one; and kill -9 as a save writes,
// flushes or closes its file leaves the old font and nothing beside it.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "tests/support/fontedit_session.h"
#include "tests/support/other_user.h"

namespace fs = std::filesystem;

namespace {

// Both tests that call this can be compiled out, hence maybe_unused. The iterator gives names in
// no set order, which does no harm because callers expect the single name font.txt; a temporary
// file left behind shows up as a second name.
[[maybe_unused]] std::vector<std::string> listing(const Scratch& scratch)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(scratch.path("")))
        names.push_back(entry.path().filename().string());
    return names;
}

// A library loaded into fontedit, which under AddressSanitizer comes before its runtime.
[[maybe_unused]] std::vector<std::string> preloading(const std::string& library)
{
    // Options already set are kept and the new one follows after a colon, so a=1 becomes
    // a=1:verify_asan_link_order=0. Without it, AddressSanitizer's runtime stops a program that
    // loads another library ahead of it.
    const char* asan = std::getenv("ASAN_OPTIONS");
    return {"LD_PRELOAD=" + library, std::string("ASAN_OPTIONS=") +
                                         (asan ? std::string(asan) + ":" : "") +
                                         "verify_asan_link_order=0"};
}

// The parameter is true when the server must name its temporary file, which the preloaded library
// brings about by refusing unnamed ones.
class SavingUnseen : public testing::TestWithParam<bool> {};

TEST_P(SavingUnseen, AnotherUserReadsNothingOfAPrivateFont)
{
#ifndef UNNAMED_FILES_REFUSED
    GTEST_SKIP() << "another user and a file system without unnamed files are had on Linux";
#else
    if (const std::string why = OtherUser::unavailable(); !why.empty())
        GTEST_SKIP() << why;
    const bool named = GetParam();
    Session session("font.txt", full_font().text,
                    named ? preloading(UNNAMED_FILES_REFUSED) : std::vector<std::string>{});
    ASSERT_TRUE(session.server().started()) << session.server().errors();
    const fs::path folder = session.scratch().path("");
    // The folder is opened to everyone (0755) and the font kept to its owner (0600), so the other
    // user can list and reach the files, and only a file's own mode keeps its content back.
    fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read |
                                fs::perms::others_exec);
    fs::permissions(folder / "font.txt", fs::perms::owner_read | fs::perms::owner_write);
    std::string changed = full_font().data;
    // A record is 13 bytes, the code and then twelve rows, so offsets 2, 15, 28 and so on are each
    // glyph's second row; the codes at 0, 13, 26 stay as they were.
    for (std::size_t at = 2; at < changed.size(); at += 13)
        changed[at] = '\x55';

    OtherUser nobody(folder, session.scratch().outside("read.txt"));
    int saved = 0;
    // Even rounds save the changed font and odd ones the full font, so every save alters the
    // content, and the last round, 999, leaves the full font that is expected below.
    for (int n = 0; n < 1000; ++n) {
        const httplib::Result result = session.client().Put(
            "/api/font",
            {{token_header, session.server().token()}, {"X-Font-Version", "0"},
             {"X-Font-Overwrite", "yes"}},
            n % 2 ? full_font().data : changed, "application/octet-stream");
        // A request without a reply gives an empty result, which must be tested before its status
        // is read.
        saved += result && result->status == 200;
    }
    EXPECT_EQ(nobody.stop(), "");
    EXPECT_EQ(saved, 1000);
    EXPECT_EQ(session.file(), full_font().text);
    EXPECT_EQ(fs::status(folder / "font.txt").permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(listing(session.scratch()), std::vector<std::string>{"font.txt"});
#endif
}

INSTANTIATE_TEST_SUITE_P(Temporaries, SavingUnseen, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "Named" : "Unnamed";
                         });

class SavingKilled : public testing::TestWithParam<const char*> {};

TEST_P(SavingKilled, LeavesTheOldFontAndNothingElse)
{
#if !defined(STDIO_FAULTS) || !defined(O_TMPFILE)
    GTEST_SKIP() << "the fault library and unnamed files are Linux's";
#else
    std::vector<std::string> environment = preloading(STDIO_FAULTS);
    environment.push_back(std::string("FONTPACK_FAULT=") + GetParam() + " SIGKILL whole once");
    Session session("font.txt", sample_font(), environment);
    ASSERT_TRUE(session.server().started()) << session.server().errors();
    // Opening with O_TMPFILE makes a file without a name, which is gone once closed, so the probe
    // adds nothing to the folder that is listed later.
    const int probe = open(session.scratch().path("").c_str(), O_TMPFILE | O_RDWR, 0600);
    if (probe < 0)
        GTEST_SKIP() << "this file system has no unnamed files (O_TMPFILE), without which a "
                        "temporary file killed before its rename stays";
    close(probe);
    const json font = session.load();
    EXPECT_FALSE(session.save(one_glyph, font.at("version")));
    session.server().wait(10);
    EXPECT_EQ(session.file(), sample_font());
    EXPECT_EQ(listing(session.scratch()), std::vector<std::string>{"font.txt"});
#endif
}

// The save's three calls on its temporary file: the content, the flush, the close.
INSTANTIATE_TEST_SUITE_P(Calls, SavingKilled,
                         testing::Values("fwrite unknown 1", "fflush unknown 1",
                                         "fclose unknown 1"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             // "fwrite unknown 1" becomes "fwrite", since GoogleTest allows no
                             // spaces in test names.
                             const std::string call = info.param;
                             return call.substr(0, call.find(' '));
                         });

} // namespace

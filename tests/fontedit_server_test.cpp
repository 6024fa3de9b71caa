// fontedit's server end to end: the real program, started in a fresh folder, and driven with
// cpp-httplib's client as the page drives it: loads, saves, conflicts, saves at once and
// faults. Each case compares FILE's bytes afterwards.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/fs.h>
#endif
#endif

#include "tests/support/fontedit_session.h"

namespace {

struct FontCase {
    const char* name;
    const char* file;
    std::string (*bytes)();
};

std::ostream& operator<<(std::ostream& os, const FontCase& c) { return os << c.name; }

class FontFiles : public testing::TestWithParam<FontCase> {};

// The load gives fontpack's records, every one in the file's order, and a save of them
// untouched writes the same bytes.
TEST_P(FontFiles, LoadGivesTheRecordsAndSavingThemKeepsTheFile)
{
    const FontCase& c = GetParam();
    const std::string original = c.bytes();
    Session session(c.file, original);
    ASSERT_TRUE(session.server().started()) << session.server().errors();
    EXPECT_EQ(session.server().first_line(),
              "fontedit: editing " + std::string(c.file) + " at http://127.0.0.1:" +
                  std::to_string(session.server().port()) + "/#" + session.server().token());
    const json font = session.load();
    ASSERT_FALSE(font.is_null());

    Scratch packed;
    packed.write("font.txt", std::string(c.file) == "font.txt" ? original : unpacked(original));
    packed.run(FONTPACK);
    EXPECT_EQ(records_of(font), packed.read("font.dat"));

    const httplib::Result saved = session.save(records_of(font), font.at("version"));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->status, 200) << saved->body;
    EXPECT_EQ(session.file(), original);
    EXPECT_EQ(session.quit(), 0);
    // The checker's warnings, if any, and no word of fontedit's own.
    EXPECT_EQ(session.server().errors().find("fontedit:"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Fonts, FontFiles,
    testing::Values(FontCase{"sample_text", "font.txt", sample_font},
                    FontCase{"full_text", "font.txt", full_text},
                    FontCase{"full_data", "font.dat", full_data},
                    FontCase{"data_named_in_capitals", "FONT.DAT", full_data},
                    FontCase{"repeated_codes", "font.txt", repeated_codes},
                    // 34 bytes: two records and 8 bytes of a third, which stay 8.
                    FontCase{"data_cut_short", "font.dat",
                             [] { return full_data().substr(0, 34); }}),
    testing::PrintToStringParamName());

TEST(FonteditServer, RepeatedCodesAreWarnedOfAtTheirRecords)
{
    Session session("font.txt", repeated_codes());
    const json font = session.load();
    ASSERT_FALSE(font.is_null());
    EXPECT_EQ(records_of(font).size(), 39u * 13);
    std::vector<std::size_t> warned;
    for (const json& warning : font.at("warnings"))
        warned.push_back(warning.at("record"));
    // The second 'A' and the second '5' (warnings), and the first of each (notes).
    std::sort(warned.begin(), warned.end());
    EXPECT_EQ(warned, (std::vector<std::size_t>{5, 10, 36, 37}));
}

// A font.dat gets fontcheck's warnings, in fontcheck's words: one for the record cut short,
// one for each code that records share, at its second record.
TEST(FonteditServer, DataIsWarnedOfAsFontcheckWarns)
{
    const std::string data = glyph_of_code(65, 1) + glyph_of_code(66, 2) + glyph_of_code(65, 3) +
                             glyph_of_code(65, 4) + glyph_of_code(66, 5) + std::string(5, '\x01');
    Session session("font.dat", data);
    const json font = session.load();
    ASSERT_FALSE(font.is_null());
    std::vector<std::pair<std::size_t, std::string>> warnings;
    for (const json& warning : font.at("warnings"))
        warnings.emplace_back(warning.at("record"), warning.at("text"));
    const std::vector<std::pair<std::size_t, std::string>> expected = {
        {5, "warning: the length, 70 bytes, is not a multiple of 13: record 6 has only 5 of its "
            "13 bytes; fontunpack will draw its missing rows clear"},
        {2, "warning: record 3 (byte 26) has code 65, the character 'q', as record 1 does (3 "
            "records have it); fontunpack will draw the glyph 3 times"},
        {4, "warning: record 5 (byte 52) has code 66, the character 'r', as record 2 does; "
            "fontunpack will draw the glyph twice"}};
    EXPECT_EQ(warnings, expected);
    EXPECT_EQ(session.quit(), 0);
}

// After a header whose character is an LF, which is two lines, a warning still leads to the
// glyph and the row it is about: lowercase marks in the first and the last row of the second
// glyph, told as one at the first and counted at the second. That a save writes the marks as
// 'X' and space is a note of the file, no warning of a glyph; a warning of an empty line
// after the last glyph is of no glyph either.
TEST(FonteditServer, WarningsLeadToTheirGlyphAndRowAndNotesAreApart)
{
    const std::string font_text = block('\n', {"XXXXXXXX"}) +
                                  block('A', {"x       ", "        ", "        ", "        ",
                                              "        ", "        ", "        ", "        ",
                                              "        ", "        ", "        ", "x       "}) +
                                  block('B', {"XXXXXXXX"});
    Session session("font.txt", font_text);
    const json font = session.load();
    ASSERT_FALSE(font.is_null());
    std::vector<std::pair<json, int>> places;
    for (const json& warning : font.at("warnings"))
        places.emplace_back(warning.at("record"), warning.at("row"));
    EXPECT_EQ(places, (std::vector<std::pair<json, int>>{{1, 1}, {1, 12}})) << font.dump();
    EXPECT_EQ(font.at("notes"),
              json::array({"a save writes font.txt as fontunpack would: any mark but 'X' "
                           "becomes a space, and every line ends in CR LF"}));

    Session trailing("font.txt", sample_font() + "\r\n");
    const json trailing_font = trailing.load();
    ASSERT_FALSE(trailing_font.is_null());
    ASSERT_EQ(trailing_font.at("warnings").size(), 1u) << trailing_font.dump();
    EXPECT_TRUE(trailing_font.at("warnings")[0].at("record").is_null());

    Session unpacked_form("font.txt", sample_font());
    EXPECT_EQ(unpacked_form.load().at("notes"), json::array());
    EXPECT_EQ(session.quit(), 0);
}

// The records come as their bytes, of the version that the load gave; one of another version
// would not be what the warnings and a save are of.
TEST(FonteditServer, RecordsAreOfTheVersionAskedOrRefused)
{
    Session session("font.dat", one_glyph);
    const json first = session.load();
    ASSERT_FALSE(first.is_null());
    const std::string changed = glyph_of_code(20, 1);
    session.scratch().write("font.dat", changed);
    const json second = session.load();
    ASSERT_FALSE(second.is_null());
    EXPECT_EQ(records_of(second), changed);
    const std::uint64_t old_version = first.at("version");
    const std::uint64_t version = second.at("version");
    ASSERT_NE(old_version, version);

    const auto get = [&](const std::string& asked) {
        httplib::Headers headers = session.with_token();
        headers.emplace("X-Font-Version", asked);
        return session.client().Get("/api/records", headers);
    };
    struct Asked {
        std::string version;
        int status;
    };
    for (const Asked& asked : {Asked{std::to_string(version), 200},
                               Asked{std::to_string(old_version), 409},
                               Asked{std::to_string(version + 1), 409}, Asked{"", 400},
                               Asked{"0" + std::to_string(version), 400}}) {
        SCOPED_TRACE(asked.version);
        const httplib::Result result = get(asked.version);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, asked.status) << result->body;
        if (asked.status == 200) {
            EXPECT_EQ(result->body, changed);
            EXPECT_EQ(result->get_header_value("Content-Type"), "application/octet-stream");
        }
    }
    // A save moves the version on, to the records saved.
    const std::string saved_records = glyph_of_code(21, 2) + glyph_of_code(3, 4);
    const httplib::Result saved = session.save(saved_records, version);
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->status, 200) << saved->body;
    EXPECT_EQ(get(std::to_string(version))->status, 409);
    const std::uint64_t saved_version = json::parse(saved->body).at("version");
    EXPECT_EQ(get(std::to_string(saved_version))->body, saved_records);
    EXPECT_EQ(session.quit(), 0);
}

TEST(FonteditServer, SaveWritesTheRecordsAsFontunpackAndFontpackWould)
{
    const std::string edited = glyph_of_code(0, 7) + glyph_of_code(200, 30) + glyph_of_code(0, 1);
    for (const char* name : {"font.txt", "font.dat"}) {
        SCOPED_TRACE(name);
        Session session(name, name == std::string("font.txt") ? sample_font()
                                                              : full_font().data);
        const json font = session.load();
        const httplib::Result saved = session.save(edited, font.at("version"));
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->status, 200) << saved->body;
        EXPECT_EQ(session.file(), name == std::string("font.txt") ? unpacked(edited) : edited);
        // A second save, from the version the first gave, is no conflict.
        const httplib::Result again =
            session.save(glyph_of_code(1, 2), json::parse(saved->body).at("version"));
        ASSERT_TRUE(again);
        EXPECT_EQ(again->status, 200) << again->body;
        EXPECT_EQ(session.quit(), 0);
    }
}

// The record that a font.dat cuts short stays cut while it is the last and unchanged, so
// that an edit elsewhere keeps its bytes; drawn on, or followed by another, it is whole.
TEST(FonteditServer, CutRecordOfDataStaysCutUntilItIsEdited)
{
    const std::string first = glyph_of_code(1, 10), second = glyph_of_code(2, 20);
    const std::string cut = glyph_of_code(3, 30).substr(0, 8);
    std::string padded = cut;
    padded.resize(13, '\0');
    std::string first_edited = first, padded_edited = padded;
    first_edited[12] = '\x7e';
    padded_edited[12] = '\x7e';
    struct Case {
        const char* name;
        std::string sent;
        std::string written;
    };
    for (const Case& c :
         {Case{"another record edited", first_edited + second + padded,
               first_edited + second + cut},
          Case{"another record deleted", first + padded, first + cut},
          Case{"the cut record drawn on", first + second + padded_edited,
               first + second + padded_edited},
          Case{"a record after it", first + second + padded + first,
               first + second + padded + first}}) {
        SCOPED_TRACE(c.name);
        Session session("font.dat", first + second + cut);
        const json font = session.load();
        ASSERT_FALSE(font.is_null());
        EXPECT_EQ(records_of(font), first + second + padded);
        const httplib::Result saved = session.save(c.sent, font.at("version"));
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->status, 200) << saved->body;
        EXPECT_EQ(session.file(), c.written);
        // The next save, from what this one wrote, keeps the cut as it stands now.
        const httplib::Result again =
            session.save(c.sent, json::parse(saved->body).at("version"));
        ASSERT_TRUE(again);
        EXPECT_EQ(session.file(), c.written);
        EXPECT_EQ(session.quit(), 0);
    }
}

// The files a page file names: a script's or a link's, and a module's imports.
std::vector<std::string> named_files(const std::string& text)
{
    static const std::regex named(R"re((?:src|href)="([a-z.]+)"|from "\./([a-z.]+)")re");
    std::vector<std::string> names;
    for (std::sregex_iterator it(text.begin(), text.end(), named), end; it != end; ++it)
        names.push_back("/" + ((*it)[1].matched ? (*it)[1].str() : (*it)[2].str()));
    return names;
}

// Every file the page reaches from index.html, through its modules' imports, is served.
TEST(FonteditServer, PageIsServedWithoutTokenAndEveryResponseForbidsCachingAndOthers)
{
    Session session("font.txt", sample_font());
    std::vector<std::string> paths = {"/api/font", "/"};
    for (std::size_t i = 1; i < paths.size(); ++i) {
        const std::string path = paths[i];
        SCOPED_TRACE(path);
        const httplib::Result result = session.client().Get(path);
        ASSERT_TRUE(result);
        ASSERT_EQ(result->status, 200);
        for (const std::string& name : named_files(result->body))
            if (std::find(paths.begin(), paths.end(), name) == paths.end())
                paths.push_back(name);
    }
    EXPECT_GE(paths.size(), 5u) << "the page's files were not found in index.html";
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        const httplib::Result result = session.client().Get(path);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, path == "/api/font" ? 403 : 200);
        EXPECT_EQ(result->get_header_value("X-Content-Type-Options"), "nosniff");
        EXPECT_EQ(result->get_header_value("Cache-Control"), "no-store");
        EXPECT_NE(result->get_header_value("Content-Security-Policy").find("default-src 'none'"),
                  std::string::npos);
    }
    EXPECT_NE(session.client().Get("/")->body.find("fontedit.js"), std::string::npos);
}

// Each refusal leaves FILE as it was and the server serving.
TEST(FonteditServer, ThePagesOwnOriginAndLocalhostAreAdmitted)
{
    Session session("font.txt", sample_font());
    const std::string port = std::to_string(session.server().port());
    const json font = session.load();
    const httplib::Result saved =
        session.save(one_glyph, font.at("version"),
                     {{"Origin", "http://localhost:" + port}, {"Host", "localhost:" + port}});
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->status, 200) << saved->body;
    EXPECT_EQ(session.file(), block('A', {"XXXXXXXX"}));
}

TEST(FonteditServer, FileChangedOnDiskIsAConflictUntilOverwritten)
{
    Session session("font.txt", sample_font());
    const json font = session.load();
    const std::string theirs = block('Z', {"X       "});
    session.scratch().write("font.txt", theirs);
    const httplib::Result refused = session.save(one_glyph, font.at("version"));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 409);
    EXPECT_EQ(json::parse(refused->body).at("conflict"), true);
    EXPECT_EQ(session.file(), theirs);

    const httplib::Result overwritten =
        session.save(one_glyph, font.at("version"), {{"X-Font-Overwrite", "yes"}});
    ASSERT_TRUE(overwritten);
    EXPECT_EQ(overwritten->status, 200);
    EXPECT_EQ(session.file(), block('A', {"XXXXXXXX"}));
}

// What replaced the file decides: a file gone did change, and Overwrite makes it again; one
// that cannot be read (here a folder in its place) is a failure with its reason, which
// Overwrite would only hide.
TEST(FonteditServer, FileUnreadableAtTheSaveIsAFailureNotAConflict)
{
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        bool folder_instead;
        int status;
    };
    for (const Case& c : {Case{"removed", false, 409}, Case{"folder_in_its_place", true, 500}}) {
        SCOPED_TRACE(c.name);
        Session session("font.txt", sample_font());
        const json font = session.load();
        const fs::path file = session.scratch().path("font.txt");
        fs::remove(file);
        if (c.folder_instead)
            fs::create_directory(file);
        const httplib::Result refused = session.save(one_glyph, font.at("version"));
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->status, c.status) << refused->body;
        const json answer = json::parse(refused->body);
        EXPECT_EQ(answer.contains("conflict"), c.status == 409) << refused->body;
        if (c.folder_instead) {
            EXPECT_NE(answer.at("error").get<std::string>().find("cannot read font.txt"),
                      std::string::npos);
            EXPECT_TRUE(fs::is_directory(file));
        } else {
            EXPECT_FALSE(fs::exists(file));
        }
        EXPECT_EQ(session.quit(), 0);
    }
}

// A file made read-only while it is open is asked about at the save, apart from a change on
// disk, and replaced once the page says so, keeping its mode. Where the tests run as root,
// fontedit runs as nobody, who owns the file; root itself is asked nothing.
TEST(FonteditServer, WriteProtectedFileIsAskedAboutUntilOverwritten)
{
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        bool as_root;
    };
    for (const Case& c : {Case{"its owner", false}, Case{"root", true}}) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> launcher;
#ifdef _WIN32
        if (c.as_root)
            continue;
#else
        const bool root = geteuid() == 0;
        if (c.as_root && !root)
            continue;
        if (root && !c.as_root) {
            if (std::system("setpriv --version >/dev/null 2>&1") != 0)
                GTEST_SKIP() << "needs setpriv to run as another user than root";
            launcher = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups",
                        "--"};
        }
#endif
        Session session("font.txt", sample_font(), {}, launcher);
        ASSERT_TRUE(session.server().started()) << session.server().errors();
        const fs::path file = session.scratch().path("font.txt");
        fs::permissions(session.scratch().path(""), fs::perms::all);
#ifndef _WIN32
        if (!launcher.empty()) {
            ASSERT_EQ(chown(file.c_str(), 65534, 65534), 0);
        }
#endif
        const json font = session.load();
        ASSERT_FALSE(font.is_null());
        fs::permissions(file, fs::perms::owner_read);
        const std::string mine = block('A', {"XXXXXXXX"});
        if (!c.as_root) {
            // Nor is it replaced by the answer to a conflict.
            for (const httplib::Headers& headers :
                 {httplib::Headers{}, httplib::Headers{{"X-Font-Overwrite", "yes"}}}) {
                const httplib::Result refused =
                    session.save(one_glyph, font.at("version"), headers);
                ASSERT_TRUE(refused);
                EXPECT_EQ(refused->status, 423) << refused->body;
                const json answer = json::parse(refused->body);
                EXPECT_EQ(answer.at("protected"), true);
                EXPECT_NE(answer.at("error").get<std::string>().find(
                              "font.txt was not saved: it is write-protected"),
                          std::string::npos)
                    << refused->body;
                EXPECT_EQ(session.file(), sample_font());
            }
        }
        const httplib::Headers answer = c.as_root ? httplib::Headers{}
                                                  : httplib::Headers{{"X-Font-Overwrite-Protected",
                                                                      "yes"}};
        const httplib::Result overwritten = session.save(one_glyph, font.at("version"), answer);
        ASSERT_TRUE(overwritten);
        EXPECT_EQ(overwritten->status, 200) << overwritten->body;
        EXPECT_EQ(session.file(), mine);
#ifdef _WIN32
        EXPECT_EQ(fs::status(file).permissions() & fs::perms::owner_write, fs::perms::none);
#else
        EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read);
#endif
        // Windows deletes no read-only file, nor the scratch folder around one.
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(session.quit(), 0);
    }
}

TEST(FonteditServer, LoadingAgainGivesTheDiskAndMakesAnOlderPageConflict)
{
    Session session("font.txt", sample_font());
    const json first = session.load();
    session.scratch().write("font.txt", block('Z', {"X       "}));
    const json second = session.load();
    EXPECT_EQ(records_of(second), record('Z' - 48, {0x80}));
    const httplib::Result stale = session.save(one_glyph, first.at("version"));
    ASSERT_TRUE(stale);
    EXPECT_EQ(stale->status, 409);
    EXPECT_EQ(session.save(one_glyph, second.at("version"))->status, 200);

    // A text broken meanwhile is not loaded; the checker's words say why.
    session.scratch().write("font.txt", "A\r\nXX\r\n");
    const httplib::Result broken = session.client().Get("/api/font", session.with_token());
    ASSERT_TRUE(broken);
    EXPECT_EQ(broken->status, 422);
    EXPECT_NE(broken->body.find("fontcheck --fix"), std::string::npos);

    // A file that is no font text at all has the one line, and nothing that --fix could do.
    session.scratch().write("font.txt", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    const httplib::Result picture = session.client().Get("/api/font", session.with_token());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->status, 422);
    EXPECT_EQ(json::parse(picture->body),
              json({{"error", "font.txt has 1 error now"},
                    {"diagnostics",
                     {"font.txt:1:1: error: this is a PNG image, not a font text; fontconv "
                      "converts it: fontconv --from=png font.txt OUTPUT.txt"}}}));
}

// Saves from many clients at once, each of a font of its own: the file is always one of
// them whole.
TEST(FonteditServer, SavesAtOnceLeaveOneWholeVersion)
{
    Session session("font.txt", full_font().text);
    std::vector<std::string> fonts, texts;
    for (int i = 0; i < 4; ++i) {
        std::string data = full_font().data;
        for (std::size_t at = 1; at < data.size(); at += 13)
            data[at] = static_cast<char>(i + 1);
        fonts.push_back(data);
        texts.push_back(unpacked(data));
    }
    std::atomic<bool> torn{false};
    std::vector<std::thread> savers;
    for (int i = 0; i < 4; ++i)
        savers.emplace_back([&, i] {
            httplib::Client client("127.0.0.1", session.server().port());
            for (int n = 0; n < 10; ++n)
                client.Put("/api/font",
                           {{token_header, session.server().token()}, {"X-Font-Version", "0"},
                            {"X-Font-Overwrite", "yes"}},
                           fonts[static_cast<std::size_t>(i)], "application/octet-stream");
        });
    std::thread reader([&] {
        for (int n = 0; n < 200; ++n) {
            // Windows refuses to open a file while it is being replaced; that is no tear.
            std::ifstream file(session.scratch().path("font.txt"), std::ios::binary);
            if (!file)
                continue;
            const std::string now((std::istreambuf_iterator<char>(file)),
                                  std::istreambuf_iterator<char>());
            if (now != full_font().text && std::find(texts.begin(), texts.end(), now) == texts.end())
                torn = true;
        }
    });
    for (std::thread& saver : savers)
        saver.join();
    reader.join();
    EXPECT_FALSE(torn);
    EXPECT_NE(std::find(texts.begin(), texts.end(), session.file()), texts.end());
}

// kill -9 while saves are under way: the file is the old font or a new one, whole.
TEST(FonteditServer, KilledDuringSavesLeavesAWholeFile)
{
    std::string changed = full_font().data;
    for (std::size_t at = 2; at < changed.size(); at += 13)
        changed[at] = '\x55';
    const std::string new_text = unpacked(changed);
    for (int round = 0; round < 5; ++round) {
        Session session("font.txt", full_font().text);
        std::atomic<bool> stop{false};
        std::thread saver([&] {
            httplib::Client client("127.0.0.1", session.server().port());
            for (int n = 0; !stop; ++n)
                client.Put("/api/font",
                           {{token_header, session.server().token()}, {"X-Font-Version", "0"},
                            {"X-Font-Overwrite", "yes"}},
                           n % 2 ? changed : full_font().data, "application/octet-stream");
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(20 + 37 * round));
        session.server().kill();
        session.server().wait(10);
        stop = true;
        saver.join();
        const std::string left = session.file();
        EXPECT_TRUE(left == full_font().text || left == new_text) << "round " << round;
    }
}

bool make_unwritable(const std::filesystem::path& folder, bool on)
{
#ifdef _WIN32
    (void)folder;
    (void)on;
    return false;
#else
    if (geteuid() != 0)
        return chmod(folder.c_str(), on ? 0555 : 0755) == 0;
#ifdef __linux__
    // Root writes into any folder whatever its modes, but not into an immutable one.
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    done = done && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    close(fd);
    return done;
#else
    return false;
#endif
#endif
}

TEST(FonteditServer, SaveIntoAFolderThatCannotBeWrittenLeavesTheFileAndSaysSo)
{
    Session session("font.txt", sample_font());
    const json font = session.load();
    if (!make_unwritable(session.scratch().path(""), true))
        GTEST_SKIP() << "this system cannot make a folder unwritable here (Windows, or root "
                        "on a file system without the immutable flag)";
    const httplib::Result failed = session.save(one_glyph, font.at("version"));
    make_unwritable(session.scratch().path(""), false);
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->status, 500);
    EXPECT_NE(json::parse(failed->body).at("error").get<std::string>().find("not saved"),
              std::string::npos);
    EXPECT_EQ(session.file(), sample_font());
    // Never retried: said on the way out, and the status tells.
    EXPECT_EQ(session.quit(), 1);
    EXPECT_NE(session.server().errors().find("the last save failed"), std::string::npos);
}

TEST(FonteditServer, FullDiskLeavesTheFileAndASaveAfterItClearsTheFailure)
{
#ifndef STDIO_FAULTS
    GTEST_SKIP() << "the fault library is built for Linux only";
#else
    // Under AddressSanitizer the library comes before its runtime, which it then allows.
    const char* asan = std::getenv("ASAN_OPTIONS");
    Session session("font.txt", sample_font(),
                    {"LD_PRELOAD=" STDIO_FAULTS, "FONTPACK_FAULT=fwrite * 1 ENOSPC whole once",
                     std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") +
                         "verify_asan_link_order=0"});
    ASSERT_TRUE(session.server().started()) << session.server().errors();
    const json font = session.load();
    const httplib::Result failed = session.save(one_glyph, font.at("version"));
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->status, 500);
    EXPECT_NE(failed->body.find("No space left on device"), std::string::npos) << failed->body;
    EXPECT_EQ(session.file(), sample_font());
    const httplib::Result retried = session.save(one_glyph, font.at("version"));
    ASSERT_TRUE(retried);
    EXPECT_EQ(retried->status, 200);
    EXPECT_EQ(session.file(), block('A', {"XXXXXXXX"}));
    EXPECT_EQ(session.quit(), 0);
    EXPECT_EQ(session.server().errors(), "");
#endif
}

// A hard-linked FILE is rewritten in place; a full disk then cuts it short. The cut file is
// never taken for the font: loads are refused until a save writes it whole.
TEST(FonteditServer, CutShortRewriteIsRefusedUntilSavedWhole)
{
#ifndef STDIO_FAULTS
    GTEST_SKIP() << "the fault library is built for Linux only";
#else
    const char* asan = std::getenv("ASAN_OPTIONS");
    Session session("font.txt", sample_font(),
                    {"LD_PRELOAD=" STDIO_FAULTS, "FONTPACK_FAULT=fwrite font.txt 1 ENOSPC half once",
                     std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") +
                         "verify_asan_link_order=0"});
    ASSERT_TRUE(session.server().started()) << session.server().errors();
    std::filesystem::create_hard_link(session.scratch().path("font.txt"),
                                      session.scratch().path("other.txt"));
    const json font = session.load();
    const std::string edited = full_font().data;
    const httplib::Result failed = session.save(edited, font.at("version"));
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->status, 500);
    EXPECT_NE(failed->body.find("cut short"), std::string::npos) << failed->body;
    const httplib::Result refused = session.client().Get("/api/font", session.with_token());
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 500) << refused->body;
    EXPECT_NE(refused->body.find("save again"), std::string::npos) << refused->body;
    const httplib::Result retried = session.save(edited, font.at("version"));
    ASSERT_TRUE(retried);
    EXPECT_EQ(retried->status, 200) << retried->body;
    EXPECT_EQ(session.file(), unpacked(edited));
    EXPECT_FALSE(session.load().is_null());
    EXPECT_EQ(session.quit(), 0);
#endif
}

// Ctrl+C, kill and a closed terminal alike end it in order, with status zero; on Windows the
// console's Ctrl+C, even where it started with the console's Ctrl+C ignored.
TEST(FonteditServer, InterruptEndsWithStatusZero)
{
#ifdef _WIN32
    if (GetConsoleCP() == 0)
        GTEST_SKIP() << "no console to send Ctrl+C through: wine gives none to a program started "
                        "through pipes, so .ci/windows runs this case again in a terminal";
    const int signals[] = {SIGINT};
#else
    const int signals[] = {SIGINT, SIGTERM, SIGHUP};
#endif
    for (int signal : signals) {
        SCOPED_TRACE(signal);
        Session session("font.txt", sample_font());
        ASSERT_TRUE(session.server().started());
        ASSERT_TRUE(session.server().interrupt(signal));
        EXPECT_EQ(session.server().wait(20), 0);
        EXPECT_EQ(session.server().errors(), "");
        EXPECT_EQ(session.file(), sample_font());
    }
}

} // namespace

#ifndef _WIN32
namespace {

// FILE as a symbolic link with modes of its own: the save writes the file it leads to and
// keeps the link a link, and the modes.
TEST(FonteditServer, SaveWritesThroughALinkAndKeepsTheModes)
{
    Scratch scratch;
    scratch.write("drawing.txt", sample_font());
    chmod(scratch.path("drawing.txt").c_str(), 0640);
    std::filesystem::create_symlink("drawing.txt", scratch.path("font.txt"));
    ServerProcess server(FONTEDIT, {"--no-browser"}, scratch.path(""));
    ASSERT_TRUE(server.started()) << server.errors();
    httplib::Client client("127.0.0.1", server.port());
    const httplib::Result loaded = client.Get("/api/font", {{token_header, server.token()}});
    ASSERT_TRUE(loaded);
    const std::string version = std::to_string(json::parse(loaded->body).at("version").get<int>());
    const httplib::Result saved =
        client.Put("/api/font", {{token_header, server.token()}, {"X-Font-Version", version}},
                   one_glyph, "application/octet-stream");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->status, 200) << saved->body;
    EXPECT_TRUE(std::filesystem::is_symlink(scratch.path("font.txt")));
    EXPECT_EQ(scratch.read("drawing.txt"), block('A', {"XXXXXXXX"}));
    struct stat modes {};
    stat(scratch.path("drawing.txt").c_str(), &modes);
    EXPECT_EQ(modes.st_mode & 07777, 0640u);
}

} // namespace
#endif

namespace {

// A font without glyphs: an empty file opens, and deleting every glyph saves one.
TEST(FonteditServer, EmptyFontOpensAndEveryGlyphDeletedSavesAnEmptyFile)
{
    for (const char* name : {"font.txt", "font.dat"}) {
        SCOPED_TRACE(name);
        Session empty(name, "");
        const json none = empty.load();
        ASSERT_FALSE(none.is_null()) << empty.server().errors();
        EXPECT_EQ(records_of(none), "");
        Session session(name, name == std::string("font.txt") ? sample_font() : full_font().data);
        const httplib::Result saved = session.save("", session.load().at("version"));
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->status, 200) << saved->body;
        EXPECT_EQ(session.file(), "");
    }
}

} // namespace

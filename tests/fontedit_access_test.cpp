// The gate of fontedit's server, and its command line: every request that must be refused is,
// with FILE left as it was, and runs that never serve end with their message; the browser is
// started without the token on a command line.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/fontedit_session.h"

namespace {

struct Refusal {
    const char* name;
    const char* method;
    const char* path;
    httplib::Headers headers; // "TOKEN" stands for the right token
    bool with_token;
    std::string body;
    int status;
};

std::ostream& operator<<(std::ostream& os, const Refusal& r) { return os << r.name; }

class Refusals : public testing::TestWithParam<Refusal> {};

TEST_P(Refusals, AreRefusedAndLeaveTheFile)
{
    const Refusal& r = GetParam();
    const std::string original = sample_font();
    Session session("font.txt", original);
    ASSERT_TRUE(session.server().started());
    const std::string port = std::to_string(session.server().port());
    httplib::Headers headers;
    for (const auto& header : r.headers) {
        std::string value = header.second;
        const std::size_t at = value.find("PORT");
        if (at != std::string::npos)
            value.replace(at, 4, port);
        headers.emplace(header.first, value);
    }
    if (r.with_token)
        headers.emplace(token_header, session.server().token());
    std::string path = r.path;
    if (path.find("TOKEN") != std::string::npos)
        path.replace(path.find("TOKEN"), 5, session.server().token());
    const json before = session.load();
    if (std::string(r.method) == "PUT")
        headers.emplace("X-Font-Version", std::to_string(before.at("version").get<int>()));

    httplib::Result result = std::string(r.method) == "GET"
                                 ? session.client().Get(path, headers)
                             : std::string(r.method) == "PUT"
                                 ? session.client().Put(path, headers, r.body,
                                                        "application/octet-stream")
                                 : session.client().Post(path, headers, r.body, "text/plain");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, r.status) << result->body;
    EXPECT_EQ(session.file(), original);
    // Still serving, and still the same version: nothing was saved or quit.
    EXPECT_EQ(session.load().at("version"), before.at("version"));
    EXPECT_EQ(session.quit(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Server, Refusals,
    testing::Values(
        Refusal{"no_token", "PUT", "/api/font", {}, false, one_glyph, 403},
        Refusal{"wrong_token", "PUT", "/api/font", {{token_header, "0123456789abcdef0123456789abcdef"}},
                false, one_glyph, 403},
        Refusal{"token_cut_short", "GET", "/api/font", {{token_header, "0"}}, false, "", 403},
        Refusal{"token_in_query", "GET", "/api/font?token=TOKEN", {}, false, "", 403},
        Refusal{"records_without_token", "GET", "/api/records", {{"X-Font-Version", "1"}}, false,
                "", 403},
        Refusal{"quit_without_token", "POST", "/api/quit", {}, false, "", 403},
        Refusal{"reference_without_token", "GET", "/api/reference", {}, false, "", 403},
        Refusal{"reference_to_foreign_host", "GET", "/api/reference",
                {{"Host", "attacker.example:PORT"}}, true, "", 403},
        Refusal{"foreign_host", "PUT", "/api/font", {{"Host", "attacker.example:PORT"}}, true,
                one_glyph, 403},
        Refusal{"rebound_name", "GET", "/api/font", {{"Host", "localhost.attacker.example:PORT"}},
                true, "", 403},
        Refusal{"other_port", "GET", "/", {{"Host", "127.0.0.1:1"}}, false, "", 403},
        Refusal{"host_without_port", "GET", "/api/font", {{"Host", "localhost"}}, true, "", 403},
        Refusal{"foreign_origin", "PUT", "/api/font", {{"Origin", "http://attacker.example"}},
                true, one_glyph, 403},
        Refusal{"null_origin", "PUT", "/api/font", {{"Origin", "null"}}, true, one_glyph, 403},
        Refusal{"https_origin", "POST", "/api/quit", {{"Origin", "https://127.0.0.1:PORT"}},
                true, "", 403},
        Refusal{"body_too_large", "PUT", "/api/font", {}, true,
                std::string(65536 * 13 + 13, 'A'), 413},
        Refusal{"part_of_a_record", "PUT", "/api/font", {}, true, one_glyph + "A", 400},
        Refusal{"no_version", "PUT", "/api/font", {{"X-Font-Version", "x"}}, true, one_glyph,
                400},
        Refusal{"unknown_path", "GET", "/api/file", {}, true, "", 404},
        Refusal{"file_name_in_path", "GET", "/..%2ffont.txt", {}, true, "", 404}),
    testing::PrintToStringParamName());

// A port that another program holds, here another fontedit: refused with status 1, as a
// file that cannot be had is, and the one that holds it serves on.
TEST(FonteditCommandLine, PortTakenIsStatusOne)
{
    Session first("font.txt", sample_font());
    ASSERT_TRUE(first.server().started());
    const std::string port = std::to_string(first.server().port());
    Scratch scratch;
    scratch.write("font.txt", sample_font());
    const RunResult second = run_words(scratch, {FONTEDIT, "--no-browser", "--port=" + port});
    EXPECT_EQ(second.status, 1);
    EXPECT_EQ(second.err,
              "fontedit: cannot listen on 127.0.0.1:" + port + ": the port is in use\n");
    EXPECT_FALSE(first.load().is_null());
}

// A FILE named outside Windows' ANSI code page is the file opened, named as typed and saved;
// the file of the name that the code page's nearest letters make of it stays as it was.
TEST(FonteditCommandLine, OpensAndSavesTheFileAsNamed)
{
    Session session("Ωmega.txt", sample_font());
    ASSERT_TRUE(session.server().started());
    EXPECT_EQ(session.server().first_line().rfind("fontedit: editing Ωmega.txt at ", 0), 0u)
        << session.server().first_line();
    session.scratch().write("Omega.txt", "not the named file\n");
    const json font = session.load();
    ASSERT_FALSE(font.is_null());
    const std::string edited = records_of(font) + glyph_of_code(1, 2);
    const httplib::Result saved = session.save(edited, font.at("version"));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->status, 200) << saved->body;
    EXPECT_EQ(session.file(), unpacked(edited));
    EXPECT_EQ(session.scratch().read("Omega.txt"), "not the named file\n");
    EXPECT_EQ(session.quit(), 0);
}

TEST(FonteditCommandLine, HelpAndVersionAnswerAndEnd)
{
    Scratch scratch;
    for (const char* asked : {"--help", "-h"}) {
        const RunResult help = run_words(scratch, {FONTEDIT, asked});
        EXPECT_EQ(help.status, 0) << asked;
        EXPECT_EQ(printed_text(help.out).rfind("Usage: fontedit [OPTION]... [FILE]\n", 0), 0u)
            << asked;
    }
    const RunResult version = run_words(scratch, {FONTEDIT, "--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(printed_text(version.out), "fontedit " FONTPACK_VERSION "\n");
}

// Runs that never serve: each prints its words and ends.
struct Refused {
    const char* name;
    std::vector<std::string> words;
    std::string file; // font.txt's bytes, if there is one
    int status;
    std::string err_part;
};

std::ostream& operator<<(std::ostream& os, const Refused& r) { return os << r.name; }

class RefusedRuns : public testing::TestWithParam<Refused> {};

TEST_P(RefusedRuns, EndWithTheirMessage)
{
    const Refused& r = GetParam();
    Scratch scratch;
    if (!r.file.empty())
        scratch.write("font.txt", r.file);
    std::vector<std::string> words{FONTEDIT};
    words.insert(words.end(), r.words.begin(), r.words.end());
    const RunResult run = run_words(scratch, words);
    EXPECT_EQ(run.status, r.status);
    EXPECT_NE(run.err.find(r.err_part), std::string::npos) << run.err;
    if (!r.file.empty()) {
        EXPECT_EQ(scratch.read("font.txt"), r.file);
    }
}

INSTANTIATE_TEST_SUITE_P(
    CommandLine, RefusedRuns,
    testing::Values(
        Refused{"text_with_an_error", {"--no-browser"}, "A\r\nXXXXXXX\r\n", 1,
                "font.txt:2:8: error: "},
        Refused{"fix_is_named", {"--no-browser"}, "A\nXXXXXXXX\n", 1,
                "not opened: 2 errors; 'fontcheck --fix font.txt'"},
        Refused{"missing_file", {"--no-browser", "none.txt"}, "", 1,
                "fontedit: none.txt: cannot read: "},
        Refused{"unknown_option", {"--colour"}, "", 2, "unknown option '--colour'"},
        Refused{"bad_port", {"--port", "70000"}, "", 2, "--port takes a port number"},
        Refused{"port_without_a_value", {"--port"}, "", 2, "option '--port' wants a value"},
        Refused{"two_files", {"a.txt", "b.txt"}, "", 2, "one FILE only"},
        Refused{"reference_without_a_file", {"--reference="}, "", 2,
                "--reference wants a file"}),
    testing::PrintToStringParamName());

// A file that plainly is no font text gets the one line that fontcheck gives it, saying what
// it is and what converts it, instead of the checker's errors for its every line.
struct OtherFile {
    const char* name;
    const char* file;
    std::string bytes;  // empty: made from the sample font by the real fontconv, as `file`
    std::string start;  // of the message, after "FILE:1:1: error: "
};

std::ostream& operator<<(std::ostream& os, const OtherFile& c) { return os << c.name; }

class NotAFontText : public testing::TestWithParam<OtherFile> {};

TEST_P(NotAFontText, GetsTheOneLineThatFontcheckGives)
{
    const OtherFile& c = GetParam();
    Scratch scratch;
    if (c.bytes.empty()) {
#ifdef FONTCONV
        scratch.write("font.txt", sample_font());
        ASSERT_EQ(run_words(scratch, {FONTCONV, "font.txt", c.file}).status, 0);
#else
        GTEST_SKIP() << "fontconv is not built (it needs libpng, FreeType and zlib)";
#endif
    } else {
        scratch.write(c.file, c.bytes);
    }
    const std::string bytes = scratch.read(c.file);
    const RunResult edit = run_words(scratch, {FONTEDIT, "--no-browser", c.file});
    const RunResult check = run_words(scratch, {FONTCHECK, c.file});
    EXPECT_EQ(edit.status, 1);
    EXPECT_EQ(edit.err, check.err);
    EXPECT_EQ(edit.err.rfind(std::string(c.file) + ":1:1: error: " + c.start, 0), 0u) << edit.err;
    EXPECT_EQ(edit.err.find('\n'), edit.err.size() - 1) << edit.err;
    EXPECT_EQ(scratch.read(c.file), bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Files, NotAFontText,
    testing::Values(
        // fontedit opens a chart or a BDF font by their endings (fontedit_formats_test.cpp);
        // under a text's name, or as a form that no reader reads, each is one line.
        OtherFile{"header", "font.h", "", "this is C source, not a font text; "},
        OtherFile{"bdf_named_text", "font.txt", std::string("STARTFONT 2.1\n"),
                  "this is a BDF font, not a font text; fontconv converts it: fontconv "
                  "--from=bdf font.txt OUTPUT.txt"},
        OtherFile{"notes", "notes.txt", "fontpack notes\n\nThese are the notes that go with it.\n",
                  "this does not seem to be a font text: "}),
    testing::PrintToStringParamName());

// Past the glyphs that fontedit edits: the one error, without the warnings of its repeated
// codes or a repair that cannot help.
TEST(FonteditCommandLine, TooManyGlyphsIsOneErrorWithoutARepair)
{
    std::string text;
    for (int i = 0; i < 65537; ++i)
        text += block('A', {"XXXXXXXX"});
    Scratch scratch;
    scratch.write("font.txt", text);
    const RunResult run = run_words(scratch, {FONTEDIT, "--no-browser"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "font.txt: error: 65537 glyphs, more than the 65536 that fontedit edits\n"
                       "fontedit: font.txt: not opened\n");
}

} // namespace

#ifndef _WIN32
namespace {

// The browser is started with xdg-open on a page of the user's own that sends it on to the
// address: the token is on no command line, which every user can read, and the page is
// readable by its owner alone and gone when fontedit ends.
TEST(FonteditBrowser, XdgOpenGetsAPrivatePageThatLeadsToTheAddress)
{
    Scratch scratch;
    scratch.write("font.txt", sample_font());
    const std::filesystem::path bin = scratch.outside("bin");
    std::filesystem::create_directory(bin);
    std::filesystem::create_directory(scratch.outside("run"));
    const std::string seen = scratch.outside("seen").string();
    {
        std::ofstream script(bin / "xdg-open");
        script << "#!/bin/sh\npage=${1#file://}\n"
               << "stat -c %a \"$page\" \"${page%/*}\" > '" << seen << ".modes'\n"
               << "cat \"$page\" > '" << seen << ".page'\n"
               << "printf '%s' \"$1\" > '" << seen << "'\n";
    }
    std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
    const char* path = std::getenv("PATH");
    ServerProcess server(FONTEDIT, {}, scratch.path(""),
                         {"PATH=" + bin.string() + ":" + (path ? path : ""),
                          "XDG_RUNTIME_DIR=" + scratch.outside("run").string()});
    ASSERT_TRUE(server.started()) << server.errors();
    for (int wait = 0; wait < 500 && read_whole(seen).empty(); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const std::string argument = read_whole(seen);
    ASSERT_EQ(argument.rfind("file://" + scratch.outside("run").string() + "/fontedit-", 0), 0u)
        << argument;
    EXPECT_EQ(argument.find(server.token()), std::string::npos);
    EXPECT_EQ(read_whole(seen + ".modes"), "600\n700\n");
    const std::string address = "http://127.0.0.1:" + std::to_string(server.port()) + "/#" +
                                server.token();
    EXPECT_NE(read_whole(seen + ".page").find("url=" + address + "\""), std::string::npos);

    httplib::Client client("127.0.0.1", server.port());
    client.Post("/api/quit", {{token_header, server.token()}}, "", "text/plain");
    EXPECT_EQ(server.wait(20), 0);
    EXPECT_FALSE(std::filesystem::exists(argument.substr(7)));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(argument.substr(7)).parent_path()));
}

} // namespace
#endif

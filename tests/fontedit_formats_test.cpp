// fontedit on the forms that fontconv reads and writes: a file of any readable form opens as
// fontconv reads it, with its reading options and in its words, and is saved to the .txt or
// .dat that the first save names, a plain name checked strictly; an export is fontconv's file.
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/fontedit_session.h"

namespace fs = std::filesystem;

namespace {

// fontconv is built wherever fontedit is: both need the formats library.

const char x11_fonts[] = "/usr/share/fonts/X11/misc/";

struct OpenedFile {
    const char* name;
    const char* file;
    const char* installed;  // a font of the system's, or null: made by fontconv from the
                            // 256-glyph text
    std::vector<std::string> options;
    const char* save_as;    // the name offered for the first save
};

std::ostream& operator<<(std::ostream& os, const OpenedFile& c) { return os << c.name; }

class OpensEveryReadableForm : public testing::TestWithParam<OpenedFile> {};

// Opened, it holds fontconv's glyphs and notes; the first save writes fontconv's text under the
// name the page gives and leaves the opened file alone; later saves go to that text.
TEST_P(OpensEveryReadableForm, AsFontconvReadsItAndSavesToTheNamedText)
{
    const OpenedFile& c = GetParam();
    Scratch made;
    std::string bytes;
    if (c.installed) {
        bytes = read_whole(std::string(x11_fonts) + c.installed);
        if (bytes.empty())
            GTEST_SKIP() << x11_fonts << c.installed << " is not installed (xfonts-base)";
        made.write(c.file, bytes);
    } else {
        made.write("font.txt", full_text());
        ASSERT_EQ(run_words(made, {FONTCONV, "font.txt", c.file}).status, 0);
        bytes = made.read(c.file);
    }
    std::vector<std::string> words = {FONTCONV};
    words.insert(words.end(), c.options.begin(), c.options.end());
    words.insert(words.end(), {c.file, "expected.txt"});
    const RunResult converted = run_words(made, words);
    ASSERT_EQ(converted.status, 0) << converted.err;
    words.back() = "expected.dat";
    ASSERT_EQ(run_words(made, words).status, 0);

    Session session(c.file, bytes, {}, {}, c.options);
    ASSERT_TRUE(session.server().started()) << session.server().errors();
    const json font = session.load();
    EXPECT_EQ(records_of(font), made.read("expected.dat"));
    EXPECT_EQ(font.value("saveAs", ""), c.save_as);

    // Without a name the first save is refused, and nothing is written.
    const std::string records = records_of(font);
    EXPECT_EQ(session.save(records, font.at("version"))->status, 400);
    const httplib::Result first = session.save(records, font.at("version"),
                                               {{"X-Font-Save-As", c.save_as}});
    ASSERT_EQ(first->status, 200) << first->body;
    EXPECT_EQ(json::parse(first->body).at("file"), c.save_as);
    EXPECT_EQ(session.file(c.save_as), made.read("expected.txt"));
    EXPECT_EQ(session.file(), bytes);

    const std::string edited = records.substr(0, records.size() - 13);
    const json reloaded = session.load();
    EXPECT_EQ(reloaded.at("file"), c.save_as);
    EXPECT_FALSE(reloaded.contains("saveAs"));
    EXPECT_EQ(session.save(edited, reloaded.at("version"))->status, 200);
    EXPECT_EQ(session.file(c.save_as), unpacked(edited));
    EXPECT_EQ(session.save(edited, reloaded.at("version").get<int>() + 1,
                           {{"X-Font-Save-As", "other.txt"}})->status, 400);
    EXPECT_FALSE(session.scratch().exists("other.txt"));
    EXPECT_EQ(session.file(), bytes);

    EXPECT_EQ(session.quit(), 0);
    EXPECT_EQ(session.server().errors(), as_fontedit(converted.err));
}

INSTANTIATE_TEST_SUITE_P(
    Forms, OpensEveryReadableForm,
    testing::Values(
        OpenedFile{"chart", "chart.png", nullptr, {}, "chart.txt"},
        OpenedFile{"bdf", "font.bdf", nullptr, {}, "font.txt"},
        OpenedFile{"psf", "font.psf.gz", nullptr, {}, "font.txt"},
        OpenedFile{"pcf", "clR8x12.pcf.gz", "clR8x12.pcf.gz", {}, "clR8x12.txt"},
        // 13 rows, cut to 12 with a note for each glyph that loses a pixel.
        OpenedFile{"clipped", "8x13.pcf.gz", "8x13.pcf.gz", {"--clip"}, "8x13.txt"},
        OpenedFile{"charset", "6x12-ISO8859-5.pcf.gz", "6x12-ISO8859-5.pcf.gz",
                   {"--charset=koi8-r"}, "6x12-ISO8859-5.txt"}),
    testing::PrintToStringParamName());

struct RefusedOpen {
    const char* name;
    std::vector<std::string> words;  // the options and FILE
    std::string bytes;               // of FILE
};

std::ostream& operator<<(std::ostream& os, const RefusedOpen& c) { return os << c.name; }

class RefusesInFontconvsWords : public testing::TestWithParam<RefusedOpen> {};

TEST_P(RefusesInFontconvsWords, WithItsStatusAndNothingWritten)
{
    const RefusedOpen& c = GetParam();
    Scratch scratch;
    scratch.write(c.words.back(), c.bytes);
    std::vector<std::string> words = {FONTCONV};
    words.insert(words.end(), c.words.begin(), c.words.end());
    words.push_back("out.txt");
    const RunResult converted = run_words(scratch, words);
    words = {FONTEDIT, "--no-browser"};
    words.insert(words.end(), c.words.begin(), c.words.end());
    const RunResult edited = run_words(scratch, words);
    EXPECT_NE(converted.status, 0);
    EXPECT_EQ(edited.status, converted.status);
    EXPECT_EQ(edited.err, as_fontedit(converted.err));
    EXPECT_EQ(edited.out, "");
    EXPECT_EQ(scratch.read(c.words.back()), c.bytes);
    EXPECT_FALSE(scratch.exists("out.txt"));
}

const std::string psf2_start("\x72\xb5\x4a\x86", 4);

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusesInFontconvsWords,
    testing::Values(
        RefusedOpen{"broken_psf", {"font.psf"}, psf2_start + std::string(28, '\xff')},
        RefusedOpen{"other_form_inside", {"font.psf"}, "STARTFONT 2.1\n"},
        RefusedOpen{"size_on_a_text", {"--size=8", "font.txt"}, ""},
        RefusedOpen{"fitting_on_a_chart", {"--fit", "font.png"}, ""},
        RefusedOpen{"size_out_of_bounds", {"--size=0", "font.bdf"}, ""},
        RefusedOpen{"two_fittings", {"--fit", "--skip", "font.bdf"}, ""},
        RefusedOpen{"unknown_charset", {"--charset=klingon", "font.psf"}, ""}),
    testing::PrintToStringParamName());

TEST(FonteditReadingOptions, CharsetListIsFontconvs)
{
    Scratch scratch;
    const RunResult edited = run_words(scratch, {FONTEDIT, "--charset=list"});
    const RunResult converted = run_words(scratch, {FONTCONV, "--charset=list"});
    EXPECT_EQ(edited.status, 0);
    EXPECT_NE(edited.out, "");
    EXPECT_EQ(edited.out, converted.out);
}

// A font opened from another form, ready for its first save.
class Imported {
public:
    Imported() : session_("font.psf", psf(), {}, {}, {}) { font_ = session_.load(); }

    static std::string psf()
    {
        Scratch scratch;
        scratch.write("font.txt", sample_font());
        run_words(scratch, {FONTCONV, "font.txt", "font.psf"});
        return scratch.read("font.psf");
    }

    Session& session() { return session_; }
    httplib::Result save_as(const std::string& name, httplib::Headers headers = {})
    {
        headers.emplace("X-Font-Save-As", name);
        return session_.save(records_of(font_), font_.at("version"), headers);
    }
    std::string records() const { return records_of(font_); }

private:
    Session session_;
    json font_;
};

// Every name but a plain .txt or .dat in the opened file's folder is refused with 400 and
// its reason, writes nothing, and leaves the font to be named again.
TEST(FonteditSaveAs, RefusesEveryNameButAPlainTextOrDataBesideTheFile)
{
    Imported imported;
    Session& session = imported.session();
    ASSERT_TRUE(session.server().started());
    const fs::path folder = session.scratch().path("");
    fs::create_directory(folder / "sub");
    session.scratch().write("elsewhere.txt", "");
    // Wine, and Windows without the right to make them, has no symbolic links.
    std::error_code no_links;
    fs::create_symlink(session.scratch().outside("outside.txt"), folder / "link.txt", no_links);
    fs::create_directory(folder / "folder.txt");
    const struct {
        const char* name;
        const char* why;  // the start of the reason after "'NAME' is not taken: "
    } refused[] = {
        {"../font.txt", "a plain file name"},
        {"sub/font.txt", "a plain file name"},
        {"sub\\font.txt", "a plain file name"},
        {"/tmp/font.txt", "a plain file name"},
        {"C:font.txt", "no control character"},
        {"..txt", "no \"..\""},
        {"a..txt", "no \"..\""},
        {".font.txt", "a name that starts with neither"},
        {"-font.txt", "a name that starts with neither"},
        {"font.psf", "a name that ends in .txt or .dat"},
        {"font.txt.png", "a name that ends in .txt or .dat"},
        {"font", "a name that ends in .txt or .dat"},
        {".txt", "a name that starts with neither"},
        {"con.txt", "no name that Windows keeps"},
        {"Com1.dat", "no name that Windows keeps"},
        {"NUL .txt", "no name that Windows keeps"},
        {"link.txt", "it is a link"},
        {"folder.txt", "it is no plain file"},
    };
    const std::string long_name = std::string(252, 'x') + ".txt";
    for (const auto& c : refused) {
        if (no_links && std::string(c.name) == "link.txt")
            continue;
        const httplib::Result result = imported.save_as(c.name);
        ASSERT_TRUE(result) << c.name;
        EXPECT_EQ(result->status, 400) << c.name;
        const std::string error = json::parse(result->body).value("error", "");
        EXPECT_EQ(error.rfind("'" + std::string(c.name) + "' is not taken: " + c.why, 0), 0u)
            << c.name << ": " << error;
    }
    EXPECT_EQ(imported.save_as(long_name)->status, 400);
    EXPECT_FALSE(fs::exists(session.scratch().outside("outside.txt")));
    EXPECT_FALSE(fs::exists(session.scratch().outside("font.txt")));
    EXPECT_FALSE(session.scratch().exists("sub/font.txt"));
    EXPECT_EQ(session.load().value("saveAs", ""), "font.txt");

    // A file of the name is a conflict until the page says to overwrite it.
    const httplib::Result existing = imported.save_as("elsewhere.txt");
    EXPECT_EQ(existing->status, 409);
    EXPECT_EQ(session.file("elsewhere.txt"), "");
    EXPECT_EQ(imported.save_as("elsewhere.txt", {{"X-Font-Overwrite", "yes"}})->status, 200);
    EXPECT_EQ(session.file("elsewhere.txt"), unpacked(imported.records()));
    EXPECT_EQ(session.quit(), 0);
}

// The name's ending in any case picks the form: font.dat's records for .DAT.
TEST(FonteditSaveAs, DataNameInAnyCaseSavesTheRecords)
{
    Imported imported;
    ASSERT_EQ(imported.save_as("Font.DAT")->status, 200);
    EXPECT_EQ(imported.session().file("Font.DAT"), imported.records());
    EXPECT_EQ(imported.session().load().at("form"), "data");
    EXPECT_EQ(imported.session().quit(), 0);
}

struct ExportedForm {
    const char* name;
    std::string query;                // after /api/export?
    std::vector<std::string> options; // fontconv's for the same file
    const char* file;                 // fontconv's output and the download's name
};

std::ostream& operator<<(std::ostream& os, const ExportedForm& c) { return os << c.name; }

class ExportsEveryWrittenForm : public testing::TestWithParam<ExportedForm> {};

// An export of the records the page holds is fontconv's file of the saved font, named for
// the edited file, and fontedit writes nothing.
TEST_P(ExportsEveryWrittenForm, AsFontconvWritesItAndWritesNothing)
{
    const ExportedForm& c = GetParam();
    Session session("clR8x12.txt", full_text());
    ASSERT_TRUE(session.server().started());
    Scratch expected;
    expected.write("clR8x12.txt", full_text());
    std::vector<std::string> words = {FONTCONV};
    words.insert(words.end(), c.options.begin(), c.options.end());
    words.insert(words.end(), {"clR8x12.txt", c.file});
    const RunResult converted = run_words(expected, words);
    ASSERT_EQ(converted.status, 0) << converted.err;

    const httplib::Result result = session.client().Post(
        "/api/export?" + c.query, session.with_token(), full_data(), "application/octet-stream");
    ASSERT_TRUE(result);
    ASSERT_EQ(result->status, 200) << result->body;
    EXPECT_EQ(result->body, expected.read(c.file));
    EXPECT_EQ(result->get_header_value("Content-Disposition"),
              "attachment; filename=\"" + std::string(c.file) + "\"");
    std::vector<std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(session.scratch().path("")))
        files.push_back(entry.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{"clR8x12.txt"});
    EXPECT_EQ(session.quit(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, ExportsEveryWrittenForm,
    testing::Values(
        ExportedForm{"dat", "form=dat", {}, "clR8x12.dat"},
        ExportedForm{"txt", "form=txt", {}, "clR8x12.txt"},
        ExportedForm{"chart", "form=png", {}, "clR8x12.png"},
        ExportedForm{"header", "form=h", {}, "clR8x12.h"},
        ExportedForm{"header_pages", "form=h&layout=pages", {"--layout=pages"}, "clR8x12.h"},
        ExportedForm{"gfx", "form=gfx.h", {}, "clR8x12.gfx.h"},
        ExportedForm{"u8g2", "form=u8g2.h", {}, "clR8x12.u8g2.h"},
        ExportedForm{"bdf", "form=bdf", {}, "clR8x12.bdf"},
        ExportedForm{"psf", "form=psf", {}, "clR8x12.psf"},
        ExportedForm{"psf_gz", "form=psf.gz", {}, "clR8x12.psf.gz"},
        ExportedForm{"sample", "form=sample&sample=Hi%5Cn%5Cx01%C3%A9%E2%82%AC",
                     {"--sample=Hi\\n\\x01\xC3\xA9\xE2\x82\xAC"}, "clR8x12-sample.png"}),
    testing::PrintToStringParamName());

// A request that names no form fontconv writes, or options that the form does not take, is
// refused with 400.
TEST(FonteditExport, RefusesWhatNamesNoFormOrOptionsItDoesNotTake)
{
    Session session("font.txt", sample_font());
    ASSERT_TRUE(session.server().started());
    const std::string records = records_of(session.load());
    for (const char* query :
         {"", "form=jpg", "form=pcf", "form=.h", "form=H", "form=x.h", "form=png&layout=pages",
          "form=h&layout=columns", "form=h&sample=x", "form=sample", "form=sample&sample=%5Cx4"}) {
        const httplib::Result result = session.client().Post(
            std::string("/api/export?") + query, session.with_token(), records,
            "application/octet-stream");
        ASSERT_TRUE(result) << query;
        EXPECT_EQ(result->status, 400) << query << ": " << result->body;
    }
    const httplib::Result cut = session.client().Post(
        "/api/export?form=h", session.with_token(), records.substr(1), "application/octet-stream");
    EXPECT_EQ(cut->status, 400);
    const httplib::Result as_form = session.client().Post(
        "/api/export", session.with_token(), "form=h", "application/x-www-form-urlencoded");
    EXPECT_EQ(as_form->status, 415);
    const httplib::Result without_token = session.client().Post(
        "/api/export?form=h", records, "application/octet-stream");
    EXPECT_EQ(without_token->status, 403);
    EXPECT_EQ(session.quit(), 0);
}

} // namespace

// fontedit --reference=FILE2: a second font of any form that fontconv reads, given to the page
// as fontconv reads it and never written, refused in the words of the edited file's refusals.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/fontedit_session.h"

namespace {

const char x11_fonts[] = "/usr/share/fonts/X11/misc/";

// The reference's records as /api/reference gives them, or its status as "STATUS".
std::string load_reference(Session& session)
{
    const httplib::Result result = session.client().Get("/api/reference", session.with_token());
    if (!result)
        return "no answer";
    if (result->status != 200)
        return std::to_string(result->status);
    EXPECT_EQ(result->get_header_value("Content-Type"), "application/octet-stream");
    return result->body;
}

struct ReferenceCase {
    const char* name;
    const char* file;
    const char* installed;  // a font of the system's, or null: made by fontconv from the
                            // 256-glyph text
    std::vector<std::string> options;
};

std::ostream& operator<<(std::ostream& os, const ReferenceCase& c) { return os << c.name; }

class ReferenceForms : public testing::TestWithParam<ReferenceCase> {};

// The reference's records are fontconv's conversion of it, with fontconv's notes; saves of
// the edited font leave the reference as it was, on disk and in the page's route.
TEST_P(ReferenceForms, GivesFontconvsRecordsAndIsNeverWritten)
{
    const ReferenceCase& c = GetParam();
    Scratch made;
    if (c.installed) {
        const std::string bytes = read_whole(std::string(x11_fonts) + c.installed);
        if (bytes.empty())
            GTEST_SKIP() << x11_fonts << c.installed << " is not installed (xfonts-base)";
        made.write(c.file, bytes);
    } else {
        made.write("full.txt", full_text());
        ASSERT_EQ(run_words(made, {FONTCONV, "full.txt", c.file}).status, 0);
    }
    const std::string reference = made.read(c.file);
    // Named by its whole path, as the edited font's folder is another.
    const std::string path = made.path(c.file).u8string();
    std::vector<std::string> words = {FONTCONV};
    words.insert(words.end(), c.options.begin(), c.options.end());
    words.insert(words.end(), {path, "expected.dat"});
    const RunResult converted = run_words(made, words);
    ASSERT_EQ(converted.status, 0) << converted.err;

    std::vector<std::string> options = c.options;
    options.push_back("--reference=" + path);
    Session session("font.txt", sample_font(), {}, {}, options);
    ASSERT_TRUE(session.server().started()) << session.server().errors();
    const std::string given = load_reference(session);
    EXPECT_EQ(given, made.read("expected.dat"));

    const json font = session.load();
    EXPECT_EQ(font.at("reference"), path);
    const std::string edited = records_of(font).substr(13);
    ASSERT_EQ(session.save(edited, font.at("version"))->status, 200);
    EXPECT_EQ(session.file(), unpacked(edited));
    EXPECT_EQ(made.read(c.file), reference);
    EXPECT_EQ(load_reference(session), given);
    EXPECT_EQ(session.quit(), 0);
    EXPECT_EQ(session.server().errors(), as_fontedit(converted.err));
}

INSTANTIATE_TEST_SUITE_P(
    Forms, ReferenceForms,
    testing::Values(
        ReferenceCase{"text", "reference.txt", nullptr, {}},
        ReferenceCase{"data", "reference.dat", nullptr, {}},
        ReferenceCase{"bdf", "reference.bdf", nullptr, {}},
        ReferenceCase{"pcf", "clR8x12.pcf.gz", "clR8x12.pcf.gz", {}},
        // Options that font.txt's reader does not take apply to the reference alone: 13 rows
        // cut to 12, with a note for each glyph that loses a pixel.
        ReferenceCase{"clipped", "8x13.pcf.gz", "8x13.pcf.gz", {"--clip"}},
        ReferenceCase{"charset", "6x12-ISO8859-5.pcf.gz", "6x12-ISO8859-5.pcf.gz",
                      {"--charset=koi8-r"}}),
    testing::PrintToStringParamName());

TEST(ReferenceFont, NoneGivenIsNullInTheStateAndNotFound)
{
    Session session("font.txt", sample_font());
    ASSERT_TRUE(session.server().started());
    EXPECT_TRUE(session.load().at("reference").is_null());
    EXPECT_EQ(load_reference(session), "404");
    EXPECT_EQ(session.quit(), 0);
}

// A reference that cannot be had ends the run before it serves, with the words and the status
// that the same file gets as the edited one; font.txt is the sample.
struct RefusedReference {
    const char* name;
    const char* file;
    std::string bytes;                    // of `file`; empty: there is none
    std::vector<std::string> with;        // the words with the reference
    std::vector<std::string> alone;       // the run that must say the same
};

std::ostream& operator<<(std::ostream& os, const RefusedReference& c) { return os << c.name; }

class RefusedReferences : public testing::TestWithParam<RefusedReference> {};

TEST_P(RefusedReferences, SayWhatTheEditedFileWouldGet)
{
    const RefusedReference& c = GetParam();
    Scratch scratch;
    scratch.write("font.txt", sample_font());
    if (!c.bytes.empty())
        scratch.write(c.file, c.bytes);
    std::vector<std::string> with = {FONTEDIT, "--no-browser"};
    with.insert(with.end(), c.with.begin(), c.with.end());
    std::vector<std::string> alone = {FONTEDIT, "--no-browser"};
    alone.insert(alone.end(), c.alone.begin(), c.alone.end());
    const RunResult expected = run_words(scratch, alone);
    ASSERT_NE(expected.status, 0);
    const RunResult run = run_words(scratch, with);
    EXPECT_EQ(run.status, expected.status);
    EXPECT_EQ(run.err, expected.err);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(scratch.read("font.txt"), sample_font());
    if (!c.bytes.empty()) {
        EXPECT_EQ(scratch.read(c.file), c.bytes);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, RefusedReferences,
    testing::Values(
        RefusedReference{"text_with_an_error", "reference.txt", "A\r\nXXXXXXX\r\n",
                         {"--reference=reference.txt", "font.txt"}, {"reference.txt"}},
        RefusedReference{"missing", "none.txt", "", {"--reference=none.txt"}, {"none.txt"}},
        RefusedReference{"bdf_as_text", "reference.txt", "STARTFONT 2.1\n",
                         {"--reference=reference.txt"}, {"reference.txt"}},
        RefusedReference{"bdf_refused", "reference.bdf", "STARTFONT 2.1\nENDFONT\n",
                         {"--reference=reference.bdf"}, {"reference.bdf"}},
        // An option that neither file's reader takes is refused in the edited file's words.
        RefusedReference{"option_neither_takes", "reference.txt", "",
                         {"--clip", "--reference=reference.txt", "font.txt"},
                         {"--clip", "font.txt"}}),
    testing::PrintToStringParamName());

} // namespace

// fontcheck on a real font of every code, the LF, CR, tab and space glyphs among them, as
// real editors leave it: the lines it names are the lines vim, grep -n and sed count, and
// the editor settings that the manual gives keep every byte of such a font.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/fontcheck_reference.h"
#include "tests/support/full_font.h"
#include "tests/support/scratch.h"

namespace fs = std::filesystem;

namespace {

// Where glyph G (from 1, in code order) starts.
std::size_t glyph_at(int glyph) { return static_cast<std::size_t>(glyph - 1) * 123; }

// The glyphs of the control characters that a line-based editor takes for line ends, and
// the whitespace that a trimming editor takes off.
constexpr int tab_glyph = 218;   // code 217
constexpr int lf_glyph = 219;    // code 218
constexpr int cr_glyph = 222;    // code 221
constexpr int space_glyph = 241; // code 240

RunResult fontcheck(const Scratch& scratch, const std::vector<std::string>& arguments)
{
    std::vector<std::string> words{FONTCHECK};
    words.insert(words.end(), arguments.begin(), arguments.end());
    return run_words(scratch, words);
}

TEST(FullFont, IsEveryCodeInTheWritersForm)
{
    REQUIRE_FULL_FONT();
    const std::string& text = full_font().text;
    ASSERT_EQ(text.size(), 256u * 123u);
    for (const auto& [glyph, character] :
         {std::pair{tab_glyph, '\t'}, {lf_glyph, '\n'}, {cr_glyph, '\r'}, {space_glyph, ' '}})
        EXPECT_EQ(text[glyph_at(glyph)], character) << "glyph " << glyph;
    Scratch scratch;
    scratch.write("font.txt", text);
    const RunResult run = fontcheck(scratch, {});
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
}

// ---- Editors -----------------------------------------------------------------------------

bool vim_installed() { return fs::exists("/usr/bin/vim"); }

// vim run headless on font.txt with the given settings: the Ex commands put a lowercase 'x'
// in place of the first 'X' on the line, as a designer clears a pixel, and write the file.
RunResult vim_edit(const Scratch& scratch, const std::vector<std::string>& settings, int line)
{
    std::vector<std::string> words{"/usr/bin/vim", "-es", "-N", "-u", "NONE", "-i", "NONE"};
    words.insert(words.end(), settings.begin(), settings.end());
    for (const std::string& command : {std::to_string(line) + "s/X/x/", std::string("wq")}) {
        words.push_back("-c");
        words.push_back(command);
    }
    words.push_back("font.txt");
    return run_words(scratch, words);
}

struct EditorCase {
    const char* name;
    std::vector<std::string> settings;
    bool keeps_every_byte;
};

void PrintTo(const EditorCase& c, std::ostream* out) { *out << c.name; }

class EditorSettings : public testing::TestWithParam<EditorCase> {};

// One pixel of a glyph past the LF and CR glyphs is changed on the line where vim
// sees it; fontcheck names that same line.
TEST_P(EditorSettings, ChangeOnePixelOfAFullFont)
{
    REQUIRE_FULL_FONT();
    if (!vim_installed())
        GTEST_SKIP() << "vim is not installed (Debian package vim)";
    const EditorCase& c = GetParam();
    const std::string& text = full_font().text;
    // Row 7 of the ')' glyph, past the LF and CR ones: its line counts the LF glyph's
    // header as a line of its own.
    const int glyph = space_glyph + 9;
    const std::size_t row = glyph_at(glyph) + 3 + 6 * 10;
    const int line = (glyph - 1) * 13 + 1 + 1 + 7;
    const std::size_t mark = text.find('X', row);
    ASSERT_LT(mark, row + 8) << "the row has a set pixel";
    Scratch scratch;
    scratch.write("font.txt", text);
    const RunResult edit = vim_edit(scratch, c.settings, line);
    ASSERT_EQ(edit.status, 0) << edit.err;
    const std::string edited = scratch.read("font.txt");
    std::string expected = text;
    expected[mark] = 'x';
    if (!c.keeps_every_byte) {
        EXPECT_NE(edited, expected);
        return;
    }
    EXPECT_EQ(edited, expected);
    const RunResult check = fontcheck(scratch, {});
    EXPECT_EQ(check.err,
              "font.txt:" + std::to_string(line) + ":" + std::to_string(mark - row + 1) +
                  ": warning: row 7 of glyph " + std::to_string(glyph) + " '" +
                  text[glyph_at(glyph)] + "' has 'x' in column " +
                  std::to_string(mark - row + 1) + ": 'x' is a clear pixel; only capital 'X' "
                  "sets one\n");
    EXPECT_EQ(check.status, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Vim, EditorSettings,
    testing::Values(
        // The manual's advice.
        EditorCase{"Binary", {"-b"}, true},
        // What the manual advised before: the LF glyph's lone LF makes vim read the file as
        // LF-ended lines, each with a CR at its end, which fileformat=dos then writes as
        // CR CR LF.
        EditorCase{"DosFileFormat",
                   {"-c", "set fileformat=dos nofixendofline nobomb fileencoding=latin1"},
                   false}),
    [](const testing::TestParamInfo<EditorCase>& info) { return std::string(info.param.name); });

} // namespace

// ---- Lines as editors count them ---------------------------------------------------------

// The LF glyph's header is two lines, the LF and its CR LF; the CR glyph's is one.
int line_of_row(int glyph, int row) { return (glyph - 1) * 13 + 1 + row + (glyph >= lf_glyph); }

struct PlaceCase {
    const char* name;
    int glyph;
    int row;
    int column; // of the mark changed
    std::string change;
    Fault fault;
    std::uint64_t reported_column; // where the fault is told: the mark, or the 8th's end
};

void PrintTo(const PlaceCase& c, std::ostream* out) { *out << c.name; }

class LinesOfAFullFont : public testing::TestWithParam<PlaceCase> {};

// fontcheck and fontconv, which reads font.txt through the same checker, name the line that
// sed and grep -n name.
TEST_P(LinesOfAFullFont, AreTheEditorsLines)
{
    REQUIRE_FULL_FONT();
    const PlaceCase& c = GetParam();
    const std::string& font = full_font().text;
    const std::size_t at = glyph_at(c.glyph) + 3 + static_cast<std::size_t>(c.row - 1) * 10 +
                           static_cast<std::size_t>(c.column - 1);
    const std::string text = with(font, at, 1, c.change);
    const int line = line_of_row(c.glyph, c.row);
    Scratch scratch;
    scratch.write("font.txt", text);
    if (fs::exists("/bin/sed")) {
        const RunResult sed = run_words(scratch, {"/bin/sed", "-n", std::to_string(line) + "p",
                                                  "font.txt"});
        EXPECT_EQ(sed.out, text.substr(at - static_cast<std::size_t>(c.column - 1),
                                       sed.out.size()))
            << "sed's line " << line;
    }
    // One fault, told at the line and of the glyph and row that were changed.
    const CheckResult result = check_text(text);
    ASSERT_EQ(result.diagnostics.size(), 1u) << rendered(result);
    const Diagnostic& d = result.diagnostics[0];
    EXPECT_EQ(d.fault, c.fault);
    EXPECT_EQ(d.line, static_cast<std::uint64_t>(line));
    EXPECT_EQ(d.column, c.reported_column);
    EXPECT_EQ(d.glyph, static_cast<std::uint64_t>(c.glyph));
    EXPECT_EQ(d.code, std::optional<std::uint8_t>(static_cast<std::uint8_t>(c.glyph - 1)));
    EXPECT_EQ(d.row, c.row);
    // The programs say just that.
    const std::string expected = diagnostic_line(d, "font.txt");
    const RunResult check = fontcheck(scratch, {});
    EXPECT_EQ(check.err, expected);
#ifdef FONTCONV
    const RunResult conversion = run_words(scratch, {FONTCONV, "font.txt", "font.dat"});
    EXPECT_EQ(conversion.err.substr(0, expected.size()), expected);
#endif
}

INSTANTIATE_TEST_SUITE_P(
    AroundTheLineEndGlyphs, LinesOfAFullFont,
    testing::Values(
        PlaceCase{"BeforeThem", 18, 3, 4, "x", Fault::other_mark, 4},
        PlaceCase{"InTheLineFeedGlyph", lf_glyph, 2, 2, "", Fault::mark_count, 8},
        PlaceCase{"InTheCarriageReturnGlyph", cr_glyph, 5, 8, "XX", Fault::mark_count, 9},
        PlaceCase{"AfterThem", space_glyph + 9, 7, 1, "\t", Fault::tab, 1}),
    [](const testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.name); });

// ---- What trimming editors do to a full font ---------------------------------------------

TEST(TrimmedFullFont, SpacesTakenOffComeBack)
{
    REQUIRE_FULL_FONT();
    const std::string& font = full_font().text;
    // The tab glyph keeps its header, so that the space glyph's, trimmed away, can only
    // have been a space; in a CR CR LF file that empty header is not the character CR, and
    // in a file of LF lines its 13 LFs are not the LF glyph's header and 11 rows.
    for (const std::string& text : {trimmed(font), each_line_end(trimmed(font), "\r\r\n"),
                                     each_line_end(trimmed(font), "\n")}) {
        Scratch scratch;
        scratch.write("font.txt", text);
        const RunResult run = fontcheck(scratch, {"--fix"});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(scratch.read("font.txt"), font);
    }
}

TEST(TrimmedFullFont, TabAndSpaceCannotBeToldApart)
{
    REQUIRE_FULL_FONT();
    const std::string text = trimmed(full_font().text, Trim::spaces_and_tabs);
    Scratch scratch;
    scratch.write("font.txt", text);
    const RunResult run = fontcheck(scratch, {"--fix"});
    EXPECT_EQ(run.err,
              "font.txt:2822:1: error: 2 header lines were trimmed empty, the first that of "
              "glyph 218: a tab cannot be told from a space, so --fix cannot give them their "
              "characters back\n"
              "fontcheck: font.txt: not changed: 1 error above cannot be fixed without "
              "guessing\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(scratch.read("font.txt"), text);
}

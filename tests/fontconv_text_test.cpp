// fontconv's text form end to end: every text that the checker passes gives fontpack's
// font.dat byte for byte, every text with an error is refused with exactly the checker's
// messages, and font.txt is written exactly as fontunpack writes it.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "common/counted.h"
#include "tests/support/fixtures.h"
#include "tests/support/in_process.h"
#include "tests/support/fontconv_support.h"
#include "tests/support/scratch.h"
#include "common/text_check/text_check.h"

using namespace fontpack;

namespace {

// What fontconv should print for a text: the checker's diagnostics in the compilers' form,
// and the count line when there is an error.
struct Verdict {
    // Errors alone decide between refusal and conversion. Warnings have no field here and show
    // only in err, so a text that converts can still have a non-empty err.
    std::uint64_t errors = 0;
    std::string err;
};

// Turns each diagnostic into its printed line as the checker reports it, so lines keeps the order
// of the reports. It counts nothing: the totals are read from the checker.
class Recorder : public TextCheckListener {
public:
    explicit Recorder(const std::string& name) : name_(name) {}
    void diagnostic(const Diagnostic& d) override
    {
        lines += diagnostic_line(d, name_);
    }
    std::string lines;

private:
    std::string name_;
};

// Runs the checker in this process over the whole text, fed as one piece, and builds from it the
// standard error that the tool must match exactly. finish() comes before the totals are read, so
// that what only the end of the text shows is counted too. The name goes into the diagnostics as
// given, but the count line says "standard input" for "<stdin>". Warnings join the count line only
// beside an error; on their own they leave just their diagnostic lines.
Verdict check(const std::string& text, const std::string& name)
{
    Recorder recorder(name);
    TextChecker checker(recorder);
    checker.feed(reinterpret_cast<const unsigned char*>(text.data()), text.size());
    checker.finish();
    Verdict verdict{checker.errors(), recorder.lines};
    if (verdict.errors)
        verdict.err += "fontconv: " + (name == "<stdin>" ? "standard input" : name) +
                       ": not converted: " + counted(checker.errors(), "error") +
                       (checker.warnings() ? ", " + counted(checker.warnings(), "warning") : "") +
                       "\n";
    return verdict;
}

enum class Outcome { converted, refused };

// Converts the text with fontconv and holds it to the checker's verdict and to fontpack.
void expect_converted_as_fontpack_would(const std::string& text,
                                        Outcome outcome = Outcome::converted)
{
    Scratch scratch;
    scratch.write("font.txt", text);
    const Verdict verdict = check(text, "font.txt");
    // The caller states the outcome, so a text that stops having the error it was made for fails
    // here instead of quietly passing through the other branch.
    ASSERT_EQ(verdict.errors > 0, outcome == Outcome::refused) << verdict.err;
    const ToolRun run = fontconv(scratch, {"font.txt", "font.dat"});
    EXPECT_EQ(run.out, "");
    // Compared for conversions too, since a text with warnings alone still prints them.
    EXPECT_EQ(run.err, verdict.err);
    if (verdict.errors) {
        EXPECT_EQ(run.status, 1);
        // The scratch directory started without a font.dat, so one found here could only come from
        // the refused run.
        EXPECT_FALSE(scratch.exists("font.dat"));
    } else {
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(scratch.read("font.dat"), fontpack_data(text));
    }
}

TEST(TextForm, SampleGivesFontpacksData)
{
    const std::string text = Scratch().read(SAMPLE_FONT);
    ASSERT_EQ(check(text, "font.txt").errors, 0u);
    expect_converted_as_fontpack_would(text);
}

// Ways to alter a clean text. Some give an error whatever the seed, while for bytes_changed and
// cut_short it depends on what the random draws hit.
enum class Damage { none, other_marks, bare_line_feeds, short_line, blank_lines_after,
                    bytes_changed, cut_short, no_last_line_end };

struct RandomCase {
    const char* name;
    Damage damage;
    unsigned seed;
    Outcome outcome;
};

std::ostream& operator<<(std::ostream& os, const RandomCase& c) { return os << c.name; }

// Relies on the layout of a clean text, 123 bytes a glyph: the code and its line end take 3, then
// 12 rows take 10 each, 8 marks and a line end. The text must hold at least one glyph, or the
// remainders would divide by zero.
std::string damaged(std::string text, Damage damage, std::mt19937& random)
{
    auto anywhere = [&] { return static_cast<std::size_t>(random() % text.size()); };
    switch (damage) {
    case Damage::none:
        break;
    case Damage::other_marks:
        // Offsets that are multiples of 123 hold the glyph codes. A code may itself be a space,
        // and changing it would change the font and not just its marks.
        for (std::size_t at = 0; at < text.size(); ++at)
            if (at % 123 != 0 && text[at] == ' ')
                text[at] = '.';
        break;
    case Damage::bare_line_feeds: {
        std::string bare;
        for (char c : text)
            if (c != '\r')
                bare += c;
        text = bare;
        break;
    }
    case Damage::short_line:
        // Removes the first mark of a random row in a random glyph. Glyph 2 and row 5, both from
        // zero, give 246 + 3 + 50 = 299.
        text.erase(123 * (random() % (text.size() / 123)) + 3 + 10 * (random() % 12), 1);
        break;
    case Damage::blank_lines_after:
        text += "\r\n\r\n";
        break;
    case Damage::bytes_changed:
        // The three places may coincide, and a new byte may equal the old one or land on a code,
        // so some seeds leave a text without errors.
        for (int i = 0; i < 3; ++i)
            text[anywhere()] = static_cast<char>(random());
        break;
    case Damage::cut_short:
        // Takes 1 to 100 bytes off the end, less than one glyph, so only the last glyph suffers.
        // Taking exactly 2 would give the same text as no_last_line_end, which converts.
        text.resize(text.size() - 1 - random() % 100);
        break;
    case Damage::no_last_line_end:
        text.resize(text.size() - 2);
        break;
    }
    return text;
}

class RandomText : public testing::TestWithParam<RandomCase> {};

// One generator supplies the glyph count (1 to 60), the font and then the damage. An extra or
// reordered draw anywhere along the way gives every seed another text, and the outcomes listed for
// the seeds may no longer hold.
TEST_P(RandomText, GivesFontpacksDataUnlessTheCheckerFindsAnError)
{
    const RandomCase& c = GetParam();
    std::mt19937 random(c.seed);
    const int glyphs = 1 + static_cast<int>(random() % 60);
    const std::string clean = fontunpack_in_process(data_of(random_font(random, glyphs)));
    const std::string text = damaged(clean, c.damage, random);
    expect_converted_as_fontpack_would(text, c.outcome);
}

INSTANTIATE_TEST_SUITE_P(
    Fonts, RandomText,
    testing::Values(RandomCase{"Clean1", Damage::none, 1, Outcome::converted},
                    RandomCase{"Clean2", Damage::none, 2, Outcome::converted},
                    RandomCase{"Clean3", Damage::none, 3, Outcome::converted},
                    RandomCase{"OtherMarks", Damage::other_marks, 4, Outcome::converted},
                    RandomCase{"BareLineFeeds", Damage::bare_line_feeds, 5, Outcome::refused},
                    RandomCase{"ShortLine1", Damage::short_line, 6, Outcome::refused},
                    RandomCase{"ShortLine2", Damage::short_line, 7, Outcome::refused},
                    RandomCase{"BlankLinesAfter", Damage::blank_lines_after, 8,
                               Outcome::converted},
                    RandomCase{"BytesChangedRefused1", Damage::bytes_changed, 9,
                               Outcome::refused},
                    RandomCase{"BytesChangedRefused2", Damage::bytes_changed, 10,
                               Outcome::refused},
                    RandomCase{"BytesChangedConverted", Damage::bytes_changed, 16,
                               Outcome::converted},
                    RandomCase{"CutShort1", Damage::cut_short, 12, Outcome::refused},
                    RandomCase{"CutShort2", Damage::cut_short, 13, Outcome::refused},
                    RandomCase{"NoLastLineEnd", Damage::no_last_line_end, 14,
                               Outcome::converted}));

// Repeated codes and any order are fontpack's business, not a reason to refuse.
TEST(TextForm, KeepsTheOrderAndRepeatsOfTheText)
{
    // A converter that sorted the glyphs or dropped the second Z would give other bytes than
    // fontpack.
    expect_converted_as_fontpack_would(block('Z') + block('A', {"XXXXXXXX"}) + block('Z'));
}

TEST(TextForm, NamesStandardInputAsCompilersDo)
{
    Scratch scratch;
    const std::string text = block('A', {"XX\r\n"});
    scratch.write("in.txt", text);
    const Verdict verdict = check(text, "<stdin>");
    // The dash has no extension to show the form of the input, hence --from=txt.
    const ToolRun run = fontconv(scratch, {"--from=txt", "-", "font.dat"}, "in.txt");
    EXPECT_EQ(run.err, verdict.err);
    EXPECT_EQ(run.status, verdict.errors ? 1 : 0);
}

TEST(TextForm, WritesWhatFontunpackWrites)
{
    // The added record has a code and two rows, so ten of its twelve rows are missing.
    std::mt19937 random(21);
    // A short last record too, drawn with clear lines for the rows it lacks.
    const std::string data = data_of(random_font(random, 256)) + bytes({7, 0xFF, 0x81});
    Scratch scratch;
    scratch.write("font.dat", data);
    ASSERT_EQ(scratch.run(FONTUNPACK).status, 0);
    const std::string expected = scratch.read("font.txt");
    // Written under another name than fontunpack's font.txt, so that the comparison cannot read
    // the expected file back.
    const ToolRun run = fontconv(scratch, {"font.dat", "out.txt"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out + run.err, "");
    EXPECT_EQ(scratch.read("out.txt"), expected);
}

// Text to chart and back must lose nothing, codes and order included. The comparison is with the
// sample itself, so the sample has to use the marks and line ends that fontconv writes; one with
// '.' for its spaces would not come back the same.
TEST(TextForm, SampleComesBackThroughAChart)
{
    Scratch scratch;
    const std::string text = scratch.read(SAMPLE_FONT);
    scratch.write("font.txt", text);
    ASSERT_EQ(fontconv(scratch, {"font.txt", "chart.png"}).status, 0);
    const ToolRun run = fontconv(scratch, {"chart.png", "back.txt"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(scratch.read("back.txt"), text);
}

} // namespace

// fontcheck --fix never adds a glyph, takes one away or changes one: on a font in each
// line-end style, trimmed or not, with empty lines of each ending put at its end, between two
// glyphs, right after a header or among a glyph's rows, the repaired file is the font again,
// as many glyphs for fontpack as the font has, or --fix refuses and leaves the file as it
// was. The checker is run in process on every case, and the real programs on a few.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/fontcheck_reference.h"
#include "tests/support/full_font.h"
#include "tests/support/scratch.h"

namespace {

const std::string sample = read_whole(SAMPLE_FONT);

// The glyphs of the full font whose characters are line ends, and the space glyph.
constexpr int lf_glyph = 219;
constexpr int cr_glyph = 222;
constexpr int space_glyph = 241;

// A glyph's lines: its header and its rows.
constexpr std::size_t glyph_lines = 1 + rows_per_glyph;

struct LineEnd {
    const char* bytes;
    const char* name;
};
const LineEnd line_ends[] = {{"\r\n", "CR LF"}, {"\n", "LF"}, {"\r", "CR"}, {"\r\r\n", "CR CR LF"}};

// The font with each line ended by `end` and, if asked, its trailing spaces trimmed; and
// where each of its glyph lines starts, 13 a glyph, the header first, and its end last.
struct Styled {
    std::string text;
    std::vector<std::size_t> line_starts;
};

Styled styled(const std::string& font, const std::string& end, bool trim)
{
    Styled result;
    auto styled_block = [&](const std::string& block) {
        return each_line_end(trim ? trimmed(block) : block, end);
    };
    for (std::size_t at = 0; at < font.size(); at += block_size) {
        const std::string block = font.substr(at, block_size);
        for (std::size_t line = 0; line < glyph_lines; ++line) {
            const std::size_t before =
                line == 0 ? 0 : header_line_size + (line - 1) * pixel_line_size;
            result.line_starts.push_back(result.text.size() +
                                         styled_block(block.substr(0, before)).size());
        }
        result.text += styled_block(block);
    }
    result.line_starts.push_back(result.text.size());
    return result;
}

// The places where empty lines go in, as indexes into line_starts: before glyph g (from 1),
// before each line of it, and the end of a font of `glyphs`.
std::size_t before_glyph(std::size_t g) { return (g - 1) * glyph_lines; }
std::vector<std::size_t> every_line_of(std::size_t g)
{
    std::vector<std::size_t> lines;
    for (std::size_t line = 0; line < glyph_lines; ++line)
        lines.push_back(before_glyph(g) + line);
    return lines;
}
std::size_t end_of(const std::string& font) { return font.size() / block_size * glyph_lines; }

// What --fix makes of the text: the repaired text, or nothing when it writes none.
struct Fixed {
    bool written = false;
    std::string text;
};

struct Repaired : CheckResult {
    std::string text;
    void repaired(const unsigned char* bytes, std::size_t n) override
    {
        text.append(reinterpret_cast<const char*>(bytes), n);
    }
};

Fixed fix_in_process(const std::string& text)
{
    Repaired result;
    TextChecker checker(result, Repair::on);
    checker.feed(reinterpret_cast<const unsigned char*>(text.data()), text.size());
    checker.finish();
    if (checker.unfixable_errors() > 0 || checker.fixable() == 0)
        return {};
    return {true, result.text};
}

std::size_t glyphs_read(const std::string& text)
{
    return fontpack_in_process(text).size() / record_size;
}

// Every case of one font, with the empty lines put in at each of `places`. The cases
// repaired into anything but the font come back described, a few of them, with their number.
// Each base text is a thread's.
std::string glyphs_gained_or_lost(const std::string& font, const std::vector<std::size_t>& places)
{
    const std::size_t glyphs = font.size() / block_size;
    std::mutex guard;
    std::string faults;
    int count = 0;
    auto cases_of = [&](const LineEnd& style, bool trim) {
        const Styled base = styled(font, style.bytes, trim);
        for (const LineEnd& ending : line_ends)
            for (std::size_t place : places) {
                std::string empty;
                for (int lines = 1; lines <= 30; ++lines) {
                    empty += ending.bytes;
                    const Fixed fixed =
                        fix_in_process(with(base.text, base.line_starts[place], 0, empty));
                    if (!fixed.written || fixed.text == font)
                        continue;
                    std::lock_guard<std::mutex> lock(guard);
                    if (count++ >= 5)
                        continue;
                    const std::size_t read = glyphs_read(fixed.text);
                    const std::string where =
                        place == glyphs * glyph_lines
                            ? "at the end"
                            : "before line " + std::to_string(place % glyph_lines + 1) +
                                  " of glyph " + std::to_string(place / glyph_lines + 1);
                    faults += std::string("lines ended by ") + style.name +
                              (trim ? ", trimmed" : "") + ": " + std::to_string(lines) +
                              " empty lines ended by " + ending.name + " " + where + " give " +
                              std::to_string(read) + " glyphs" +
                              (read == glyphs ? ", not the font's" : "") + "\n";
                }
            }
    };
    std::vector<std::thread> workers;
    for (const LineEnd& style : line_ends)
        for (bool trim : {false, true})
            workers.emplace_back(cases_of, std::cref(style), trim);
    for (std::thread& worker : workers)
        worker.join();
    return count == 0 ? "" : std::to_string(count) + " cases, among them:\n" + faults;
}

std::vector<std::size_t> joined(std::vector<std::size_t> places,
                                const std::vector<std::size_t>& more)
{
    places.insert(places.end(), more.begin(), more.end());
    return places;
}

TEST(FixKeepsTheGlyphs, SampleFont)
{
    // Two glyphs with the lines of the file's end and between two glyphs around them.
    EXPECT_EQ(glyphs_gained_or_lost(
                  sample, joined(joined({end_of(sample)}, every_line_of(2)), every_line_of(19))),
              "");
}

TEST(FixKeepsTheGlyphs, FullFont)
{
    REQUIRE_FULL_FONT();
    const std::string& font = full_font().text;
    // Among the lines of the LF glyph, around the glyphs whose characters are line ends, and
    // before the space glyph, whose trimmed header is one more empty line.
    EXPECT_EQ(glyphs_gained_or_lost(
                  font, joined({end_of(font), before_glyph(2), before_glyph(lf_glyph + 1),
                                before_glyph(cr_glyph), before_glyph(cr_glyph + 1),
                                before_glyph(space_glyph)},
                               every_line_of(lf_glyph))),
              "");
}

// ---- End to end ---------------------------------------------------------------------------

// The real fontcheck --fix, then the real fontpack on what it leaves.
struct EndToEndCase {
    const char* name;
    std::string text;
    std::string font; // what the text was made from
    std::string err;  // fontcheck's last line, or all of it when it refuses
};

void PrintTo(const EndToEndCase& c, std::ostream* out) { *out << c.name; }

class FixKeepsTheGlyphsEndToEnd : public testing::TestWithParam<EndToEndCase> {};

TEST_P(FixKeepsTheGlyphsEndToEnd, OrRefuses)
{
    const EndToEndCase& c = GetParam();
    Scratch scratch;
    scratch.write("font.txt", c.text);
    const RunResult fix = run_words(scratch, {FONTCHECK, "--fix"});
    if (fix.status != 0) {
        EXPECT_EQ(fix.err, c.err);
        EXPECT_EQ(fix.status, 1);
        EXPECT_EQ(scratch.read("font.txt"), c.text);
        return;
    }
    EXPECT_EQ(fix.err.substr(fix.err.rfind('\n', fix.err.size() - 2) + 1), c.err);
    ASSERT_EQ(scratch.run(FONTPACK).status, 0);
    EXPECT_EQ(scratch.read("font.dat").size() / record_size, c.font.size() / block_size);
    EXPECT_EQ(scratch.read("font.txt"), c.font);
}

const std::string lf_trimmed = styled(sample, "\n", true).text;
const std::string crlf_trimmed = trimmed(sample);
std::string repeated(const std::string& line, int n)
{
    std::string lines;
    for (int i = 0; i < n; ++i)
        lines += line;
    return lines;
}
// Glyph 1 of the sample, and the sample's glyph 2 as the glyph of the CR; in LF lines.
const std::string with_cr_glyph =
    sample.substr(0, block_size) + "\r" + sample.substr(block_size + 1, block_size - 1);
const Styled with_cr_glyph_lf = styled(with_cr_glyph, "\n", false);
const std::string refused = "fontcheck: font.txt: not changed: 1 error above cannot be fixed "
                            "without guessing\n";
const std::string trailing_glyph =
    "empty lines in a file whose trailing spaces were trimmed: they may be a glyph trimmed to "
    "nothing, which --fix cannot tell\n";

INSTANTIATE_TEST_SUITE_P(
    Sample, FixKeepsTheGlyphsEndToEnd,
    testing::Values(
        // fontpack counted a glyph of the CR in each 13 of these lines.
        EndToEndCase{"ThirteenCrLfLinesAfterLfLines", lf_trimmed + repeated("\r\n", 13), sample,
                     "font.txt:469:1: error: the file ends with 13 " + trailing_glyph + refused},
        EndToEndCase{"FourteenLfLinesAfterLfLines", lf_trimmed + repeated("\n", 14), sample,
                     "font.txt:469:1: error: the file ends with 14 " + trailing_glyph + refused},
        EndToEndCase{"ThirteenCrLfLinesBetweenLfLines",
                     with(lf_trimmed, styled(sample, "\n", true).line_starts[before_glyph(2)], 0,
                          repeated("\r\n", 13)),
                     sample,
                     "font.txt:14:1: error: glyph 2 '\\r' is 13 empty lines in a file whose "
                     "trailing spaces were trimmed: a blank glyph whose character is a line end, "
                     "or empty lines put in, which --fix cannot tell\n" + refused},
        EndToEndCase{"ThirteenCrLfLinesAfterCrLfLines", crlf_trimmed + repeated("\r\n", 13),
                     sample,
                     "font.txt:469:1: error: the file ends with 13 " + trailing_glyph + refused},
        // They made a glyph of the CR from the rows of glyph 11, and left glyph 11 blank.
        EndToEndCase{"ThirteenCrLfLinesAfterAHeaderAmongLfLines",
                     with(lf_trimmed, styled(sample, "\n", true).line_starts[before_glyph(11) + 1],
                          0, repeated("\r\n", 13)),
                     sample,
                     "font.txt:144:1: error: the header of glyph 12 '\\r' is one of 15 empty "
                     "lines, with the empty rows around it, in a file whose trailing spaces were "
                     "trimmed: a glyph whose character is a line end, or empty lines put in among "
                     "the rows of one glyph, which --fix cannot tell\n" + refused},
        // An empty line and the CR glyph's header were taken for the LF glyph's header.
        EndToEndCase{"LfLineBeforeTheCrGlyphAmongLfLines",
                     with(with_cr_glyph_lf.text, with_cr_glyph_lf.line_starts[before_glyph(2)], 0,
                          "\n"),
                     with_cr_glyph,
                     "font.txt:14:1: error: the header line of glyph 2 '\\n' ends with CR LF in a "
                     "file of LF lines: the LF glyph's header with a wrong line end, or an empty "
                     "line put in before the CR glyph's, which --fix cannot tell\n" + refused},
        // Fewer cannot be a glyph: they go.
        EndToEndCase{"TwelveLfLinesAfterCrLfLines", crlf_trimmed + repeated("\n", 12), sample,
                     "fontcheck: font.txt: fixed 3 faults\n"}),
    [](const testing::TestParamInfo<EndToEndCase>& info) { return std::string(info.param.name); });

} // namespace

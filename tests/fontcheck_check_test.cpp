// The text checker in the test's own process: one fixture per kind of fault with its exact
// messages, the same messages whatever the chunks the text comes in, silence on what
// fontunpack writes, and the property that makes it worth running: every one-byte slip in a
// font is either harmless or reported on its line, in three messages at most, and whenever
// it reports no error its glyphs are fontpack's records.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/fixtures.h"
#include "tests/support/fontcheck_reference.h"
#include "tests/support/scratch.h"

namespace {

const std::string a = block('A', {"   XX   ", "  XXXX  ", " XX  XX ", "XX    XX", "XXXXXXXX"});
const std::string b = block('B', {"XXXXXX  ", "XX   XX ", "XXXXXX  ", "XX   XX ", "XXXXXX  "});
const std::string c = block('C', {"  XXXX  ", " XX  XX ", "XX      ", " XX  XX ", "  XXXX  "});
const std::string font = a + b + c;

struct CheckCase {
    const char* name;
    std::string text;
    std::string messages;
};

std::ostream& operator<<(std::ostream& os, const CheckCase& c) { return os << c.name; }

class TextCheck : public testing::TestWithParam<CheckCase> {};

TEST_P(TextCheck, ReportsExactlyThis)
{
    const CheckCase& c = GetParam();
    const CheckResult result = check_text(c.text);
    EXPECT_EQ(rendered(result), c.messages);
    std::uint64_t errors = 0;
    for (const Diagnostic& d : result.diagnostics)
        errors += d.severity == Severity::error;
    EXPECT_EQ(result.errors, errors);
    if (result.errors == 0) {
        EXPECT_EQ(result.records, fontpack_in_process(c.text));
    }
}

TEST_P(TextCheck, SaysTheSameWhateverTheChunks)
{
    const CheckCase& c = GetParam();
    const std::string whole = rendered(check_text(c.text));
    for (std::size_t chunk : {1, 2, 3, 7, 122, 123, 124})
        EXPECT_EQ(rendered(check_text(c.text, chunk)), whole) << "chunks of " << chunk;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, TextCheck,
    testing::Values(
        CheckCase{"SevenMarks", with(font, row_at(2, 4) + 7, 1, ""),
                  "18:8: error: row 4 of glyph 2 'B' has 7 marks; fontpack will read the rest of the file one byte out of step\n"},
        CheckCase{"NineMarks", with(font, row_at(2, 4), 0, "X"),
                  "18:9: error: row 4 of glyph 2 'B' has 9 marks; fontpack will read the rest of the file one byte out of step\n"},
        CheckCase{"TabAmongMarks", with(font, row_at(2, 4) + 2, 1, "\t"),
                  "18:3: error: row 4 of glyph 2 'B' has a tab in column 3; fontpack reads the tab as one clear pixel, which an editor shows wider\n"},
        CheckCase{"LineFeedOnlyFile", each_line_end(font, "\n"),
                  "1:2: error: the lines of this file end with LF only, not CR LF; fontpack will read each line one byte further out of step than the one before and garble every glyph (reported once for the file)\n"},
        CheckCase{"LineFeedOnlyLine", with(font, row_at(2, 4) + 8, 1, ""),
                  "18:9: error: row 4 of glyph 2 'B' ends with LF only, not CR LF; fontpack will read the rest of the file one byte out of step\n"},
        CheckCase{"CarriageReturnOnlyLine", with(font, row_at(2, 4) + 9, 1, ""),
                  "18:9: error: row 4 of glyph 2 'B' ends with CR only, not CR LF; fontpack will read the rest of the file one byte out of step\n"},
        CheckCase{"CrCrLfFile", each_line_end(font, "\r\r\n"),
                  "1:2: error: the lines of this file end with CR CR LF, not CR LF; fontpack will read each line one byte further out of step than the one before and garble every glyph (reported once for the file)\n"},
        CheckCase{"CrCrLfLine", with(font, row_at(2, 4) + 8, 0, "\r"),
                  "18:9: error: row 4 of glyph 2 'B' ends with CR CR LF, not CR LF; fontpack will read the rest of the file one byte out of step\n"},
        CheckCase{"ByteOrderMark", "\xEF\xBB\xBF" + font,
                  "1:1: error: the file starts with a UTF-8 byte order mark; fontpack will take its first byte for the character of glyph 1 and read the rest of the file 3 bytes out of step\n"},
        CheckCase{"HeaderOfTwoCharacters", with(font, 124, 0, "b"),
                  "14:2: error: the header line of glyph 2 has 2 characters, 'B' first; fontpack will take 'B' for its character and read the rest of the file one byte out of step\n"},
        CheckCase{"HeaderWithoutCharacter", with(font, 123, 1, ""),
                  "14:1: error: the header line of glyph 2 has no character; fontpack will take the CR for its character and read the rest of the file one byte out of step\n"},
        CheckCase{"FileCutShort", font.substr(0, row_at(3, 6) + 3),
                  "33:4: error: glyph 3 'C' has only 6 of its 12 rows: the file ends; fontpack will read the missing rows as clear\n"},
        CheckCase{"RowLost", with(font, row_at(2, 4), 10, ""),
                  "26:1: error: glyph 2 'B' has only 11 of its 12 rows: glyph 3 'C' starts on this line; fontpack will read the rest of the file 10 bytes out of step\n"},
        CheckCase{"StrayRowBetweenGlyphs", with(font, 123, 0, "XXXXXXXX\r\n"),
                  "14:1: error: line 14 stands between glyph 1 and glyph 2 and belongs to neither; fontpack will read the rest of the file 10 bytes out of step\n"},
        CheckCase{"StrayEmptyLineBetweenGlyphs", with(font, 123, 0, "\r\n"),
                  "14:1: error: an empty line stands between glyph 1 and glyph 2; fontpack will read the rest of the file 2 bytes out of step\n"},
        CheckCase{"LineEndTypedIntoRow", with(font, row_at(2, 4) + 3, 0, "\n"),
                  "18:4: error: row 4 of glyph 2 'B' is cut in two by a line end (LF only) after 3 marks; fontpack will read the rest of the file one byte out of step\n"},
        CheckCase{"TwoEmptyLinesAfterLastGlyph", font + "\r\n\r\n",
                  "40:1: warning: the file ends with 4 bytes after the last glyph (empty lines); fontpack ignores them\n"},
        CheckCase{"ThreeEmptyLinesAfterLastGlyph", font + "\r\n\r\n\r\n",
                  "40:1: error: the file ends with 6 bytes after the last glyph (empty lines); fontpack will make glyph 4 of them\n"},
        CheckCase{"FourOtherBytesAfterLastGlyph", font + "ab\r\n",
                  "40:1: warning: the file ends with 4 bytes after the last glyph; fontpack ignores them\n"},
        CheckCase{"LowercaseXFirstThenCounted", with(with(font, row_at(1, 4), 1, "x"), row_at(3, 1), 1, "x"),
                  "5:1: warning: row 4 of glyph 1 'A' has 'x' in column 1: 'x' is a clear pixel; only capital 'X' sets one\n"
                  "28:1: warning: 'x' comes 1 more time from here on, in 1 glyph: each is a clear pixel too\n"},
        CheckCase{"EachOtherMarkOnce", with(with(font, row_at(1, 4), 1, "x"), row_at(3, 1), 1, "#"),
                  "5:1: warning: row 4 of glyph 1 'A' has 'x' in column 1: 'x' is a clear pixel; only capital 'X' sets one\n"
                  "28:1: warning: row 1 of glyph 3 'C' has '#' in column 1: '#' is a clear pixel; only capital 'X' sets one\n"},
        CheckCase{"SameCharacterThrice", a + b + a + block('A'),
                  "27:1: warning: glyph 3 'A' has the same character as glyph 1 (3 glyphs have it); fontpack will write 3 glyphs of code 17\n"
                  "1:1: note: glyph 1 'A' is the first with it\n"},
        CheckCase{"ControlCharactersAsHeaders", block('\0') + block('\r') + block('\n') + block('\t') + block('\xff'),
                  ""},
        CheckCase{"LastLineEndMissing", font.substr(0, font.size() - 2),
                  "39:9: warning: the file ends without the CR LF of row 12 of glyph 3 'C'; fontpack reads the glyph the same\n"},
        CheckCase{"TrimmedTrailingSpaces", trimmed(font),
                  "2:6: error: row 1 of glyph 1 'A' has 5 marks (trailing spaces trimmed?); fontpack will read the rest of the file 3 bytes out of step\n"
                  "3:7: error: 33 more rows are short in the same way from here on (trailing spaces trimmed?); fontpack will read the file further out of step at each\n"},
        // Its rows of 8 marks make it no glyph of line ends, whole or in chunks.
        CheckCase{"LineFeedGlyphOfFullRowsInTrimmedFile",
                  trimmed(a + block('\n', {"XXXXXXXX", "XXXXXXXX", "XXXXXXXX", "XXXXXXXX",
                                            "XXXXXXXX", "XXXXXXXX", "XXXXXXXX", "XXXXXXXX",
                                            "XXXXXXXX", "XXXXXXXX", "XXXXXXXX"}) + b),
                  "2:6: error: row 1 of glyph 1 'A' has 5 marks (trailing spaces trimmed?); fontpack will read the rest of the file 3 bytes out of step\n"
                  "3:7: error: 22 more rows are short in the same way from here on (trailing spaces trimmed?); fontpack will read the file further out of step at each\n"},
        CheckCase{"EmptyFile", std::string(),
                  ""},
        CheckCase{"OnlyAHeaderLine", std::string("A\r\n"),
                  "1:1: warning: the file holds 3 bytes and no glyph; fontpack ignores them\n"}),
    [](const testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

struct FactsCase {
    const char* name;
    std::string text;
    std::string facts;
};

std::ostream& operator<<(std::ostream& os, const FactsCase& c) { return os << c.name; }

class TextCheckFacts : public testing::TestWithParam<FactsCase> {};

TEST_P(TextCheckFacts, TellTheGlyphAndTheRow)
{
    EXPECT_EQ(facts_of(check_text(GetParam().text)), GetParam().facts);
}

// A header whose character is an LF is two lines, so that a glyph's place in the file is not
// its line's thirteenth.
const std::string after_lf = block('\n', {"XXXXXXXX"}) + font;

INSTANTIATE_TEST_SUITE_P(
    Faults, TextCheckFacts,
    testing::Values(
        FactsCase{"RowAfterLineFeedHeader", with(after_lf, row_at(3, 12) + 7, 1, ""),
                  "40:8 mark_count glyph 3 code 18 row 12\n"},
        FactsCase{"TabInRow", with(font, row_at(2, 4) + 2, 1, "\t"),
                  "18:3 tab glyph 2 code 18 row 4\n"},
        FactsCase{"RowCutInTwo", with(after_lf, row_at(3, 4) + 3, 0, "\n"),
                  "32:4 split_row glyph 3 code 18 row 4\n"},
        FactsCase{"HeaderOfTwoCharacters", with(font, 124, 0, "b"),
                  "14:2 header glyph 2 row 0\n"},
        FactsCase{"HeaderLineEnd", with(font, 124, 1, ""),
                  "14:2 line_end glyph 2 code 18 row 0\n"},
        FactsCase{"RowLost", with(after_lf, row_at(3, 4), 10, ""),
                  "40:1 short_glyph glyph 3 code 18 row 12\n"},
        FactsCase{"FileCutShort", font.substr(0, row_at(3, 6) + 3),
                  "33:4 short_glyph glyph 3 code 19 row 7\n"},
        FactsCase{"LastLineEndMissing", font.substr(0, font.size() - 2),
                  "39:9 missing_line_end glyph 3 code 19 row 12\n"},
        FactsCase{"OtherMarksFirstThenCounted",
                  with(with(after_lf, row_at(2, 4), 1, "x"), row_at(4, 12), 1, "x"),
                  "19:1 other_mark glyph 2 code 17 row 4\n"
                  "53:1 other_mark glyph 4 code 19 row 12\n"},
        FactsCase{"SameCharacterThrice", a + b + a + block('A'),
                  "27:1 duplicate_character glyph 3 code 17 row 0\n"
                  "1:1 earlier_glyph glyph 1 code 17 row 0\n"},
        FactsCase{"TrimmedTrailingSpaces", trimmed(font),
                  "2:6 mark_count glyph 1 code 17 row 1\n"
                  "3:7 mark_count glyph 1 code 17 row 2\n"},
        FactsCase{"TrimmedSpaceGlyph", trimmed(a + block(' ', {"XXXXXXXX"}) + b),
                  "2:6 mark_count glyph 1 code 17 row 1\n"
                  "14:1 header glyph 2 row 0\n"
                  "14:1 header glyph 2 row 0\n"
                  "3:7 mark_count glyph 1 code 17 row 2\n"},
        FactsCase{"ByteOrderMark", "\xEF\xBB\xBF" + font, "1:1 byte_order_mark glyph 1 row 0\n"},
        // Faults of the file, or between glyphs, lie in none.
        FactsCase{"LineFeedOnlyFile", each_line_end(font, "\n"),
                  "1:2 file_line_ends glyph 0 row 0\n"},
        FactsCase{"StrayRowBetweenGlyphs", with(font, 123, 0, "XXXXXXXX\r\n"),
                  "14:1 stray_line glyph 0 row 0\n"},
        FactsCase{"ThreeEmptyLinesAfterLastGlyph", font + "\r\n\r\n\r\n",
                  "40:1 trailing_bytes glyph 0 row 0\n"}),
    [](const testing::TestParamInfo<FactsCase>& info) { return std::string(info.param.name); });

// fontunpack's text of random records, with the codes given.
std::string unpacked_font(const std::vector<int>& codes, unsigned seed)
{
    std::mt19937 random(seed);
    std::string data;
    for (int code : codes) {
        data += static_cast<char>(code);
        for (int row = 0; row < 12; ++row)
            data += static_cast<char>(random() & 0xFF);
    }
    return fontunpack_in_process(data);
}

TEST(TextCheckSilence, EveryCodeOnceWithRandomRows)
{
    std::vector<int> codes(256);
    for (int code = 0; code < 256; ++code)
        codes[static_cast<std::size_t>(code)] = code;
    for (unsigned seed = 1; seed <= 4; ++seed) {
        std::shuffle(codes.begin(), codes.end(), std::mt19937(seed));
        const std::string text = unpacked_font(codes, seed);
        const CheckResult result = check_text(text);
        EXPECT_EQ(rendered(result), "") << "seed " << seed;
        EXPECT_EQ(result.records, fontpack_in_process(text));
    }
}

TEST(TextCheckSilence, SampleFont)
{
    const std::string text = read_whole(SAMPLE_FONT);
    ASSERT_EQ(text.size(), 36u * 123u) << SAMPLE_FONT;
    const CheckResult result = check_text(text);
    EXPECT_EQ(rendered(result), "");
    EXPECT_EQ(result.records, fontpack_in_process(text));
}

// Under the sanitizers, and in the Windows build that CI runs under wine, each check takes
// many times as long: there the slips put in or written over a byte use one byte of each
// kind that the checker tells apart (the marks, line ends, a tab, a NUL, other letters and
// digits, which may repeat a header, high bytes, the first byte of a byte order mark)
// instead of all 256.
#if defined(__SANITIZE_ADDRESS__) || defined(_WIN32)
#define FONTCHECK_FEWER_SLIPS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FONTCHECK_FEWER_SLIPS 1
#endif
#endif

std::vector<int> slip_bytes()
{
    std::vector<int> values;
#ifdef FONTCHECK_FEWER_SLIPS
    values = {0, '\t', '\n', '\r', ' ', '0', '5', 'A', 'X', 'x', '#', 0x7F, 0xEF, 0xFF};
#else
    for (int value = 0; value < 256; ++value)
        values.push_back(value);
#endif
    return values;
}

struct Slip {
    std::size_t at;
    int kind; // 0 deleted, 1 put in before, 2 written over
    int value;
};

std::ostream& operator<<(std::ostream& os, const Slip& s)
{
    static const char* kinds[] = {"deleting", "putting in", "writing over with"};
    return os << kinds[s.kind] << " byte " << s.value << " at offset " << s.at;
}

// Every one-byte slip in a font in the writers' form: the mutant is in the writers' form
// itself (then no error, and fontpack's records), or a message lands on the line of the
// slip (or the next one, where a line end came or went; or, just after a header that is an
// LF, the line of that LF) and there are at most three. A note
// counts as a message: a repeated character is a warning at the second glyph and a note at
// the first, and the slip may have made either. Whenever there is no error, the glyphs are
// fontpack's records.
void sweep_slips(const std::string& font_text)
{
    ASSERT_TRUE(in_writers_form(font_text));
    const std::vector<int> values = slip_bytes();
    std::atomic<std::size_t> next{0};
    std::mutex guard;
    std::vector<std::string> failures;
    std::atomic<std::uint64_t> mutants{0};
    auto work = [&] {
        for (std::size_t at; (at = next++) <= font_text.size();) {
            // Lines are counted as editors count them: a header that is an LF is a line.
            const std::uint64_t line =
                1 + static_cast<std::uint64_t>(std::count(
                        font_text.begin(), font_text.begin() + static_cast<std::ptrdiff_t>(at),
                        '\n'));
            // In the line end of a header whose character is an LF, the slip may be told on
            // the line of that character.
            const bool after_header_lf =
                (at % 123 == 1 || at % 123 == 2) && font_text[at - at % 123] == '\n';
            std::vector<Slip> slips;
            if (at < font_text.size())
                slips.push_back({at, 0, 0});
            for (int value : values) {
                slips.push_back({at, 1, value});
                if (at < font_text.size() && static_cast<unsigned char>(font_text[at]) != value)
                    slips.push_back({at, 2, value});
            }
            for (const Slip& slip : slips) {
                std::string text = font_text;
                if (slip.kind == 0)
                    text.erase(slip.at, 1);
                else if (slip.kind == 1)
                    text.insert(slip.at, 1, static_cast<char>(slip.value));
                else
                    text[slip.at] = static_cast<char>(slip.value);
                const CheckResult result = check_text(text);
                ++mutants;
                std::string fault;
                const std::string records = fontpack_in_process(text);
                if (result.errors == 0 && result.records != records)
                    fault = "no error, but not fontpack's records";
                else if (fontunpack_in_process(records) == text) {
                    if (result.errors > 0)
                        fault = "an error in the writers' form";
                } else {
                    const bool on_line = std::any_of(
                        result.diagnostics.begin(), result.diagnostics.end(),
                        [&](const Diagnostic& d) {
                            return d.line == line || d.line == line + 1 ||
                                   (d.line + 1 == line && after_header_lf);
                        });
                    if (!on_line)
                        fault = "no message on line " + std::to_string(line);
                    else if (result.diagnostics.size() > 3)
                        fault = "more than three messages";
                }
                if (!fault.empty()) {
                    std::lock_guard<std::mutex> lock(guard);
                    std::ostringstream os;
                    os << slip << ": " << fault << "\n" << rendered(result);
                    failures.push_back(os.str());
                }
            }
        }
    };
    std::vector<std::thread> workers;
    const unsigned n = std::max(1u, std::thread::hardware_concurrency());
    for (unsigned i = 0; i < n; ++i)
        workers.emplace_back(work);
    for (std::thread& worker : workers)
        worker.join();
    EXPECT_GT(mutants.load(), font_text.size());
    EXPECT_EQ(failures.size(), 0u);
    for (std::size_t i = 0; i < failures.size() && i < 10; ++i)
        ADD_FAILURE() << failures[i];
}

TEST(TextCheckSlips, SampleFont) { sweep_slips(read_whole(SAMPLE_FONT)); }

// Headers that are line-end bytes, a NUL, a tab, a space, an 'X' and high bytes, which the
// sample font has none of.
TEST(TextCheckSlips, FontOfAwkwardCharacters)
{
    std::vector<int> codes;
    for (int character : {0, int{'\r'}, int{'\n'}, int{' '}, int{'X'}, int{'\t'}, 0xEF, 0xFF, int{'0'}})
        codes.push_back(code_from_character(character));
    sweep_slips(unpacked_font(codes, 7));
}

} // namespace

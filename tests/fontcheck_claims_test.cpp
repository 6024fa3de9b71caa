// What fontcheck says fontpack will do, held to what the real fontpack does with the same
// text; and what --fix does to the edits that real editors make, as the file it leaves and
// the lines it says it changed.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "tests/support/fixtures.h"
#include "tests/support/fontcheck_reference.h"
#include "tests/support/scratch.h"

namespace fs = std::filesystem;

namespace {

const std::string a = block('A', {"   XX   ", "  XXXX  ", " XX  XX ", "XX    XX", "XXXXXXXX"});
const std::string b = block('B', {"XXXXXX  ", "XX   XX ", "XXXXXX  ", "XX   XX ", "XXXXXX  "});
const std::string c = block('C', {"  XXXX  ", " XX  XX ", "XX      ", " XX  XX ", "  XXXX  "});
// Constants at namespace scope in one source file are initialised in the order they are written,
// so the three glyphs must stay above this line, and this line above x_thrice.
const std::string font = a + b + c;
const std::string sample = read_whole(SAMPLE_FONT);

// The font.dat that the real fontpack makes of a text.
std::string packed(const std::string& text)
{
    // A scratch of its own for each call keeps a font.dat from one text from being read as the
    // result of another.
    Scratch scratch;
    scratch.write("font.txt", text);
    const RunResult run = scratch.run(FONTPACK);
    // EXPECT rather than ASSERT, because ASSERT returns without a value and does not compile in a
    // function that gives back a string. After a failure the read below still runs.
    EXPECT_EQ(run.status, 0);
    return scratch.read("font.dat");
}

// Glyphs count from 1, as in fontcheck's messages, so glyph 1 is at byte 0. A glyph of 0 would
// wrap round, and substr throws for one that starts past the end of the data.
std::string record_of(const std::string& data, std::size_t glyph)
{
    return data.substr((glyph - 1) * record_size, record_size);
}

// The program comes first in the word list, then the arguments. The file is not named here: the
// messages expected below show that fontcheck takes font.txt when given none.
RunResult fontcheck(const Scratch& scratch, const std::vector<std::string>& arguments = {})
{
    std::vector<std::string> words{FONTCHECK};
    words.insert(words.end(), arguments.begin(), arguments.end());
    return run_words(scratch, words);
}

// What a message says fontpack does, as a test on fontpack's font.dat of the text.
struct Claim {
    // The kind decides which of the fields below count. The others keep their defaults and
    // expect_claim does not look at them.
    enum Kind {
        same,         // the drawing's records: "fontpack reads the glyph the same"
        same_as,      // the records of the text `insert`: "'x' is a clear pixel"
        same_from,    // the drawing's records from glyph `glyph` on: "in step again"
        garbled,      // no record is the drawing's: "garble every glyph"
        realigned,    // the drawing's records once the text has `erase` bytes at `at` replaced
                      // by `insert`: "N bytes out of step"
        code_count,   // `count` records of code `code`: "fontpack writes N glyphs of code C"
    } kind;
    // Counted in the faulty text, not in the drawing, since that is the text that gets put right
    // before it is packed again.
    std::size_t at = 0;
    std::size_t erase = 0;
    std::string insert;
    int code = 0;
    int count = 0;
    // Counts from 1; the default compares from the first record on.
    std::size_t glyph = 1;
};

// The factories below all start here, so a claim differs from the defaults only in what its own
// factory sets.
Claim claim(Claim::Kind kind)
{
    Claim made{};
    made.kind = kind;
    return made;
}
Claim same() { return claim(Claim::same); }
Claim same_as(const std::string& text)
{
    Claim made = claim(Claim::same_as);
    made.insert = text;
    return made;
}
Claim same_from(std::size_t glyph)
{
    Claim made = claim(Claim::same_from);
    made.glyph = glyph;
    return made;
}
Claim garbled() { return claim(Claim::garbled); }
Claim realigned(std::size_t at, std::size_t erase, const std::string& insert)
{
    Claim made = claim(Claim::realigned);
    made.at = at;
    made.erase = erase;
    made.insert = insert;
    return made;
}
Claim code_count(int code, int count)
{
    Claim made = claim(Claim::code_count);
    made.code = code;
    made.count = count;
    return made;
}

// Both texts go through the real fontpack whatever the kind, so a text on which fontpack fails is
// reported even where its records are not compared with the drawing's. The checks are EXPECTs, so
// the case's later claims still run.
void expect_claim(const Claim& claim, const std::string& drawing, const std::string& text)
{
    const std::string meant = packed(drawing);
    const std::string got = packed(text);
    switch (claim.kind) {
    case Claim::same:
        EXPECT_EQ(got, meant);
        break;
    case Claim::same_as:
        EXPECT_EQ(got, packed(claim.insert));
        break;
    case Claim::same_from: {
        // Records before the named glyph are left out on purpose: with a mark too many and then
        // one too few in glyph 2, only glyph 3 onwards is claimed to come out right.
        const std::size_t from = (claim.glyph - 1) * record_size;
        EXPECT_EQ(got.substr(from), meant.substr(from));
        break;
    }
    case Claim::garbled:
        // Stops at the last record that both files hold whole, since text with other line ends has
        // another length and may pack into another number of records. The glyph number in the
        // failure text tells which record came out unharmed.
        for (std::size_t glyph = 1; glyph * record_size <= got.size() &&
                                    glyph * record_size <= meant.size();
             ++glyph)
            EXPECT_NE(record_of(got, glyph), record_of(meant, glyph)) << "glyph " << glyph;
        break;
    case Claim::realigned:
        // Undoes the fault by exactly the bytes the message counts. For the doubled header, taking
        // 3 bytes out at byte 123 must give the drawing's font.dat again; if the message had the
        // wrong number of bytes, this would fail.
        EXPECT_EQ(packed(with(text, claim.at, claim.erase, claim.insert)), meant);
        break;
    case Claim::code_count: {
        int count = 0;
        // The code is the first byte of a record. The cast matters where char is signed: a code
        // above 127 would otherwise compare as negative and never match.
        for (std::size_t at = 0; at < got.size(); at += record_size)
            count += static_cast<unsigned char>(got[at]) == claim.code;
        EXPECT_EQ(count, claim.count);
        break;
    }
    }
}

// One faulty file with everything expected of it. The messages are the whole of fontcheck's error
// output, so one message more or less fails the case. The status is 1 where there is an error and
// 0 where there are only warnings.
struct ClaimCase {
    const char* name;
    std::string drawing; // what the designer drew
    std::string text;    // what the file holds
    std::string messages;
    int status;
    // May be empty; then only the messages and the status are checked.
    std::vector<Claim> claims;
};

// GoogleTest finds this by the type's namespace and prints the case by its name, not by a dump of
// the struct's bytes.
void PrintTo(const ClaimCase& c, std::ostream* out) { *out << c.name; }

class FontpackClaims : public testing::TestWithParam<ClaimCase> {};

TEST_P(FontpackClaims, AreWhatFontpackDoes)
{
    // This name hides the glyph C drawn at the top of the file for the rest of the test.
    const ClaimCase& c = GetParam();
    Scratch scratch;
    scratch.write("font.txt", c.text);
    const RunResult run = fontcheck(scratch);
    EXPECT_EQ(run.err, c.messages);
    EXPECT_EQ(run.status, c.status);
    // Tests the messages' meaning after their wording: each claim packs the text afresh, apart
    // from the scratch that fontcheck ran in.
    for (const Claim& claim : c.claims)
        expect_claim(claim, c.drawing, c.text);
}

// Swaps byte for byte, so lengths and places stay as they were. It changes header lines too, which
// is harmless here because no glyph it is used on has the swapped character as its header.
std::string every(const std::string& text, char from, char to)
{
    std::string changed = text;
    for (char& byte : changed)
        if (byte == from)
            byte = to;
    return changed;
}

// Gives the number as it stands in a message. The first mark has a warning of its own, so the
// "more times" line needs the total less 1. The text must hold at least that many marks, as the
// subtraction is unsigned.
std::string count_of(const std::string& text, char mark, std::size_t less)
{
    std::size_t n = 0;
    for (char byte : text)
        n += byte == mark;
    return std::to_string(n - less);
}

const std::string x_thrice =
    with(with(with(font, row_at(1, 4), 1, "x"), row_at(2, 1), 1, "x"), row_at(2, 3), 1, "x");

// Where a case makes two edits that change the length, the later place is edited first: row 6
// loses its mark before row 4 gains one, or row 6 would have moved. With CR only, a glyph is 2 +
// 12 * 9 = 110 bytes, so 110 + 2 + 3 * 9 = 139 is where row 4 of glyph 2 starts, and its ninth
// mark is column 148. Codes are the character less 48: 'A' is 65, so 17. Case names become test
// names and may hold only letters and digits here.
INSTANTIATE_TEST_SUITE_P(
    Messages, FontpackClaims,
    testing::Values(
        ClaimCase{"LineFeedOnlyFile", sample, each_line_end(sample, "\n"),
                  "font.txt:1:2: error: the lines of this file end with LF only, not CR LF; "
                  "fontpack will read each line one byte further out of step than the one "
                  "before and garble every glyph (reported once for the file)\n",
                  1, {garbled()}},
        ClaimCase{"CarriageReturnOnlyFile", sample, each_line_end(sample, "\r"),
                  "font.txt:1:2: error: the lines of this file end with CR only, not CR LF; "
                  "fontpack will read each line one byte further out of step than the one "
                  "before and garble every glyph (reported once for the file)\n",
                  1, {garbled()}},
        // With no LF in it, the file is one line; its places are columns of that line.
        ClaimCase{"CarriageReturnOnlyFileWithNineMarks", sample,
                  with(each_line_end(sample, "\r"), 110 + 2 + 3 * 9, 0, "X"),
                  "font.txt:1:2: error: the lines of this file end with CR only, not CR LF; "
                  "fontpack will read each line one byte further out of step than the one "
                  "before and garble every glyph (reported once for the file)\n"
                  "font.txt:1:148: error: row 4 of glyph 2 '1' has 9 marks; fontpack will "
                  "read the rest of the file one byte out of step\n",
                  1, {}},
        ClaimCase{"CrCrLfFile", sample, each_line_end(sample, "\r\r\n"),
                  "font.txt:1:2: error: the lines of this file end with CR CR LF, not CR LF; "
                  "fontpack will read each line one byte further out of step than the one "
                  "before and garble every glyph (reported once for the file)\n",
                  1, {garbled()}},
        ClaimCase{"DuplicatedHeaderLine", font, with(font, 123, 0, "B\r\n"),
                  "font.txt:15:1: error: glyph 2 'B' has only 0 of its 12 rows: glyph 3 'B' "
                  "starts on this line; fontpack will read the rest of the file 3 bytes out "
                  "of step\n",
                  1, {code_count('B' - 48, 1), realigned(123, 3, "")}},
        ClaimCase{"RowLost", font, with(font, row_at(2, 4), 10, ""),
                  "font.txt:26:1: error: glyph 2 'B' has only 11 of its 12 rows: glyph 3 'C' "
                  "starts on this line; fontpack will read the rest of the file 10 bytes out "
                  "of step\n",
                  1, {realigned(row_at(2, 4), 0, "XX   XX \r\n")}},
        ClaimCase{"NineMarksThenSeven", font,
                  with(with(font, row_at(2, 6), 1, ""), row_at(2, 4), 0, "X"),
                  "font.txt:18:9: error: row 4 of glyph 2 'B' has 9 marks; fontpack will read "
                  "the rest of the file one byte out of step\n"
                  "font.txt:20:8: error: row 6 of glyph 2 'B' has 7 marks; fontpack will read "
                  "the rest of the file in step again\n",
                  1, {same_from(3)}},
        ClaimCase{"LineFeedAsTheLastLineEnd", font, font.substr(0, font.size() - 2) + "\n",
                  "font.txt:39:9: warning: the file ends with LF only after row 12 of glyph 3 "
                  "'C', not CR LF; fontpack reads the glyph the same\n",
                  0, {same()}},
        ClaimCase{"LastLineEndMissing", font, font.substr(0, font.size() - 2),
                  "font.txt:39:9: warning: the file ends without the CR LF of row 12 of glyph "
                  "3 'C'; fontpack reads the glyph the same\n",
                  0, {same()}},
        ClaimCase{"LowercaseXThrice", font, x_thrice,
                  "font.txt:5:1: warning: row 4 of glyph 1 'A' has 'x' in column 1: 'x' is a "
                  "clear pixel; only capital 'X' sets one\n"
                  "font.txt:15:1: warning: 'x' comes 2 more times from here on, in 1 glyph: "
                  "each is a clear pixel too\n",
                  0, {same_as(every(x_thrice, 'x', ' '))}},
        ClaimCase{"DrawnWithHashes", every(font, 'X', ' '), every(font, 'X', '#'),
                  "font.txt:2:4: warning: row 1 of glyph 1 'A' has '#' in column 4: '#' is a "
                  "clear pixel; only capital 'X' sets one\n"
                  "font.txt:2:5: warning: '#' comes " + count_of(font, 'X', 1) +
                      " more times from here on, in 3 glyphs: each is a clear pixel too\n",
                  0, {same()}},
        ClaimCase{"SameCharacterTwice", a + b + a, a + b + a,
                  "font.txt:27:1: warning: glyph 3 'A' has the same character as glyph 1; "
                  "fontpack will write 2 glyphs of code 17\n"
                  "font.txt:1:1: note: glyph 1 'A' is the first with it\n",
                  0, {code_count(17, 2)}}),
    [](const testing::TestParamInfo<ClaimCase>& info) { return std::string(info.param.name); });

// ---- --fix -------------------------------------------------------------------------------

// The lines of `before` (each up to and with its LF, as editors count them) that `after` does
// not hold unchanged under the same number.
std::set<std::uint64_t> changed_lines(const std::string& before, const std::string& after)
{
    // Keeps the line end in each line, so a changed line end counts as a changed line. Text after
    // the last LF is a line too, and a file with CR only is one single line.
    auto lines = [](const std::string& text) {
        std::vector<std::string> all;
        std::size_t start = 0;
        while (start < text.size()) {
            const std::size_t lf = text.find('\n', start);
            const std::size_t end = lf == std::string::npos ? text.size() : lf + 1;
            all.push_back(text.substr(start, end - start));
            start = end;
        }
        return all;
    };
    const std::vector<std::string> old_lines = lines(before);
    const std::vector<std::string> new_lines = lines(after);
    std::set<std::uint64_t> changed;
    // Compares by number, with no attempt to match moved lines: a line taken out in the middle
    // would mark those after it as well. Lines past the end of the new text count as changed, so
    // three empty lines cut from the end are three changes. The numbers start at 1.
    for (std::size_t i = 0; i < old_lines.size(); ++i)
        if (i >= new_lines.size() || old_lines[i] != new_lines[i])
            changed.insert(i + 1);
    return changed;
}

// Checks that what --fix printed is one "FILE:LINE:COL: fixed: ..." line for each change, on
// exactly the lines that changed, and then the count; gives the count line.
std::string expect_listing(const std::string& err, const std::set<std::uint64_t>& changed)
{
    // A set, so several changes listed on one line count once, just as changed_lines counts them.
    std::set<std::uint64_t> listed;
    std::size_t start = 0;
    std::string last;
    while (start < err.size()) {
        const std::size_t end = err.find('\n', start);
        const std::string line = err.substr(start, end - start);
        start = end + 1;
        // Nothing follows this line, so it is the count and not a change; it must not reach the
        // parsing below.
        if (start >= err.size()) {
            last = line;
            break;
        }
        const std::string prefix = "font.txt:";
        // For "font.txt:5:8: fixed: ..." the prefix takes 9 characters, this colon is at 10 and
        // the next at 12, which leaves "5" as the line number.
        const std::size_t colon = line.find(':', prefix.size());
        const std::size_t second = line.find(':', colon + 1);
        EXPECT_EQ(line.rfind(prefix, 0), 0u) << line;
        EXPECT_EQ(line.compare(second, 9, ": fixed: "), 0) << line;
        listed.insert(std::stoull(line.substr(prefix.size(), colon - prefix.size())));
    }
    // Fails both ways: for a changed line that was not listed and for a listed line that did not
    // change.
    EXPECT_EQ(listed, changed);
    return last;
}

struct RefusedFix {
    const char* name;
    std::string text;
    std::string messages;
};

void PrintTo(const RefusedFix& c, std::ostream* out) { *out << c.name; }

class FixRefusal : public testing::TestWithParam<RefusedFix> {};

TEST_P(FixRefusal, SaysWhatItSeesAndChangesNothing)
{
    const RefusedFix& c = GetParam();
    Scratch scratch;
    scratch.write("font.txt", c.text);
    const RunResult run = fontcheck(scratch, {"--fix"});
    EXPECT_EQ(run.err, c.messages);
    EXPECT_EQ(run.status, 1);
    // A refusal must leave the file byte for byte, even where part of it could have been repaired.
    EXPECT_EQ(scratch.read("font.txt"), c.text);
}

// With no rows drawn, the header and all twelve rows are only spaces, so trimming leaves 13 empty
// lines and nothing to tell them from lines added at the end.
const std::string space = block(' ');

INSTANTIATE_TEST_SUITE_P(
    Guesses, FixRefusal,
    testing::Values(
        // The space glyph, last in code order, trimmed to 13 empty lines: they may be a
        // glyph, so they are not taken away.
        RefusedFix{"SpaceGlyphLastTrimmed", trimmed(a + b + space),
                   "font.txt:27:1: error: the file ends with 13 empty lines in a file whose "
                   "trailing spaces were trimmed: they may be a glyph trimmed to nothing, "
                   "which --fix cannot tell\n"
                   "fontcheck: font.txt: not changed: 1 error above cannot be fixed without "
                   "guessing\n"},
        // Trailing spaces kept everywhere else: a short row lost an inner mark.
        RefusedFix{"InnerMarkDeleted", with(font, row_at(1, 4) + 3, 1, ""),
                   "font.txt:5:8: error: row 4 of glyph 1 'A' has 7 marks; fontpack will read "
                   "the rest of the file one byte out of step\n"
                   "fontcheck: font.txt: not changed: 1 error above cannot be fixed without "
                   "guessing\n"},
        // The same, before any row that shows the trailing spaces kept.
        RefusedFix{"InnerMarkDeletedFirst",
                   with(block('A', {"X      X"}) + b, row_at(1, 1) + 3, 1, ""),
                   "font.txt:3:8: error: row 2 of glyph 1 'A' ends with a space, so this "
                   "file's trailing spaces were not trimmed: --fix cannot tell what the short "
                   "row on line 2 lost\n"
                   "fontcheck: font.txt: not changed: 1 error above cannot be fixed without "
                   "guessing\n"}),
    [](const testing::TestParamInfo<RefusedFix>& info) { return std::string(info.param.name); });

struct MadeFix {
    const char* name;
    std::string text;
    std::string result;
    // Without the line feed, because expect_listing cuts it off.
    std::string count_line;
};

void PrintTo(const MadeFix& c, std::ostream* out) { *out << c.name; }

class FixListing : public testing::TestWithParam<MadeFix> {};

TEST_P(FixListing, NamesEveryLineItChanged)
{
    const MadeFix& c = GetParam();
    Scratch scratch;
    scratch.write("font.txt", c.text);
    const RunResult run = fontcheck(scratch, {"--fix"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(scratch.read("font.txt"), c.result);
    // The expected lines come from the case's own two texts, so the listing is judged separately
    // from what was written to the file.
    EXPECT_EQ(expect_listing(run.err, changed_lines(c.text, c.result)), c.count_line);
    // Runs on the repaired file in the same scratch, without --fix. Empty output means that not
    // even a warning is left.
    EXPECT_EQ(fontcheck(scratch).err, "");
}

INSTANTIATE_TEST_SUITE_P(
    Sample, FixListing,
    testing::Values(
        MadeFix{"LineFeedOnly", each_line_end(sample, "\n"), sample,
                "fontcheck: font.txt: fixed 1 fault"},
        MadeFix{"CarriageReturnOnly", each_line_end(sample, "\r"), sample,
                "fontcheck: font.txt: fixed 1 fault"},
        MadeFix{"ByteOrderMark", "\xEF\xBB\xBF" + sample, sample,
                "fontcheck: font.txt: fixed 1 fault"},
        MadeFix{"TrimmedTrailingSpaces", trimmed(sample), sample,
                "fontcheck: font.txt: fixed 2 faults"},
        MadeFix{"EmptyLinesAtTheEnd", sample + "\r\n\r\n\r\n", sample,
                "fontcheck: font.txt: fixed 1 fault"},
        MadeFix{"OneLineFeedOnlyLine", with(sample, row_at(3, 5) + 8, 1, ""), sample,
                "fontcheck: font.txt: fixed 1 fault"},
        MadeFix{"LineFeedAsTheLastLineEnd", sample.substr(0, sample.size() - 2) + "\n", sample,
                "fontcheck: font.txt: fixed 1 fault"}),
    [](const testing::TestParamInfo<MadeFix>& info) { return std::string(info.param.name); });

} // namespace

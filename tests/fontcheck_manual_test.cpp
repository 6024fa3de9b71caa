// fontcheck(1) lists every message that fontcheck gives: each message function is called
// on every branch of its wording, and each run of its fixed words, between the parts that
// vary (numbers, bytes, glyphs, line ends, how far out of step), is looked for in the page.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "common/data_check.h"
#include "common/file_kind.h"
#include "common/text_check/messages.h"
#include "tests/support/scratch.h"

using namespace fontpack;

namespace {

// Gathers the texts that fontcheck's message functions and data checker give for hand-picked
// input, cuts each into its fixed runs of words and looks for each run in the manual page. Page
// and messages are brought to one plain form first: page_words() and fixed_runs() both put gap
// where a part varies and both end in singular(), so a plain substring search can compare them. A
// change to that form on one side needs the same change on the other. The test sees just the calls
// that every_message() makes, so a new message or branch of wording has to be added there by hand.
const char gap = '\x01'; // where the page or a message has a part that varies

std::string replaced(std::string text, const std::string& pattern, const std::string& by)
{
    // The pattern is an ECMAScript regex and each match in the text is replaced. In the
    // replacement, $1 stands for the first group, which singular() relies on.
    return std::regex_replace(text, std::regex(pattern), by);
}

// One and many alike, so that "N more rows are" lists "1 more row is".
std::string singular(const std::string& text)
{
    // This takes the last s off verbs too, so "5 more rows are" and "1 more row is" both end as
    // "more row i". The result need not be English, since page and messages go through the same
    // step.
    return replaced(replaced(text, " are ", " is "), "\\b([A-Za-z]+)s\\b", "$1");
}

// The page as plain words: fonts and quotes dropped, the parts in italics (N, G, E, ...)
// made gaps, optional and alternative parts run in, so that any reading of a line is there.
std::string page_words()
{
    std::istringstream source(read_whole(FONTCHECK_PAGE));
    std::string text;
    for (std::string line; std::getline(source, line);) {
        // Headings, paragraph breaks and no-fill marks leave nothing behind, so the text before
        // and after them runs on.
        if (line.rfind(".SH", 0) == 0 || line.rfind(".SS", 0) == 0 || line == ".nf" ||
            line == ".fi" || line == ".PP")
            continue;
        if (line.rfind(".", 0) == 0) {
            // Other requests keep their arguments: .B "some words" gives some words, and a request
            // without arguments gives an empty line.
            const std::size_t space = line.find(' ');
            line = space == std::string::npos ? "" : line.substr(space + 1);
            line = replaced(line, "\"", "");
        }
        text += line + " ";
    }
    // The italic parts must go first, while their opening \fI can still be told from the other
    // font changes, which the next step strips.
    text = replaced(text, R"(\\fI[^\\]*\\f[RBP])", std::string(1, gap));
    text = replaced(text, R"(\\f[RBP])", "");
    text = replaced(text, R"(\\\(aq)", "'");
    text = replaced(text, R"(\\\((lq|rq))", "");
    text = replaced(text, R"(\\-)", "-");
    // This escape comes after the others because it yields a bare backslash: done earlier, \e-
    // would become \- and then lose its backslash to the step above.
    text = replaced(text, R"(\\e)", "\\");
    // Dropping a bar between two spaces leaves both of them, so white space is squeezed after this
    // and not before.
    text = replaced(text, R"([\[\]|])", "");
    return singular(replaced(text, R"(\s+)", " "));
}

// The message's runs of two words or more between the parts that vary, its punctuation and
// its "and"s.
std::vector<std::string> fixed_runs(std::string message)
{
    const std::string g(1, gap);
    // The order matters from here on: phrases that hold a number are matched whole before the bare
    // numbers become gaps, or else words such as "glyph" and "row" would stay behind in the runs.
    message = replaced(message, "between glyph [0-9]+ and glyph [0-9]+|before glyph 1|in\\.txt", g);
    message = replaced(message,
                       "read the rest of the file( [0-9]+ bytes| one byte)? "
                       "(out of step|in step again|in step)",
                       g);
    message = replaced(message, "(row [0-9]+ of )?glyph [0-9]+( '(\\\\x..|\\\\.|[^'])')?", g);
    message = replaced(message, "'(\\\\x..|\\\\.|[^'])'|\\b(CR|LF)\\b(?= for its character)", g);
    // This has to come before singular(), which would turn "3 CRs" into "3 CR" and so keep the
    // pattern from matching.
    message = replaced(message, "CR CR LF|LF only|CR only|[0-9]+ CRs( and LF)?", g);
    message = replaced(message, "[0-9]+", g);
    message = singular(replaced(message, "; |, |: |\\(|\\)| and ", g));
    std::vector<std::string> runs;
    std::size_t start = 0;
    // With <= a message that ends in a gap gets one last, empty piece, which is dropped below;
    // start then passes the size and the loop ends.
    while (start <= message.size()) {
        std::size_t end = message.find(gap, start);
        if (end == std::string::npos)
            end = message.size();
        // Spaces at the ends are trimmed before the test for a space, or a single word beside a
        // gap would count as two.
        std::string run = replaced(message.substr(start, end - start), "^ +| +$", "");
        if (run.find(' ') != std::string::npos)
            runs.push_back(run);
        start = end + 1;
    }
    return runs;
}

// The length leaves out the line end: (8, 1, true) is a full row of 8 marks and its CR LF.
Line line_ending(std::uint64_t length, std::uint64_t crs, bool lf)
{
    Line line;
    line.number = 5;
    line.length = length;
    line.crs = crs;
    line.lf = lf;
    line.head[0] = 'X';
    return line;
}

// The line is taken by value, so the caller's stays as it was. Callers pass -1 for no byte inside
// the end and 0 for no tab.
Line with(Line line, std::uint64_t extra_end_bytes, int byte_inside_end, std::uint64_t tab_column)
{
    line.extra_end_bytes = extra_end_bytes;
    line.byte_inside_end = byte_inside_end;
    line.tab_column = tab_column;
    return line;
}

struct DataWarnings : DataCheckListener {
    std::vector<std::string> messages;
    void warning(const DataWarning& w) override { messages.push_back(w.message); }
};

std::vector<std::string> every_message()
{
    const GlyphName h{18, true, 'H'};
    const GlyphName unnamed{18, false, 0};
    const Line crlf = line_ending(8, 1, true);
    const Line lf_only = line_ending(8, 0, true);
    const Line cr_only = line_ending(8, 1, false);
    const Line no_end = line_ending(5, 0, false);
    const Line many_crs = line_ending(3, 3, true);
    const Line empty = line_ending(0, 1, true);
    const Line wide = line_ending(14, 1, true);
    const Line wedged = with(line_ending(8, 1, true), 2, 'x', 0);
    const Line doubled = with(line_ending(6, 0, true), 2, -1, 0);
    const Line tabbed = with(crlf, 0, -1, 3);
    // A second number of 0 is in step, and in step again if the first is not 0; {3, 1} is there
    // for the wording of a single byte.
    const Step in_step{0, 0}, again{4, 0}, out{0, 7}, one{3, 1};
    std::vector<std::string> all = {
        byte_order_mark_message(),
        file_line_ends_message(lf_only),
        file_line_ends_message(many_crs),
        header_message(unnamed, empty, false, out),
        header_message(unnamed, line_ending(14, 0, true), true, in_step),
        header_message(unnamed, line_ending(0, 0, true), true, in_step),
        header_message(unnamed, wide, false, again),
        header_message(h, line_ending(1, 2, true), true, one),
        header_message(unnamed, with(line_ending(3, 0, false), 0, -1, 0), true, out),
        more_trimmed_rows_message(1, true),
        more_trimmed_rows_message(5, false),
        missing_line_end_message(h, 12, no_end),
        missing_line_end_message(h, 12, lf_only),
        split_row_message(h, 4, line_ending(3, 1, true), in_step),
        split_row_message(h, 4, line_ending(1, 0, true), out),
        other_mark_message(h, 4, '.', 2),
        other_mark_message(h, 4, '\0', 2),
        more_other_marks_message('.', 1, 1),
        more_other_marks_message('.', 40, 7),
        short_glyph_message(h, 9, 'I', 30),
        short_last_glyph_message(h, 9, true),
        short_last_glyph_message(h, 9, false),
        stray_line_message(crlf, 0, 10),
        stray_line_message(crlf, 3, 10),
        stray_empty_lines_message(1, 0, 2),
        stray_empty_lines_message(3, 5, 6),
        trailing_bytes_message(0, 2, false, true, 0),
        trailing_bytes_message(3, 1, true, true, 0),
        trailing_bytes_message(3, 60, false, false, 0),
        trailing_bytes_message(3, 60, true, false, 9),
        trimmed_header_message(h, out),
        trimmed_glyph_message(h, 5),
        trailing_glyph_message(13),
        line_end_glyph_message(h, 14),
        spaces_kept_message(h, 4, 1, 30, 0, 0),
        spaces_kept_message(h, 4, 3, 30, 1, 50),
        spaces_kept_message(h, 4, 0, 0, 4, 50),
        untrimmed_empty_header_message(3),
        ambiguous_empty_headers_message(4, 3),
        no_tab_to_tell_message(3),
        padded_row_change(h, 4, 5),
        padded_row_change(h, 4, 7),
        space_given_back_change(h),
        line_end_change(lf_only),
        line_end_change(no_end),
        byte_order_mark_change(),
        empty_line_removed_change(),
        duplicate_character_message('H', 30, 18, 2),
        duplicate_character_message('H', 30, 18, 4),
        earlier_glyph_message('H', 18),
    };
    // The condition lets through the one value of bad_end that agrees with the row, so each of the
    // 10 rows gives 2 * 2 * 2 = 8 messages, 80 in all.
    for (const Line& row : {crlf, lf_only, cr_only, many_crs, empty, wide, wedged, doubled,
                            tabbed, line_ending(5, 1, true)})
        for (const bool bad_end : {false, true})
            for (const bool trimmed : {false, true})
                for (const bool at_end : {false, true})
                    for (const Step step : {in_step, out})
                        if (bad_end == (row.end() != End::crlf || row.extra_end_bytes > 0))
                            all.push_back(
                                row_message(h, 4, row, {bad_end, trimmed, at_end, step}));
    // "\x01" and "fcp" are separate literals because the hex escape would otherwise take in the f
    // and the c.
    const std::vector<std::string> starts = {
        "\x89PNG\r\n\x1a\n", "\x01" "fcp", "STARTFONT 2.1\n", "\x36\x04", "\x1f\x8b\x08",
        "/* font */\n",      "#include <x.h>\n", "no font at all, one long line",
        "a long first line\nand a second one\n"};
    for (const std::string& start : starts)
        all.push_back(not_a_font_text(reinterpret_cast<const unsigned char*>(start.data()),
                                      start.size(), "in.txt"));
    // A record cut short, a code twice and a code three times.
    std::string data(4 * record_size + 5, '\0');
    // A record's first byte is its code: records 2 to 4 get 'A', while record 1 and the 5 bytes of
    // the cut one keep code 0, the one that comes twice.
    data[record_size] = data[2 * record_size] = data[3 * record_size] = 'A';
    DataWarnings data_warnings;
    DataChecker data_checker(data_warnings);
    data_checker.feed(reinterpret_cast<const unsigned char*>(data.data()), data.size());
    // The checker learns from finish() that no more data follows, so the messages are collected
    // after it.
    data_checker.finish();
    all.insert(all.end(), data_warnings.messages.begin(), data_warnings.messages.end());
    return all;
}

TEST(FontcheckManual, ListsTheFixedWordsOfEveryMessage)
{
    const std::string page = page_words();
    for (const std::string& message : every_message()) {
        // An empty message has no runs and would pass the loop below unnoticed.
        ASSERT_FALSE(message.empty());
        for (const std::string& run : fixed_runs(message))
            EXPECT_NE(page.find(run), std::string::npos)
                << "fontcheck(1) lacks \"" << run << "\" of:\n  " << message;
    }
}

} // namespace

// fontconv's text and data forms on fonts many read chunks long, which are read a chunk at a
// time and written a glyph at a time: fontpack's and fontunpack's bytes whatever the way in and
// out, within a fixed memory, and a refusal met only deep in the input (an error at the end of
// the text, a failed read) leaves the old output as it was and nothing beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "tests/support/faults.h"
#include "tests/support/fontconv_support.h"
#include "tests/support/in_process.h"
#include "tests/support/scratch.h"

namespace {

// Records of random codes and rows, codes repeating, and a short last record, which the data
// form reads as padded with zero rows: some 2.5 MB of text, many chunks.
std::string random_records(unsigned seed, int glyphs)
{
    std::mt19937 random(seed);
    std::string data;
    for (int i = 0; i < glyphs * 13 + 5; ++i)
        data += static_cast<char>(random());
    return data;
}

struct Streamed {
    std::string data = random_records(7, 20000);
    std::string padded = data + std::string(8, '\0');
    std::string text = fontunpack_in_process(data);
};

const Streamed& streamed()
{
    static const Streamed fonts;
    return fonts;
}

struct WayCase {
    const char* name;
    std::vector<std::string> arguments;
    std::string standard_input;  // a file given as standard input, or none
    const char* written;         // the file written, or null for standard output
    bool from_text;              // the input is the text; else the data
};

std::ostream& operator<<(std::ostream& os, const WayCase& c) { return os << c.name; }

class StreamedForms : public testing::TestWithParam<WayCase> {};

TEST_P(StreamedForms, GiveFontpacksAndFontunpacksBytes)
{
    const WayCase& c = GetParam();
    const Streamed& fonts = streamed();
    Scratch scratch;
    scratch.write("font.txt", fonts.text);
    scratch.write("font.dat", fonts.data);
    const ToolRun run = fontconv(scratch, c.arguments, c.standard_input);
    ASSERT_EQ(run.status, 0) << run.err.substr(0, 500);
    const std::string expected = c.from_text ? fonts.padded : fonts.text;
    if (c.written) {
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(scratch.read(c.written) == expected) << c.written << " differs";
    } else {
        EXPECT_TRUE(run.out == expected) << "standard output differs";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, StreamedForms,
    testing::Values(
        WayCase{"TextToData", {"font.txt", "out.dat"}, "", "out.dat", true},
        WayCase{"DataToText", {"font.dat", "out.txt"}, "", "out.txt", false},
        WayCase{"StandardInputToData", {"--from=txt", "-", "out.dat"}, "font.txt", "out.dat",
                true},
        WayCase{"DataToStandardOutput", {"--to=txt", "font.dat", "-"}, "", nullptr, false},
        WayCase{"TextToStandardOutput", {"--to=dat", "font.txt", "-"}, "", nullptr, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StreamedForms, TextToTextIsTheText)
{
    const Streamed& fonts = streamed();
    Scratch scratch;
    scratch.write("font.txt", fonts.text);
    ASSERT_EQ(fontconv(scratch, {"font.txt", "out.txt"}).status, 0);
    // The short last record comes back drawn with clear rows, as fontunpack draws it.
    EXPECT_TRUE(scratch.read("out.txt") == fontunpack_in_process(fonts.padded));
}

#if defined(ALLOC_FAULTS) && !defined(FONTPACK_OWN_ALLOCATOR)
// No block larger than 1 MiB, where the input is 2.5 MB of text or the output 8 MB of header:
// neither is ever held whole (into .h the font itself is, 13 bytes a glyph).
TEST(StreamedForms, HoldNeitherTheInputNorTheOutputWhole)
{
    const Streamed& fonts = streamed();
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"font.txt", "out.dat"}, {"font.dat", "out.txt"},
          {"font.dat", "out.h"}}) {
        Scratch scratch;
        scratch.write("font.txt", fonts.text);
        scratch.write("font.dat", fonts.data);
        std::string command = FONTCONV;
        for (const std::string& argument : arguments)
            command += "\" \"" + argument;
        const ToolRun run = scratch.run(
            command, RunOptions{"FONTPACK_ALLOC_FAIL_OVER=1048576 LD_PRELOAD=" ALLOC_FAULTS, ""});
        EXPECT_EQ(run.status, 0) << arguments[0] << " to " << arguments[1] << ": "
                                 << run.err.substr(run.err.size() > 300 ? run.err.size() - 300 : 0);
        EXPECT_TRUE(scratch.exists(arguments[1]));
    }
}
#endif

struct LateRefusal {
    const char* name;
    std::vector<std::string> files;  // the input, then the output
    std::string environment;         // the fault libraries' settings, if any
    bool damaged;   // the text's last row a mark short, an error that its end shows
    std::string err_part;  // what standard error holds; for the damaged text, after its line
};

std::ostream& operator<<(std::ostream& os, const LateRefusal& c) { return os << c.name; }

class StreamedFormsRefused : public testing::TestWithParam<LateRefusal> {};

TEST_P(StreamedFormsRefused, LeaveTheOldOutputAsItWas)
{
    const LateRefusal& c = GetParam();
    std::string text = streamed().text;
    std::string err_part = c.err_part;
    if (c.damaged) {
        text.erase(text.size() - 4, 1);
        // The last line, counted across every chunk (a header may be a line feed itself).
        err_part = "font.txt:" + std::to_string(std::count(text.begin(), text.end(), '\n')) +
                   ":8: " + err_part;
    }
    Scratch scratch;
    scratch.write("font.txt", text);
    scratch.write("font.dat", streamed().data);
    scratch.write(c.files[1], "old");
    const ToolRun run = scratch.run(std::string(FONTCONV) + "\" \"" + c.files[0] + "\" \"" +
                                        c.files[1],
                                    RunOptions{c.environment, ""});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(err_part), std::string::npos) << err_part << "\n"
        << run.err.substr(run.err.size() > 300 ? run.err.size() - 300 : 0);
    EXPECT_TRUE(scratch.read(c.files[1]) == "old");
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(scratch.path(".")))
        files.push_back(entry.path().filename().string());
    EXPECT_EQ(files.size(), 3u) << testing::PrintToString(files);
}

#ifdef STDIO_FAULTS
// Under AddressSanitizer, whose runtime then no longer comes first, as the other fault cases.
const std::string fault_library =
    " LD_PRELOAD=" STDIO_FAULTS
    " ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0\"";
#else
const std::string fault_library;
#endif

const std::vector<LateRefusal> late_refusals()
{
    std::vector<LateRefusal> cases = {
        {"ErrorAtTheEndOfTheText", {"font.txt", "out.dat"}, "", true,
         "error: row 12 of glyph 20001 '"}};
    if (!fault_library.empty()) {
        cases.push_back({"ReadFailsAfterTheFirstChunk", {"font.txt", "out.dat"},
                         "FONTPACK_FAULT='fread * 3 EIO whole once'" + fault_library, false,
                         "fontconv: font.txt: Input/output error\n"});
        cases.push_back({"WriteFailsHalfway", {"font.dat", "out.txt"},
                         "FONTPACK_FAULT='fwrite * 3 ENOSPC whole once'" + fault_library, false,
                         "fontconv: out.txt: No space left on device\n"});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Late, StreamedFormsRefused, testing::ValuesIn(late_refusals()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

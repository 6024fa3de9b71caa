// Fonts past 4 GiB, as sparse files: a 32-bit length or count would wrap and convert only a
// small part. These cases need about 1 GB of scratch disk and some seconds.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/byte_stream.h"
#include "tests/support/fixtures.h"
#include "tests/support/scratch.h"

using namespace fontpack;

namespace {

constexpr std::int64_t glyphs = 34918500; // 123 bytes each: just past 4 GiB
// The product is 4,294,975,500, which is 8,204 more than 2^32, so a length cut to 32 bits would
// cover only 66 whole blocks.
constexpr std::int64_t text_length = glyphs * 123;
static_assert(text_length > (std::int64_t{1} << 32), "the text must pass 4 GiB");

// Reads from the end, so that a file of any length costs only size bytes. The file must hold at
// least that many, or the seek fails and the result stays all NULs.
std::string tail(const std::filesystem::path& path, std::int64_t size)
{
    std::ifstream file(path, std::ios::binary);
    file.seekg(-size, std::ios::end);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    file.read(&bytes[0], size);
    return bytes;
}

void make_sparse_text(const Scratch& scratch)
{
    const std::string last = block('A', {"XXXXXXXX", "X      X"});
    scratch.write("font.txt", "");
    // Growing the empty file fills it with NUL bytes, so every block but the last reads as
    // character 0 with no marks. Append mode then puts the drawn 'A' after them.
    std::filesystem::resize_file(scratch.path("font.txt"), text_length - 123);
    std::ofstream file(scratch.path("font.txt"), std::ios::binary | std::ios::app);
    file << last;
}

TEST(LargeFont, LengthIsMeasuredPastFourGiB)
{
    Scratch scratch;
    make_sparse_text(scratch);
    ByteReader reader;
    ASSERT_TRUE(reader.open(scratch.path("font.txt").string().c_str()));
    std::int64_t length = 0;
    ASSERT_TRUE(reader.measure_length(length));
    EXPECT_EQ(length, text_length);
}

TEST(LargeFont, FontpackConvertsEveryBlockPastFourGiB)
{
    Scratch scratch;
    make_sparse_text(scratch);
    const RunResult run = scratch.run(FONTPACK);
    EXPECT_EQ(run.status, 0);
    // The length of 14 keeps the NUL inside the string, which would otherwise end there. Character
    // 0 gives 0 - 48 = -48, stored as the byte 208 in the record below.
    const std::string nul_line = console_text(std::string("0x0 : \0 : -48\n", 14));
    const std::string last_line = console_text("0x41 : A : 17\n");
    // This holds because the line for 'A' is as long as the one for NUL, 14 characters each before
    // console_text.
    EXPECT_EQ(run.out.size(), static_cast<std::size_t>(glyphs) * nul_line.size());
    EXPECT_EQ(run.out.substr(0, nul_line.size()), nul_line);
    EXPECT_EQ(run.out.substr(run.out.size() - last_line.size()), last_line);
    EXPECT_EQ(std::filesystem::file_size(scratch.path("font.dat")),
              static_cast<std::uintmax_t>(glyphs * 13));
    // The last 26 bytes are two records of 13: the final empty glyph, then 'A' with its two drawn
    // rows.
    EXPECT_EQ(tail(scratch.path("font.dat"), 26), record(208) + record(17, {0xFF, 0x81}));
}

} // namespace

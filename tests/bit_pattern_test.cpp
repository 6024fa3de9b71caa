/*
 * Checks that write_bit_pattern draws a number's bits as text, highest bit first, X for a set bit
 * and a space for a clear one, by writing each table row to a scratch file and comparing what is
 * read back.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "fontunpack/bit_pattern.h"
#include "common/byte_stream.h"
#include "tests/support/scratch.h"

using namespace fontpack;

namespace {

struct PatternCase {
    std::int32_t min_width;
    std::int32_t value;
    std::string marks;
};

// GoogleTest prints a failing case through this; marks is left out because EXPECT_EQ shows it.
std::ostream& operator<<(std::ostream& os, const PatternCase& c)
{
    return os << "min_width " << c.min_width << ", value " << c.value;
}

class WriteBitPattern : public testing::TestWithParam<PatternCase> {};

TEST_P(WriteBitPattern, DrawsMarksOnTheStream)
{
    const PatternCase& c = GetParam();
    Scratch scratch;
    ByteWriter out;
    ASSERT_TRUE(out.open(scratch.path("marks").string().c_str()));
    write_bit_pattern(c.min_width, c.value, out);
    // Closed before the read, so that no byte is still held in the writer.
    ASSERT_TRUE(out.close());
    EXPECT_EQ(scratch.read("marks"), c.marks);
}

// The minimum widens but never cuts: 0x100 at 8 takes nine columns, 0 at 0 still one, and 1 at 40
// stops at 32.
INSTANTIATE_TEST_SUITE_P(
    Table, WriteBitPattern,
    testing::Values(PatternCase{8, 0, "        "}, PatternCase{8, 255, "XXXXXXXX"},
                    PatternCase{8, 0x81, "X      X"}, PatternCase{8, 0x100, "X        "},
                    PatternCase{3, 1, "  X"}, PatternCase{1, 0, " "}, PatternCase{0, 0, " "},
                    PatternCase{0, 5, "X X"}, PatternCase{-5, 2, "X "},
                    PatternCase{8, -1, std::string(32, 'X')},
                    PatternCase{8, INT32_MIN, "X" + std::string(31, ' ')},
                    PatternCase{40, 1, std::string(31, ' ') + "X"},
                    PatternCase{INT32_MIN, 0, " "}, PatternCase{16, 0x1234, "   X  X   XX X  "}));

} // namespace

/*
 * Checks the conversion between characters and codes, and the packing of eight marks into one
 * byte. Small tables pin chosen values through parameterised tests, and their stream operators
 * make a failing case readable. A last test then runs each byte value through each of the eight
 * positions among several neighbours, and works out the expected bits and line feed count by
 * itself instead of reading them from a table.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "common/glyph_codec.h"
#include "common/glyph_format.h"

using namespace fontpack;

namespace {

struct CodeCase {
    int character;
    int code;
};

std::ostream& operator<<(std::ostream& os, const CodeCase& c)
{
    return os << "character " << c.character << ", code " << c.code;
}

class CodeConversion : public testing::TestWithParam<CodeCase> {};

TEST_P(CodeConversion, GoesBothWays)
{
    EXPECT_EQ(code_from_character(GetParam().character), GetParam().code);
    EXPECT_EQ(character_from_code(GetParam().code), GetParam().character);
}

// The expected codes are the character minus 48, modulo 256. '/' is 47, so it gives -1, which is
// 255; a space gives 32 - 48 = -16, which is 240.
INSTANTIATE_TEST_SUITE_P(Table, CodeConversion,
                         testing::Values(CodeCase{'0', 0}, CodeCase{'9', 9}, CodeCase{':', 10},
                                         CodeCase{'A', 17}, CodeCase{'Z', 42},
                                         CodeCase{'a', 49}, CodeCase{' ', 240},
                                         CodeCase{'\0', 208}, CodeCase{'\n', 218},
                                         CodeCase{'/', 255}, CodeCase{255, 207}));

struct RowCase {
    const char* marks;
    int row;
};

std::ostream& operator<<(std::ostream& os, const RowCase& c)
{
    // The length is given as 8 because marks is read as exactly eight bytes, and PrintToString
    // escapes the control bytes among them.
    return os << testing::PrintToString(std::string(c.marks, 8)) << " -> " << c.row;
}

class RowPacking : public testing::TestWithParam<RowCase> {};

TEST_P(RowPacking, LeftmostMarkIsBitSeven)
{
    const auto* marks = reinterpret_cast<const unsigned char*>(GetParam().marks);
    EXPECT_EQ(pack_row(marks), GetParam().row);
}

INSTANTIATE_TEST_SUITE_P(Table, RowPacking,
                         testing::Values(RowCase{"X       ", 0x80}, RowCase{"       X", 0x01},
                                         RowCase{"XX    XX", 0xC3}, RowCase{"XXXXXXXX", 0xFF},
                                         RowCase{"        ", 0x00}, RowCase{"xxxxxxxx", 0x00},
                                         RowCase{"X\r\nYx\xd8" "ZX", 0x81},
                                         RowCase{" X X X X", 0x55}));

// Any byte among any neighbours: only an 'X' sets its bit, only an LF counts as one.
TEST(RowPacking, EveryByteAtEveryPosition)
{
    for (int byte = 0; byte < 256; ++byte) {
        for (int position = 0; position < 8; ++position) {
            for (unsigned char neighbour : {' ', 'X', '\n', '\xff', '\0'}) {
                unsigned char marks[8];
                std::fill(marks, marks + 8, neighbour);
                marks[position] = static_cast<unsigned char>(byte);
                // The neighbours fill every position but the tested one. At position 2 the tested
                // bit is 0x20, so 'X' neighbours give 0xDF.
                const int neighbour_bits = neighbour == 'X' ? 0xFF & ~(0x80 >> position) : 0;
                const int own_bit = byte == 'X' ? 0x80 >> position : 0;
                EXPECT_EQ(pack_row(marks), neighbour_bits | own_bit) << byte << " at " << position;
                // Seven line feeds come from the neighbours, since one of the eight was
                // overwritten, and one more if the tested byte is itself an LF.
                EXPECT_EQ(count_line_feeds(marks), (neighbour == '\n' ? 7 : 0) + (byte == '\n'))
                    << byte << " at " << position;
            }
        }
    }
}

} // namespace

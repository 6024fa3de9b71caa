#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "glyph_format.h"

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

INSTANTIATE_TEST_SUITE_P(Table, CodeConversion,
                         testing::Values(CodeCase{'0', 0}, CodeCase{'9', 9}, CodeCase{':', 10},
                                         CodeCase{'A', 17}, CodeCase{'Z', 42},
                                         CodeCase{'a', 49}, CodeCase{' ', 240},
                                         CodeCase{'\0', 208}, CodeCase{'\n', 218},
                                         CodeCase{'/', 255}, CodeCase{255, 207}));

TEST(CodeConversion, EveryByteRoundTrips)
{
    for (int code = 0; code < 256; ++code)
        EXPECT_EQ(code_from_character(character_from_code(code)), code);
}

struct RowCase {
    const char* marks;
    int row;
};

std::ostream& operator<<(std::ostream& os, const RowCase& c)
{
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

} // namespace

// Packing a pixel line of 8 marks into a row byte, and counting its line feeds, with the 8
// marks taken as one 64-bit word.
#ifndef ROW_PACKING_H
#define ROW_PACKING_H

#include <cstdint>

#include "glyph_format.h"

// The 8 marks of a pixel line as one word, the leftmost mark in the lowest byte.
inline std::uint64_t load_marks(const unsigned char* marks)
{
    std::uint64_t word = 0;
    for (int i = marks_per_row - 1; i >= 0; --i)
        word = (word << 8) | marks[i];
    return word;
}

// 0x80 in every byte of the word that equals byte, 0 in the others. Exact: no byte's
// carry reaches its neighbour.
inline std::uint64_t bytes_equal_to(std::uint64_t word, unsigned char byte)
{
    const std::uint64_t low7 = 0x7F7F7F7F7F7F7F7Full;
    const std::uint64_t zero_where_equal = word ^ (0x0101010101010101ull * byte);
    return ~(((zero_where_equal & low7) + low7) | zero_where_equal | low7);
}

// Packs the 8 marks of a pixel line, leftmost first into bit 7; only 'X' sets a pixel.
// Branch-free, so that its time does not depend on the marks: a branch per mark would be
// mispredicted wherever a stroke starts or ends: about one mark in five of the sample font.
inline std::uint8_t pack_row(const unsigned char* marks)
{
    // The multiplier moves the flag of byte i to bit 63 - i without carries.
    const std::uint64_t flags = bytes_equal_to(load_marks(marks), set_mark) >> 7;
    return static_cast<std::uint8_t>(flags * 0x8040201008040201ull >> 56);
}

// How many of the 8 marks of a pixel line are line feeds.
inline int count_line_feeds(const unsigned char* marks)
{
    std::uint64_t flags = bytes_equal_to(load_marks(marks), '\n');
    int count = 0;
    for (; flags != 0; flags &= flags - 1)
        ++count;
    return count;
}

#endif

// The row codec of the two forms: the 8 marks of a pixel line packed into a row byte, and a
// row byte drawn back as its 8 marks. Both are word operations or a table look-up rather
// than a loop over the marks, so that neither direction costs more than a copy of the bytes.
#ifndef COMMON_GLYPH_CODEC_H
#define COMMON_GLYPH_CODEC_H

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "glyph_format.h"

namespace fontpack {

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

// The marks of every byte value, bit 7 first: a value is drawn a byte at a time from these.
struct BytePatterns {
    unsigned char marks[256][8];
};

constexpr BytePatterns make_byte_patterns()
{
    BytePatterns patterns{};
    for (int value = 0; value < 256; ++value)
        for (int i = 0; i < 8; ++i)
            patterns.marks[value][i] = ((value >> (7 - i)) & 1) ? set_mark : clear_mark;
    return patterns;
}

inline constexpr BytePatterns byte_patterns = make_byte_patterns();

// The block_size bytes that one block is drawn into, written front to back like a stream.
// Drawn through a real stream, the stream's position would be stored and loaded again
// around every few marks.
class BlockDrawing {
public:
    explicit BlockDrawing(unsigned char* block_start) : next_(block_start) {}
    void put(unsigned char byte) { *next_++ = byte; }
    void write(const void* bytes, std::size_t n)
    {
        std::memcpy(next_, bytes, n);
        next_ += n;
    }

private:
    unsigned char* next_;
};

// Draws a record as its block of font.txt, the block_size bytes from block_start: the
// character and CR LF, then each row as 8 marks and CR LF. draw_row(row, block) writes the
// 8 marks of a row byte; inline, so that what it does is left as a copy of 8 marks.
template <typename DrawRow>
void draw_block(const GlyphRecord& record, unsigned char* block_start, DrawRow draw_row)
{
    BlockDrawing block(block_start);
    block.put(character_from_code(record.code));
    block.write(line_end, line_end_size);
    for (std::uint8_t row : record.rows) {
        draw_row(row, block);
        block.write(line_end, line_end_size);
    }
}

inline void draw_block(const GlyphRecord& record, unsigned char* block_start)
{
    draw_block(record, block_start, [](std::uint8_t row, BlockDrawing& block) {
        block.write(byte_patterns.marks[row], marks_per_row);
    });
}

} // namespace fontpack

#endif

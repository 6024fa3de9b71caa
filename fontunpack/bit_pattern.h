#ifndef BIT_PATTERN_H
#define BIT_PATTERN_H

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "byte_stream.h"
#include "glyph_format.h"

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

// Draws value most significant bit first, 'X' for 1 and a space for 0, leaving out the
// leading 0 bits at and above min_width; bit 0 is always drawn. A negative value takes all
// 32 marks. Nothing else is written. Stream is a ByteWriter or any type with its write().
// Inline, so that a caller drawing one byte with a constant width is left with a single
// copy of 8 marks.
template <typename Stream>
void write_bit_pattern(std::int32_t min_width, std::int32_t value, Stream& out)
{
    const std::uint32_t bits = static_cast<std::uint32_t>(value);
    int width = min_width < 1 ? 1 : min_width > 32 ? 32 : min_width;
    while (width < 32 && (bits >> width) != 0)
        ++width;

    const int top_byte = (width - 1) / 8;
    const int top_marks = width - 8 * top_byte;
    out.write(byte_patterns.marks[(bits >> (8 * top_byte)) & 0xFF] + 8 - top_marks,
              static_cast<std::size_t>(top_marks));
    for (int byte = top_byte - 1; byte >= 0; --byte)
        out.write(byte_patterns.marks[(bits >> (8 * byte)) & 0xFF], 8);
}

// Draws a record as its block of font.txt, block_size bytes at room: the character and
// CR LF, then each row as 8 marks and CR LF. Drawn through a stream, the stream's position
// would be stored and loaded again around every few marks.
class BlockDrawing {
public:
    explicit BlockDrawing(unsigned char* room) : next_(room) {}
    void put(unsigned char byte) { *next_++ = byte; }
    void write(const void* bytes, std::size_t n)
    {
        std::memcpy(next_, bytes, n);
        next_ += n;
    }

private:
    unsigned char* next_;
};

inline void draw_block(const GlyphRecord& record, unsigned char* room)
{
    BlockDrawing block(room);
    block.put(character_from_code(record.code));
    block.write(line_end, line_end_size);
    for (std::uint8_t row : record.rows) {
        write_bit_pattern(marks_per_row, row, block);
        block.write(line_end, line_end_size);
    }
}

#endif

#ifndef FONTUNPACK_BIT_PATTERN_H
#define FONTUNPACK_BIT_PATTERN_H

#include <cstddef>
#include <cstdint>

#include "common/glyph_codec.h"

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
    out.write(fontpack::byte_patterns.marks[(bits >> (8 * top_byte)) & 0xFF] + 8 - top_marks,
              static_cast<std::size_t>(top_marks));
    for (int byte = top_byte - 1; byte >= 0; --byte)
        out.write(fontpack::byte_patterns.marks[(bits >> (8 * byte)) & 0xFF], 8);
}

#endif

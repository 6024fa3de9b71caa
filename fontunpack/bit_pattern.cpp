/*
 * Writes a 32-bit value as marks, highest bit first: with min_width 4, the value 5 gives clear,
 * set, clear, set.
 */
#include "bit_pattern.h"

#include "glyph_format.h"

void write_bit_pattern(std::int32_t min_width, std::int32_t value, ByteWriter& out)
{
    const std::uint32_t bits = static_cast<std::uint32_t>(value);
    bool drawing = false;
    for (int i = 31; i >= 0; --i) {
        if (bits >> i & 1u) {
            out.put(set_mark);
            // Later zeros are drawn whatever min_width is.
            drawing = true;
        } else if (drawing || i == 0 || i < min_width) {
            out.put(clear_mark);
        }
    }
}

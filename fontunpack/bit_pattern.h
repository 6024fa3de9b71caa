#ifndef BIT_PATTERN_H
#define BIT_PATTERN_H

#include <cstdint>

#include "byte_stream.h"

// Draws value most significant bit first, 'X' for 1 and a space for 0, leaving out the
// leading 0 bits at and above min_width; bit 0 is always drawn. A negative value takes all
// 32 marks. Nothing else is written.
void write_bit_pattern(std::int32_t min_width, std::int32_t value, ByteWriter& out);

#endif

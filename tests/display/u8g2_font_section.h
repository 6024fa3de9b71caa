/* What a u8g2 font needs of the library: uint8_t, and the section macro, defined as the
 * library defines it off AVR, where it names a section of its own for each font. */
#ifndef U8G2_FONT_SECTION_H
#define U8G2_FONT_SECTION_H

#include <stdint.h>

#define U8G2_FONT_SECTION(name) __attribute__((section(".rodata." name)))

#endif

// What a character's byte value means: the Unicode character of byte b in ISO 8859-1 (b
// itself), in IBM code page 437 as a PC console draws it (graphic symbols below 0x20 and at
// 0x7F), or in Windows code page 1252, in which raster fonts for Western Windows come.
#ifndef CHARSET_H
#define CHARSET_H

#include <optional>
#include <string>

namespace fontpack {

enum class Charset { iso_8859_1, cp437, cp1252 };

// The --charset names: "iso-8859-1" or "cp437"; nothing for another name.
std::optional<Charset> charset_named(const std::string& name);

char32_t unicode_of(Charset charset, unsigned char byte);

// The byte whose character is c, or -1 when the charset has none.
int byte_of(Charset charset, char32_t c);

// "'A' (U+0041)" or "byte 0x9B (U+00A2)": a character in a message.
std::string describe_character(Charset charset, unsigned char byte);

} // namespace fontpack

#endif

// The value of one hexadecimal digit, as --sample's \xNN and --chars' 0xNN write a byte or a
// character.
#ifndef FONT_FORMATS_SUPPORT_HEX_DIGIT_H
#define FONT_FORMATS_SUPPORT_HEX_DIGIT_H

namespace fontpack {

// 0 to 15, or -1 for a character that is no hexadecimal digit.
inline int hex_digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace fontpack

#endif

/*
 * Decodes UTF-8 one character at a time, encodes a character back, and describes one for a
 * message. Decoder and encoder share one rule for a character's length: the first checks its input
 * against it, the second picks the lead byte by it. The decoder moves the caller's position, so
 * repeated calls walk a text.
 */
#include <cstdio>
#include <optional>
#include <string>

#include "support/utf8.h"

namespace fontpack {

static int encoded_size(char32_t c)
{
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

// The position must be inside the text. On failure it has already moved past the bytes read, so a
// caller wanting to retry must keep its own copy.
std::optional<char32_t> next_utf8(const std::string& text, std::size_t& at)
{
    const std::size_t start = at;
    const unsigned char lead = static_cast<unsigned char>(text[at++]);
    if (lead < 0x80)
        return lead;
    const int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    if (more == 0 || text.size() - at < static_cast<std::size_t>(more))
        return std::nullopt;
    // Keeps the lead's payload bits: with two bytes to follow, 0x3F >> 2 leaves the low four.
    char32_t c = lead & (0x3F >> more);
    for (int i = 0; i < more; ++i) {
        const unsigned char next = static_cast<unsigned char>(text[at++]);
        if ((next & 0xC0) != 0x80)
            return std::nullopt;
        c = c << 6 | (next & 0x3F);
    }
    const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
    // A length mismatch means an overlong form: C0 80 decodes to 0, which needs one byte, not two.
    if (encoded_size(c) != static_cast<int>(at - start) || c > 0x10FFFF || surrogate)
        return std::nullopt;
    return c;
}

std::string utf8_of(char32_t c)
{
    const int size = encoded_size(c);
    if (size == 1)
        return std::string(1, static_cast<char>(c));
    static const unsigned char lead[] = {0, 0, 0xC0, 0xE0, 0xF0};
    std::string bytes(1, static_cast<char>(lead[size] | (c >> (6 * (size - 1)))));
    for (int i = size - 2; i >= 0; --i)
        bytes += static_cast<char>(0x80 | ((c >> (6 * i)) & 0x3F));
    return bytes;
}

std::string describe_unicode(char32_t c)
{
    char code[16];
    std::snprintf(code, sizeof code, "U+%04lX", static_cast<unsigned long>(c));
    // Control characters are given by code alone, as printing them could disturb the message.
    if (c < 0x20 || (c >= 0x7F && c < 0xA0))
        return code;
    return "'" + utf8_of(c) + "' (" + code + ")";
}

} // namespace fontpack

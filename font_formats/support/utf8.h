// UTF-8, the text of the command line: strict decoding, encoding, and a character named in a
// message.
#ifndef FONT_FORMATS_SUPPORT_UTF8_H
#define FONT_FORMATS_SUPPORT_UTF8_H

#include <cstddef>
#include <optional>
#include <string>

namespace fontpack {

// The character whose encoding starts at `at`, which then moves past it; nothing, with `at`
// past the bytes looked at, for bytes that are no character's shortest encoding.
std::optional<char32_t> next_utf8(const std::string& text, std::size_t& at);

std::string utf8_of(char32_t c);

// "'A' (U+0041)", "'é' (U+00E9)", or "U+0009" for a control character.
std::string describe_unicode(char32_t c);

} // namespace fontpack

#endif

// What a file given as a font text seems to be instead, from its first bytes: another form of
// a font, a picture, C source, or text of some other kind. Only a file that plainly is no
// font text is named so; a damaged font text is left to the checker. fontcheck and fontedit
// say it in the same words. Standard library only.
#ifndef COMMON_FILE_KIND_H
#define COMMON_FILE_KIND_H

#include <cstddef>
#include <string>

namespace fontpack {

// The most of a file's start that is looked at: a reader that hands over its first chunk
// hands over all that counts when the chunk is at least this long.
constexpr std::size_t file_kind_window = 128 * 1024;

// The words for a file that starts with these bytes, saying what it seems to be and which
// program reads it, for its message at line 1, column 1; empty when it may be a font text.
// name is the file's name as a command would give it.
std::string not_a_font_text(const unsigned char* start, std::size_t n, const std::string& name);

} // namespace fontpack

#endif

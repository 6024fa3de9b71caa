// What a file given to fontcheck as a font text seems to be instead, from its first bytes:
// another form of a font, a picture, C source, or text of some other kind. Only a file that
// plainly is no font text is named so; a damaged font text is left to the checker.
#ifndef FILE_KIND_H
#define FILE_KIND_H

#include <cstddef>
#include <string>

// The words for a file that starts with these bytes, saying what it seems to be and which
// program reads it, for its message at line 1, column 1; empty when it may be a font text.
// name is the file's name as a command would give it.
std::string not_a_font_text(const unsigned char* start, std::size_t n, const std::string& name);

#endif

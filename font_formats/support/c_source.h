// What the writers of C source share: the name of an array, and a character in a comment.
#ifndef FONT_FORMATS_SUPPORT_C_SOURCE_H
#define FONT_FORMATS_SUPPORT_C_SOURCE_H

#include <string>

namespace fontpack {

// Why --name cannot name the array ("is a keyword of C or C++"); empty when it can: an
// identifier, no keyword of C89 to C23 or C++98 to C++23, and of no form reserved to the
// compiler, in itself or in the macros made of it.
std::string c_name_fault(const std::string& name);

// The array's name for an output file without --name: the file's name without its folder and
// the form's ending (".h", ".gfx.h"), every run of characters that are no letter or digit one
// underscore, none at either end, "font_" before it when that is still no name: "my font-2.h"
// gives my_font_2, "8x12.gfx.h" font_8x12, standard output font.
std::string c_name_for_file(const std::string& output_name, const std::string& ending);

std::string capitals(const std::string& name);

// "0x41 'A'", or "0x2A" for a character that a comment does not show: no control or high
// byte, and no slash, star, backslash or question mark that a compiler could read as more
// than a comment.
std::string commented_character(int character);

// The text as a comment may hold it: printable ASCII, every slash, star, backslash and
// question mark a space.
std::string commented_text(const std::string& text);

} // namespace fontpack

#endif

// FreeType's errors in its own words ("unknown file format", "out of memory"), from the
// table its header keeps, which every build of it has; FT_Error_String answers only where
// FreeType was built with its error strings.
#ifndef FONT_FORMATS_SUPPORT_FREETYPE_ERROR_H
#define FONT_FORMATS_SUPPORT_FREETYPE_ERROR_H

#include <string>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace fontpack {

std::string freetype_error_text(FT_Error error);

} // namespace fontpack

#endif

// What fontconv reads in a BDF file's text itself, beside FreeType: the registry that its
// XLFD FONT name gives, and the glyphs that FreeType cannot place.
#ifndef FONT_FORMATS_SUPPORT_BDF_TEXT_H
#define FONT_FORMATS_SUPPORT_BDF_TEXT_H

#include <cstddef>
#include <string>
#include <vector>

namespace fontpack {

struct BdfText {
    bool is_bdf = false;        // it starts with STARTFONT
    // The last two fields of the FONT line's XLFD name ("ISO8859", "1"); empty when the
    // name has fewer than 14 fields.
    std::string registry, encoding;
    // Glyphs whose ENCODING is -1 with no second, non-negative encoding after it: nothing
    // says which character they are.
    std::size_t unencoded = 0;
    std::size_t glyphs = 0;     // ENCODING lines, one a glyph
};

BdfText read_bdf_text(const std::vector<unsigned char>& bytes);

} // namespace fontpack

#endif

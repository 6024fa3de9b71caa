/*
 * Builds font data in memory for tests: 13-byte records with random rows, PSF2 headers and BDF
 * texts. Each function returns its bytes as a string and keeps no state, so the same arguments
 * give the same result in one build. The BDF text is put together from glyph blocks, which bdf
 * wraps and counts.
 */
#include "bitmap_fonts.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "fixtures.h"

namespace {

// Lowest byte first, whatever the byte order of the host: 0x01020304 becomes 04 03 02 01.
std::string le32(unsigned value)
{
    return bytes({static_cast<int>(value & 0xFF), static_cast<int>(value >> 8 & 0xFF),
                  static_cast<int>(value >> 16 & 0xFF), static_cast<int>(value >> 24)});
}

} // namespace

std::string random_font(unsigned seed, bool every_code)
{
    std::mt19937 random(seed);
    // One column for each row position, indexed by code. Each is a permutation of 0 to 255, which
    // is why a full font shows every value exactly once in every position.
    std::vector<std::vector<int>> columns(12);
    for (auto& column : columns) {
        for (int value = 0; value < 256; ++value)
            column.push_back(value);
        std::shuffle(column.begin(), column.end(), random);
    }
    std::string data;
    for (int code = 0; code < 256; ++code) {
        // The columns are shuffled before this draw, so a partial font's records equal those of
        // the full font with the same seed. About one code in three is left out.
        if (!every_code && random() % 3 == 0)
            continue;
        data += static_cast<char>(code);
        for (int row = 0; row < 12; ++row)
            data += static_cast<char>(columns[row][code]);
    }
    return data;
}

std::string psf2_header(unsigned flags, unsigned glyphs, unsigned glyph_size, unsigned height,
                        unsigned width, unsigned version)
{
    // Four magic bytes and seven 4-byte fields make the 32 bytes that the header states as its own
    // size.
    return bytes({0x72, 0xB5, 0x4A, 0x86}) + le32(version) + le32(32) + le32(flags) +
           le32(glyphs) + le32(glyph_size) + le32(height) + le32(width);
}

std::string bdf(int width, int height, int ascent, const std::vector<std::string>& glyphs,
                const std::string& registry, const std::string& encoding,
                const std::vector<std::string>& more_properties)
{
    // The box starts at ascent - height: a height of 12 with an ascent of 10 gives -2, matching a
    // FONT_DESCENT of 2. The property count is the six written here plus more_properties, so a
    // property added to this text must raise the 6.
    std::string text = "STARTFONT 2.1\nFONT -test-test-Medium-R-Normal--" +
                       std::to_string(height) + "-120-75-75-C-" + std::to_string(width * 10) +
                       "-" + registry + "-" + encoding + "\nSIZE " + std::to_string(height) +
                       " 75 75\nFONTBOUNDINGBOX " + std::to_string(width) + " " +
                       std::to_string(height) + " 0 " + std::to_string(ascent - height) +
                       "\nSTARTPROPERTIES " + std::to_string(6 + more_properties.size()) + "\nPIXEL_SIZE " + std::to_string(height) +
                       "\nAVERAGE_WIDTH " + std::to_string(width * 10) +
                       "\nCHARSET_REGISTRY \"" + registry + "\"\nCHARSET_ENCODING \"" +
                       encoding + "\"\nFONT_ASCENT " + std::to_string(ascent) +
                       "\nFONT_DESCENT " + std::to_string(height - ascent) +
                       "\n";
    for (const std::string& property : more_properties)
        text += property + "\n";
    text += "ENDPROPERTIES\nCHARS " + std::to_string(glyphs.size()) + "\n";
    // ENDCHAR follows directly, so each glyph block must end with a newline, and so must the rows
    // given to bdf_glyph.
    for (const std::string& glyph : glyphs)
        text += "STARTCHAR g\n" + glyph + "ENDCHAR\n";
    return text + "ENDFONT\n";
}

std::string bdf_glyph(int encoding, const std::string& bbx, const std::string& rows)
{
    return "ENCODING " + std::to_string(encoding) + "\nSWIDTH 500 0\nDWIDTH 8 0\nBBX " + bbx +
           "\nBITMAP\n" + rows;
}

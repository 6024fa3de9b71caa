// font.dat as fontpack writes it and fontunpack reads it: a bare run of 13-byte records, the
// code then the rows. A short last record reads as if padded with zero rows, as fontunpack
// draws it.
#include <cstddef>
#include <iterator>
#include <string>
#include <vector>

#include "font.h"
#include "formats.h"

namespace fontpack {

Font read_data(const Input& input, const Options& options, Diagnostics&)
{
    Font font;
    font.charset = options.charset.value_or(Charset());
    const std::vector<unsigned char>& bytes = input.bytes;
    font.glyphs.reserve((bytes.size() + record_size - 1) / record_size);
    for (std::size_t at = 0; at < bytes.size(); at += record_size) {
        Glyph glyph{bytes[at], {}};
        for (std::size_t row = 0; row < rows_per_glyph && at + 1 + row < bytes.size(); ++row)
            glyph.rows[row] = bytes[at + 1 + row];
        font.glyphs.push_back(glyph);
    }
    return font;
}

void write_data(const Font& font, const std::string&, const Options&, Output& output)
{
    std::vector<unsigned char> bytes;
    bytes.reserve(font.glyphs.size() * record_size);
    for (const Glyph& glyph : font.glyphs) {
        bytes.push_back(glyph.code);
        bytes.insert(bytes.end(), std::begin(glyph.rows), std::end(glyph.rows));
    }
    output.write(bytes.data(), bytes.size());
}

} // namespace fontpack

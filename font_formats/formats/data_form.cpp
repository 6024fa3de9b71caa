// font.dat as fontpack writes it and fontunpack reads it: a bare run of 13-byte records, the
// code then the rows. A short last record reads as if padded with zero rows, as fontunpack
// draws it. It is read a chunk at a time, and the font's glyphs, held as these very records,
// are written as they lie in memory.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <optional>
#include <string>

#include "font_formats/font.h"
#include "font_formats/formats.h"
#include "font_formats/support/input_chunks.h"
#include "font_formats/support/refusal.h"

namespace fontpack {

static void read_records(const Input& input, GlyphSink& sink)
{
    // A record that a chunk's end cuts in two is completed from the next chunk.
    Glyph glyph{};
    unsigned char* const record = reinterpret_cast<unsigned char*>(&glyph);
    std::size_t filled = 0;
    for_each_chunk(input, [&](const unsigned char* bytes, std::size_t n) {
        while (n > 0) {
            const std::size_t part = std::min(n, record_size - filled);
            std::memcpy(record + filled, bytes, part);
            filled += part;
            bytes += part;
            n -= part;
            if (filled == record_size) {
                sink.glyph(glyph);
                filled = 0;
            }
        }
    });
    if (filled > 0) {
        std::memset(record + filled, 0, record_size - filled);
        sink.glyph(glyph);
    }
}

// Refused only when the input cannot be read.
bool read_data_glyphs(const Input& input, const Options&, Diagnostics&, GlyphSink& sink,
                      std::string& why)
{
    return done_unless_refused(why, [&] { read_records(input, sink); });
}

std::optional<Font> read_data(const Input& input, const Options& options,
                              Diagnostics& diagnostics, std::string& why)
{
    return read_whole_font(read_data_glyphs, input, options, diagnostics, why);
}

// Every font is written.
bool write_data_glyphs(const Glyph* glyphs, std::size_t count, Output& output, std::string&)
{
    static_assert(sizeof(Glyph) == record_size, "a glyph is held as its record");
    if (count > 0)
        output.write(glyphs, count * record_size);
    return true;
}

bool write_data(const Font& font, const std::string&, const Options&, Output& output,
                std::string& why)
{
    return write_data_glyphs(font.glyphs.data(), font.glyphs.size(), output, why);
}

} // namespace fontpack

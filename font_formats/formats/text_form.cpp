// font.txt, the drawing. It is written exactly as fontunpack writes it: a 123-byte block a
// glyph, the character and CR LF, then 12 lines of 8 marks ('X' or a space) and CR LF. It is
// read through fontcheck's checker, never by a reader of its own, a chunk at a time, whose
// diagnostics and glyphs are passed on as they come. A text with an error is refused whole;
// one with warnings only gives exactly the records that fontpack makes of it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "common/counted.h"
#include "font_formats/font.h"
#include "font_formats/support/refusal.h"
#include "font_formats/formats.h"
#include "common/glyph_codec.h"
#include "font_formats/support/input_chunks.h"
#include "common/text_check/text_check.h"

namespace fontpack {

namespace {

class TextListener : public TextCheckListener {
public:
    TextListener(Diagnostics& diagnostics, GlyphSink& sink)
        : diagnostics_(diagnostics), sink_(sink)
    {
    }

    void diagnostic(const Diagnostic& diagnostic) override { diagnostics_.diagnostic(diagnostic); }

    void glyph(const GlyphRecord& record) override { sink_.glyph(record); }

private:
    Diagnostics& diagnostics_;
    GlyphSink& sink_;
};

} // namespace

// The glyphs go on as the checker passes them, before it has seen the rest of the file: a
// caller that writes them as they come must drop what it wrote when this refuses.
static void check_text(const Input& input, Diagnostics& diagnostics, GlyphSink& sink)
{
    TextListener listener(diagnostics, sink);
    TextChecker checker(listener);
    for_each_chunk(input,
                   [&](const unsigned char* bytes, std::size_t n) { checker.feed(bytes, n); });
    checker.finish();
    if (checker.errors() > 0)
        refuse("not converted: " + counted(checker.errors(), "error") +
               (checker.warnings() ? ", " + counted(checker.warnings(), "warning")
                          : std::string()));
}

bool read_text_glyphs(const Input& input, const Options&, Diagnostics& diagnostics,
                      GlyphSink& sink, std::string& why)
{
    return done_unless_refused(why, [&] { check_text(input, diagnostics, sink); });
}

std::optional<Font> read_text(const Input& input, const Options& options,
                              Diagnostics& diagnostics, std::string& why)
{
    return read_whole_font(read_text_glyphs, input, options, diagnostics, why);
}

// Every font is written.
bool write_text_glyphs(const Glyph* glyphs, std::size_t count, Output& output, std::string&)
{
    // Drawn a batch of blocks at a time, so that the text is never held whole.
    constexpr std::size_t blocks_per_batch = 512;
    unsigned char batch[blocks_per_batch * block_size];
    for (std::size_t first = 0; first < count; first += blocks_per_batch) {
        const std::size_t blocks = std::min(blocks_per_batch, count - first);
        for (std::size_t i = 0; i < blocks; ++i)
            draw_block(glyphs[first + i], batch + i * block_size);
        output.write(batch, blocks * block_size);
    }
    return true;
}

bool write_text(const Font& font, const std::string&, const Options&, Output& output,
                std::string& why)
{
    return write_text_glyphs(font.glyphs.data(), font.glyphs.size(), output, why);
}

} // namespace fontpack

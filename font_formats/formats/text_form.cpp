// font.txt, the drawing. It is written exactly as fontunpack writes it: a 123-byte block a
// glyph, the character and CR LF, then 12 lines of 8 marks ('X' or a space) and CR LF. It is
// read through fontcheck's checker, never by a reader of its own, whose diagnostics are passed
// on as they come. A text with an error is refused whole; one with warnings only gives exactly
// the records that fontpack makes of it.
#include <cstdint>
#include <string>
#include <utility>

#include "font.h"
#include "formats.h"
#include "glyph_codec.h"
#include "text_check.h"

namespace fontpack {

namespace {

class TextListener : public TextCheckListener {
public:
    explicit TextListener(Diagnostics& diagnostics) : diagnostics_(diagnostics) {}

    void diagnostic(const Diagnostic& diagnostic) override { diagnostics_.diagnostic(diagnostic); }

    void glyph(const GlyphRecord& record) override { font.glyphs.push_back(record); }

    Font font;

private:
    Diagnostics& diagnostics_;
};

std::string count_of(std::uint64_t n, const char* what)
{
    return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

} // namespace

Font read_text(const Input& input, const Options& options, Diagnostics& diagnostics)
{
    TextListener listener(diagnostics);
    listener.font.charset = options.charset.value_or(Charset());
    TextChecker checker(listener);
    checker.feed(input.bytes.data(), input.bytes.size());
    checker.finish();
    if (checker.errors() > 0)
        throw FontError("not converted: " + count_of(checker.errors(), "error") +
                        (checker.warnings() ? ", " + count_of(checker.warnings(), "warning")
                                            : std::string()));
    return std::move(listener.font);
}

void write_text(const Font& font, const std::string&, const Options&, Output& output)
{
    std::vector<unsigned char> text(font.glyphs.size() * block_size);
    for (std::size_t i = 0; i < font.glyphs.size(); ++i)
        draw_block(font.glyphs[i], text.data() + i * block_size);
    output.write(text.data(), text.size());
}

} // namespace fontpack

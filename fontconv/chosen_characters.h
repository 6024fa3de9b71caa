// fontconv's --chars and --chars-of: the characters read and checked on the command line,
// then the font cut down to them before the writer runs, whole or a glyph at a time, and the
// note on standard error that names those the font lacks.
#ifndef FONTCONV_CHOSEN_CHARACTERS_H
#define FONTCONV_CHOSEN_CHARACTERS_H

#include <optional>
#include <string>
#include <vector>

#include "font_formats/font.h"
#include "font_formats/support/character_list.h"

// The ranges of --chars and the characters of the text of --chars-of, in that order; none
// where neither is given. A wrong list ends the run with status 2, a text that cannot be
// read or is no UTF-8 with status 1.
std::vector<fontpack::CharacterRange> chosen_characters(const std::optional<std::string>& list,
                                                        const std::optional<std::string>& text);

// The options that chose them, for the note: "--chars", "--chars-of" or both.
std::string chosen_by(const std::optional<std::string>& list,
                      const std::optional<std::string>& text);

// The bytes of the charset that the characters are; a character that it lacks ends the run,
// with status 2 for one of --chars and 1 for one of a text, at its place there.
fontpack::ByteSet chosen_bytes(const std::vector<fontpack::CharacterRange>& characters,
                               const fontpack::Charset& charset);

// Says, as a note on the input, which chosen characters the font lacks.
void note_lacking(const fontpack::ByteSet& chosen, const fontpack::ByteSet& present,
                  const fontpack::Charset& charset, const std::string& chosen_by,
                  const std::string& input_name);

// The glyphs of the chosen characters passed on to the sink, as a reader gives them; the
// bytes of every glyph it was given kept for note_lacking.
class ChosenGlyphs : public fontpack::GlyphSink {
public:
    ChosenGlyphs(const fontpack::ByteSet& chosen, fontpack::GlyphSink& sink)
        : chosen_(chosen), sink_(sink)
    {
    }

    void glyph(const fontpack::Glyph& glyph) override;

    const fontpack::ByteSet& present() const { return present_; }

private:
    fontpack::ByteSet chosen_, present_;
    fontpack::GlyphSink& sink_;
};

#endif

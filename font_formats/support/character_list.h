// The characters that a firmware needs, as --chars names them ("' -~,°", "0x20-0x7e") or as
// the text of --chars-of uses them, and the font cut down to them before a writer runs: the
// bytes of the font's charset that they are, and the note that names those the font lacks.
#ifndef FONT_FORMATS_SUPPORT_CHARACTER_LIST_H
#define FONT_FORMATS_SUPPORT_CHARACTER_LIST_H

#include <bitset>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "font_formats/font.h"
#include "font_formats/support/charset.h"

namespace fontpack {

// Unicode characters from first to last; one character where they are the same.
struct CharacterRange {
    char32_t first = 0, last = 0;
    // Where a text of --chars-of first uses the character ("strings.txt:3:7"); empty for
    // one of --chars.
    std::string place;
};

// The list of --chars: items parted by commas, each a character or two with a hyphen between
// them, a character given as itself in UTF-8 or as 0x and its Unicode number in hexadecimal.
// An item starts with any character, a comma or a hyphen too: ",,--/" is ',' and '-' to '/'.
// Nothing, with the reason in `why`, for bytes that are no UTF-8, a range that runs
// backwards, an item cut short or an empty list.
std::optional<std::vector<CharacterRange>> parse_character_list(const std::string& list,
                                                                std::string& why);

// A fault of a text: at its line and column (bytes, from 1), what is wrong.
struct TextFault {
    std::size_t line = 0, column = 0;
    std::string what;
};

// The characters that a UTF-8 text uses, each once, with the place of its first use in the
// file of that name; its line ends (LF, CR) and a byte order mark at its start are no
// characters to draw. Nothing, with the fault, for bytes that are no UTF-8 or a text without
// a character.
std::optional<std::vector<CharacterRange>> characters_of_text(const std::string& text,
                                                              const std::string& name,
                                                              TextFault& fault);

// A set of the charset's bytes.
using ByteSet = std::bitset<256>;

// The bytes of the charset that the ranges hold. Nothing, with the first range that fails in
// `lacking`, where a character has no byte in the charset or a range holds none.
std::optional<ByteSet> bytes_of_ranges(const std::vector<CharacterRange>& ranges,
                                       const Charset& charset, const CharacterRange*& lacking);

// Why a range has no byte: "--chars asks for 'Ж' (U+0416), which koi8-u has no byte for; ...".
std::string lacking_character_words(const CharacterRange& range, const Charset& charset);

// Keeps the glyphs whose character is chosen, in their order; gives the bytes of the glyphs
// that the font had.
ByteSet keep_chosen_glyphs(std::vector<Glyph>& glyphs, const ByteSet& chosen);

// The note that names the chosen characters that the font lacks, runs of bytes as ranges
// ("the font has no glyph for 'a' (U+0061) to 'z' (U+007A), asked for by --chars"), the
// options named by `asked_by`; empty where it has them all.
std::string lacking_glyphs_words(const ByteSet& chosen, const ByteSet& present,
                                 const Charset& charset, const std::string& asked_by);

} // namespace fontpack

#endif

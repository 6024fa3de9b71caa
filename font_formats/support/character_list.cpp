/*
 * Turns a request for characters into the set of bytes whose glyphs stay in a font. A list or a
 * whole text becomes character ranges, bytes_of_ranges looks these up in the charset, and
 * keep_chosen_glyphs cuts the glyphs down to the resulting set. The set of bytes it returns, taken
 * before the cut, is what lacking_glyphs_words needs to tell a glyph the font never had from one
 * that was dropped. Nothing is shared between the functions but these values; failures come back
 * as an empty optional with the reason in an out parameter.
 */
#include "font_formats/support/character_list.h"

#include <cstdio>

#include "common/glyph_format.h"
#include "font_formats/support/hex_digit.h"
#include "font_formats/support/utf8.h"

namespace fontpack {

namespace {

// Offsets count from 0 in the code and from 1 in messages.
std::string byte_number(std::size_t at) { return "byte " + std::to_string(at + 1); }

// One character of the list at `at`, which moves past it: "0x" and hexadecimal digits, or a
// character in UTF-8.
std::optional<char32_t> list_character(const std::string& list, std::size_t& at,
                                       std::string& why)
{
    const std::size_t start = at;
    // Without a hexadecimal digit after it, "0x" is no number, and the '0' is read as a plain
    // character.
    if (list.compare(at, 2, "0x") == 0 && at + 2 < list.size() && hex_digit(list[at + 2]) >= 0) {
        unsigned long value = 0;
        for (at += 2; at < list.size() && hex_digit(list[at]) >= 0; ++at) {
            value = value * 16 + static_cast<unsigned long>(hex_digit(list[at]));
            // Checked after each digit, so value stays small enough never to overflow, however
            // many digits follow.
            if (value > 0x10FFFF) {
                why = "--chars: the number at " + byte_number(start) +
                      " is past U+10FFFF, the last Unicode character";
                return std::nullopt;
            }
        }
        return static_cast<char32_t>(value);
    }
    const std::optional<char32_t> c = next_utf8(list, at);
    if (!c)
        why = "--chars wants UTF-8 text, and " + byte_number(start) +
              " of it starts no UTF-8 character";
    return c;
}

} // namespace

std::optional<std::vector<CharacterRange>> parse_character_list(const std::string& list,
                                                                std::string& why)
{
    std::vector<CharacterRange> ranges;
    if (list.empty()) {
        why = "--chars wants at least one character";
        return std::nullopt;
    }
    for (std::size_t at = 0;;) {
        // An empty list was refused above, so the end is reached here only after a separating
        // comma, as in "a,".
        if (at == list.size()) {
            why = "--chars ends in a comma; a comma of its own is written ',,'";
            return std::nullopt;
        }
        CharacterRange range;
        // The item's first character is taken before any look for a separator, which is what lets
        // a comma or hyphen stand for itself: in "--/" the first '-' is the character, the second
        // makes the range, and '/' ends it.
        const std::optional<char32_t> first = list_character(list, at, why);
        if (!first)
            return std::nullopt;
        range.first = range.last = *first;
        if (at < list.size() && list[at] == '-') {
            // A comma here counts as the separator, so a range that ends in a comma has to give it
            // as a number: "!-0x2c".
            if (++at == list.size() || list[at] == ',') {
                why = "--chars: the range at " + byte_number(at - 1) +
                      " has no last character; a hyphen of its own is written as the first "
                      "of an item, '-' or '--/'";
                return std::nullopt;
            }
            const std::optional<char32_t> last = list_character(list, at, why);
            if (!last)
                return std::nullopt;
            range.last = *last;
            if (range.last < range.first) {
                why = "--chars: the range " + describe_unicode(range.first) + " to " +
                      describe_unicode(range.last) + " runs backwards";
                return std::nullopt;
            }
        }
        ranges.push_back(range);
        if (at == list.size())
            return ranges;
        if (list[at] != ',') {
            why = "--chars wants a comma or a hyphen at " + byte_number(at) +
                  " of it, after a character";
            return std::nullopt;
        }
        ++at;
    }
}

std::optional<std::vector<CharacterRange>> characters_of_text(const std::string& text,
                                                              const std::string& name,
                                                              TextFault& fault)
{
    std::vector<CharacterRange> characters;
    std::vector<bool> seen;
    std::size_t line = 1, line_start = 0;
    // A byte order mark is skipped but still counts in the columns, so the first character after
    // it is at column 4.
    std::size_t at = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    while (at < text.size()) {
        const std::size_t start = at;
        const std::optional<char32_t> c = next_utf8(text, at);
        if (!c) {
            char byte[8];
            // The cast keeps a byte of 0x80 or more from being sign-extended into a longer number,
            // which would not fit the buffer.
            std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(text[start]));
            fault = {line, start - line_start + 1,
                     std::string("byte ") + byte + " starts no UTF-8 character; --chars-of "
                     "wants UTF-8 text"};
            return std::nullopt;
        }
        // Only LF starts a new line, so CR LF counts as one; line_start is the offset just past
        // the LF.
        if (*c == U'\n' || *c == U'\r') {
            if (*c == U'\n') {
                ++line;
                line_start = at;
            }
            continue;
        }
        // Indexed by code point and grown on demand: 'A' (65) makes it 66 entries long.
        if (seen.size() <= *c)
            seen.resize(*c + 1);
        if (seen[*c])
            continue;
        seen[*c] = true;
        characters.push_back({*c, *c,
                              name + ":" + std::to_string(line) + ":" +
                                  std::to_string(start - line_start + 1)});
    }
    if (characters.empty()) {
        // Line and column 0 mark a fault of the text as a whole, such as one of nothing but line
        // ends.
        fault = {0, 0, "holds no character to keep; --chars-of wants the text whose characters "
                       "the font keeps"};
        return std::nullopt;
    }
    return characters;
}

std::optional<ByteSet> bytes_of_ranges(const std::vector<CharacterRange>& ranges,
                                       const Charset& charset, const CharacterRange*& lacking)
{
    ByteSet all;
    for (const CharacterRange& range : ranges) {
        ByteSet bytes;
        for (int byte = 0; byte < 256; ++byte) {
            const char32_t c = charset.unicode_of(static_cast<unsigned char>(byte));
            if (c != Charset::no_character && c >= range.first && c <= range.last)
                bytes.set(static_cast<std::size_t>(byte));
        }
        // A range needs just one character in the charset; those it lacks are passed over
        // silently. The pointer handed back points into the caller's vector and is good only as
        // long as that is.
        if (bytes.none()) {
            lacking = &range;
            return std::nullopt;
        }
        all |= bytes;
    }
    return all;
}

std::string lacking_character_words(const CharacterRange& range, const Charset& charset)
{
    // Only characters taken from a text carry a place, so an empty one means the option's list.
    const std::string asked = range.place.empty() ? "--chars asks for " : "the text uses ";
    const std::string what =
        range.first == range.last
            ? describe_unicode(range.first) + ", which " + charset.name() + " has no byte for"
            : "the range " + describe_unicode(range.first) + " to " +
                  describe_unicode(range.last) + ", in which " + charset.name() +
                  " has no character";
    return asked + what + "; give a --charset that has it";
}

ByteSet keep_chosen_glyphs(std::vector<Glyph>& glyphs, const ByteSet& chosen)
{
    ByteSet present;
    std::size_t kept = 0;
    for (const Glyph& glyph : glyphs) {
        const std::size_t byte = character_from_code(glyph.code);
        // Recorded before the choice, so that dropped glyphs count as present too.
        present.set(byte);
        // Compacts in place: kept never runs ahead of the glyph being read, so no unread glyph is
        // overwritten.
        if (chosen[byte])
            glyphs[kept++] = glyph;
    }
    glyphs.resize(kept);
    return present;
}

std::string lacking_glyphs_words(const ByteSet& chosen, const ByteSet& present,
                                 const Charset& charset, const std::string& asked_by)
{
    const ByteSet lacking = chosen & ~present;
    std::vector<std::string> runs;
    for (int byte = 0; byte < 256; ++byte) {
        if (!lacking[static_cast<std::size_t>(byte)])
            continue;
        // Runs follow byte values, not Unicode order: lacking 0x61 to 0x63 and 0x7A gives two
        // runs, the second a single byte.
        int last = byte;
        while (last < 255 && lacking[static_cast<std::size_t>(last + 1)])
            ++last;
        std::string run = charset.describe(static_cast<unsigned char>(byte));
        if (last > byte)
            run += " to " + charset.describe(static_cast<unsigned char>(last));
        runs.push_back(run);
        // The loop's own increment then steps past the run.
        byte = last;
    }
    if (runs.empty())
        return "";
    std::string words = "the font has no glyph for ";
    // Three runs read "x, y or z"; a single one gets no joining word.
    for (std::size_t i = 0; i < runs.size(); ++i)
        words += (i == 0 ? "" : i + 1 == runs.size() ? " or " : ", ") + runs[i];
    return words + ", asked for by " + asked_by;
}

} // namespace fontpack

// fontconv's --chars and --chars-of: see chosen_characters.h.
#include "chosen_characters.h"

#include <cstdint>
#include <cstdio>

#include "common/command_line.h"
#include "common/whole_file.h"
#include "files.h"
#include "font_formats/formats.h"

using namespace fontpack;

// A text of strings is far smaller; a larger file is surely not the one meant.
constexpr std::uint64_t largest_chars_text = 16u << 20;

// command_line_error gives the exit status, and the exception carries it up, so callers need no
// error return.
[[noreturn]] static void usage_error(const std::string& what)
{
    throw Failure{command_line_error("fontconv", what)};
}

// Both ways a read can fail end in file_error, so a caller gets the complete text or does not get
// control back. The size limit goes into the read itself, which lets an endless standard input be
// refused as well.
static std::string read_text(const std::string& name)
{
    const InputFile file(name);
    std::string bytes;
    std::string reason;
    const WholeRead read = read_whole_stream(file.get(), largest_chars_text, bytes, reason);
    const std::string shown_name = shown(name, "standard input");
    if (read == WholeRead::too_long)
        file_error(shown_name, "it is more than 16 MiB long, and --chars-of reads a text of "
                               "strings of at most 16 MiB; it is not read");
    if (read == WholeRead::failed)
        file_error(shown_name, reason);
    return bytes;
}

// The list is parsed before the text is opened, so a wrong --chars is reported without reading any
// file. The two results are simply joined: a character named by both stands in the vector twice.
std::vector<CharacterRange> chosen_characters(const std::optional<std::string>& list,
                                              const std::optional<std::string>& text)
{
    std::vector<CharacterRange> characters;
    if (list) {
        std::string why;
        const std::optional<std::vector<CharacterRange>> ranges = parse_character_list(*list, why);
        if (!ranges)
            usage_error(why);
        characters = *ranges;
    }
    if (text) {
        const std::string shown_name = shown(*text, "standard input");
        TextFault fault;
        const std::optional<std::vector<CharacterRange>> used =
            characters_of_text(read_text(*text), shown_name, fault);
        if (!used)
            file_error(fault.line == 0 ? shown_name
                                       : shown_name + ":" + std::to_string(fault.line) + ":" +
                                             std::to_string(fault.column),
                       fault.what);
        characters.insert(characters.end(), used->begin(), used->end());
    }
    return characters;
}

// With neither option given this would still answer "--chars-of", so it is to be asked only when
// at least one was.
std::string chosen_by(const std::optional<std::string>& list,
                      const std::optional<std::string>& text)
{
    return list && text ? "--chars and --chars-of" : list ? "--chars" : "--chars-of";
}

// When a character has no byte, lacking points to its range. An empty place there means that it
// came from --chars, a fault of the command line; otherwise the place is its position in the text
// and the fault is the file's.
ByteSet chosen_bytes(const std::vector<CharacterRange>& characters, const Charset& charset)
{
    const CharacterRange* lacking = nullptr;
    const std::optional<ByteSet> bytes = bytes_of_ranges(characters, charset, lacking);
    if (bytes)
        return *bytes;
    const std::string words = lacking_character_words(*lacking, charset);
    if (lacking->place.empty())
        usage_error(words);
    file_error(lacking->place, words);
}

void note_lacking(const ByteSet& chosen, const ByteSet& present, const Charset& charset,
                  const std::string& chosen_by, const std::string& input_name)
{
    // No words means that there is nothing to note, and standard error stays untouched.
    const std::string words = lacking_glyphs_words(chosen, present, charset, chosen_by);
    if (!words.empty())
        complain(shown(input_name, "standard input"), "note: " + words);
}

void ChosenGlyphs::glyph(const Glyph& glyph)
{
    // Both sets are indexed by the character's byte, not by the glyph's code, hence the
    // conversion. The glyph is marked present before the choice is looked at, so present() also
    // holds the glyphs that are not passed on.
    const std::size_t byte = character_from_code(glyph.code);
    present_.set(byte);
    if (chosen_[byte])
        sink_.glyph(glyph);
}

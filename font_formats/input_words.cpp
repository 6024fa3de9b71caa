/*
 * Builds the texts fontconv gives about its input and options, returning each as a string and
 * printing nothing, so the caller decides where it goes. An empty string from the signature or
 * option check means there is nothing to say. Format lists come from the formats' own table
 * entries, so a changed entry changes the messages with it. No state is kept between calls.
 */
#include "input_words.h"

#include "font_formats/support/cell_window.h"

namespace fontpack {

// Formats can share one wording, which is then given once. The test is for a substring, so a
// wording contained in what is already gathered is dropped too.
std::string seen_words(const std::vector<const Format*>& seen)
{
    std::string words;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        if (words.find(seen[i]->seen) != std::string::npos)
            continue;
        words += (words.empty() ? "" : " or ") + std::string(seen[i]->seen);
    }
    return words;
}

// Nothing is merged here, as each format needs its own option: three give "--from=a, --from=b or
// --from=c". The + 1 steps over the extension's leading dot.
std::string from_words(const std::vector<const Format*>& seen)
{
    std::string words;
    for (std::size_t i = 0; i < seen.size(); ++i)
        words += std::string(i == 0 ? "" : i + 1 == seen.size() ? " or " : ", ") + "--from=" +
                 (seen[i]->extension + 1);
    return words;
}

static std::string size_text(std::uint64_t bytes)
{
    // Only exact multiples are put in MiB, so no limit is rounded: 2097152 gives "2 MiB", 1572864
    // stays in bytes.
    return bytes >= 1u << 20 && bytes % (1u << 20) == 0 ? std::to_string(bytes >> 20) + " MiB"
                                                        : std::to_string(bytes) + " bytes";
}

// A length of 0 stands for one not known, and the text then says only that the limit is passed.
std::string too_long_words(const Format& format, std::uint64_t length)
{
    const std::string measured = length ? std::to_string(length) + " bytes"
                                        : "more than " + size_text(format.largest_input);
    return "it is " + measured + " long, and fontconv reads a " + format.extension +
           " file of at most " + size_text(format.largest_input) +
           ", far more than a font of 256 glyphs takes; it is not read";
}

std::string signature_words(const unsigned char* start, std::size_t n, const Format& format,
                            bool& refused)
{
    refused = false;
    const std::vector<const Format*> seen = formats_of_bytes(start, n);
    if (seen.empty())
        return "";
    // Readers are compared, not formats: bytes of another format with the same reader are read the
    // same way, so there is no conflict.
    for (const Format* other : seen)
        if (other->read == format.read)
            return "";
    // Such a format cannot be ruled out by its bytes, so the text is a note and `refused` stays
    // false.
    if (format.takes_any_bytes)
        return "note: its first bytes look like " + seen_words(seen) +
               "; if it is one, name it with " + from_words(seen);
    refused = true;
    return "its first bytes show " + seen_words(seen) + ", not the " + format.extension +
           " form; name it with " + from_words(seen) + ", or with --from=" +
           (format.extension + 1) + " to read it as " + format.extension + " all the same";
}

std::string charset_list()
{
    std::string text;
    for (const std::string& name : Charset::names())
        text += name + "\n";
    return text;
}

std::string unknown_charset_words(const std::string& name)
{
    return "unknown charset '" + name + "'; fontconv --charset=list names the charsets";
}

// The endings of the formats whose reader, or writer, takes the option: ".png", ".h, .gfx.h".
static std::string endings_taking(OptionSet option, OptionSet Format::*side)
{
    std::string endings;
    for (const Format& format : all_formats)
        if (format.*side & option)
            endings += (endings.empty() ? "" : ", ") + std::string(format.extension);
    return endings;
}

std::string option_not_taken_words(const char* option, OptionSet applies, const Format& input,
                                   const Format& output)
{
    // One side taking the option is enough; an `applies` without bits is never complained of.
    if (!applies || (input.reader_takes & applies) || (output.writer_takes & applies))
        return "";
    const std::string readers = endings_taking(applies, &Format::reader_takes);
    const std::string writers = endings_taking(applies, &Format::writer_takes);
    return std::string("--") + option + " applies to " +
           (readers.empty()   ? writers + ", not " + output.extension
            : writers.empty() ? "reading " + readers + ", not " + input.extension
                              : "reading " + readers + " or writing " + writers +
                                    ", not reading " + input.extension + " or writing " +
                                    output.extension);
}

// `option` is printed as given, so it must bring its own dashes, unlike in option_not_taken_words.
std::string whole_number_words(const std::string& option, const std::string& text, int largest)
{
    return option + " wants a whole number from 1 to " + std::to_string(largest) + ", not '" +
           text + "'";
}

std::string exclusive_words(const std::vector<std::string>& options)
{
    std::string words;
    for (std::size_t i = 0; i < options.size(); ++i)
        words += (i == 0 ? "" : i + 1 == options.size() ? " and " : ", ") + options[i];
    return words + " exclude each other";
}

std::string fitting_exclusive_words()
{
    std::vector<std::string> names;
    for (const FittingOption& option : fitting_options)
        names.push_back(std::string("--") + option.name);
    return exclusive_words(names);
}

} // namespace fontpack

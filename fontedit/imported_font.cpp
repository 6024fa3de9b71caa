/*
 * Turns a font file of another form into glyph records, after its reading options have been
 * gathered and checked against the form that its name picks. take_reading_option stores the
 * options one at a time, reading_options_fault holds them against the file, and import_font passes
 * on to the reader those it takes. Faults come back as words: the two option functions return
 * them, empty meaning none, while import_font returns false and fills error.
 */
#include "imported_font.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "common/bounded_number.h"
#include "font_formats/font.h"
#include "font_formats/formats.h"
#include "font_formats/input_words.h"
#include "common/named_file.h"
#include "common/whole_file.h"

namespace fontpack {

namespace {

// Adapts the caller's list to the Diagnostics that a reader reports to. It holds only a reference,
// so the list must outlive it.
class KeptNotes : public Diagnostics {
public:
    explicit KeptNotes(std::vector<std::string>& notes) : notes_(notes) {}
    // Only the text reader gives the checker's diagnostics, and font.txt is not imported.
    void diagnostic(const Diagnostic&) override {}
    void note(const std::string& text) override { notes_.push_back("note: " + text); }

private:
    std::vector<std::string>& notes_;
};

// The form the file is read as: its ending's, or font.txt's where fontedit reads it as a text
// (any name that ends in no form that fontconv reads).
const Format& read_form(const std::string& name)
{
    const Format* format = format_for_name(name);
    return format && format->read ? *format : *format_for_name(text_file_name);
}

// Any name but charset and size counts as a fitting, so fit, clip and skip share one bit. An
// unknown name would get that bit too, so callers pass only known ones.
OptionSet option_bit(const std::string& option)
{
    return option == "charset" ? takes_charset : option == "size" ? takes_size : takes_fitting;
}

} // namespace

std::string take_reading_option(ReadingOptions& options, const std::string& option,
                                const std::string& value)
{
    if (option == "charset") {
        options.charset = value;
    } else if (option == "size") {
        std::uint64_t size = 0;
        // A size outside 1 to largest_drawn_height returns here, before given grows, so a refused
        // option leaves no trace.
        if (!parse_bounded(value, 1, largest_drawn_height, size))
            return whole_number_words("--size", value, largest_drawn_height);
        options.pixel_size = static_cast<int>(size);
    } else {
        // The same fitting twice passes, but fit followed by clip is refused.
        if (!options.fitting.empty() && options.fitting != option)
            return fitting_exclusive_words();
        options.fitting = option;
    }
    options.given.push_back(option);
    return "";
}

bool imported_form(const std::string& name)
{
    const Format* format = format_for_name(name);
    // Compares the reader functions, not the endings, so any ending served by read_text or
    // read_data is left out.
    return format && format->read && format->read != read_text && format->read != read_data;
}

std::string reading_options_fault(const std::string& name, const ReadingOptions& options)
{
    const Format& input = read_form(name);
    // The first option at fault, in the order given, decides the words; the charset's name is
    // looked up only once all have passed.
    for (const std::string& option : options.given) {
        const std::string words = option_not_taken_words(option.c_str(), option_bit(option),
                                                         input, *format_for_name(".txt"));
        if (!words.empty())
            return words;
    }
    if (!options.charset.empty() && !Charset::named(options.charset))
        return unknown_charset_words(options.charset);
    return "";
}

bool reader_takes(const std::string& name, const std::string& option)
{
    return (read_form(name).reader_takes & option_bit(option)) != 0;
}

std::string charset_names()
{
    return charset_list();
}

bool import_font(const std::string& name, const ReadingOptions& given,
                 std::vector<GlyphRecord>& records, std::vector<std::string>& notes,
                 std::string& error)
{
    // The name must satisfy imported_form: neither the form nor its reader is tested for null
    // here.
    const Format& format = *format_for_name(name);
    std::error_code size_error;
    const std::uintmax_t length = std::filesystem::file_size(std::filesystem::u8path(name),
                                                             size_error);
    // Refuses an oversized file before opening it. A largest_input of 0 skips this test, and where
    // the size cannot be had, the read below is still handed the limit.
    if (!size_error && format.largest_input && length > format.largest_input) {
        error = too_long_words(format, length);
        return false;
    }
    std::FILE* file = open_named(name, "rb", error);
    if (!file)
        return false;
    Input input{name, {}};
    const WholeRead read = read_whole_stream(file, format.largest_input, input.bytes, error);
    std::fclose(file);
    if (read != WholeRead::done) {
        if (read == WholeRead::too_long)
            error = too_long_words(format, 0);
        return false;
    }
    bool refused = false;
    const std::string signature =
        signature_words(input.bytes.data(), input.bytes.size(), format, refused);
    // The words are a refusal or a mere note, as refused tells; a note does not stop the import.
    if (refused) {
        error = signature;
        return false;
    }
    if (!signature.empty())
        notes.push_back(signature);

    // Only the options that this form's reader takes: with a reference font, one given for
    // the other file's form reaches this one too.
    Options options;
    // An unknown charset name gets no words here, so reading_options_fault has to run first.
    if (!given.charset.empty() && (format.reader_takes & takes_charset))
        options.charset = Charset::named(given.charset);
    if (format.reader_takes & takes_fitting)
        for (const FittingOption& option : fitting_options)
            if (given.fitting == option.name)
                options.fitting = option.fitting;
    if (format.reader_takes & takes_size)
        options.pixel_size = given.pixel_size;
    KeptNotes kept(notes);
    const std::optional<Font> font = format.read(input, options, kept, error);
    if (!font)
        return false;
    // records is replaced only on success, while notes may have grown even when the import fails.
    records = font->glyphs;
    return true;
}

} // namespace fontpack

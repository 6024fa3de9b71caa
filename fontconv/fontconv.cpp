// fontconv: converts one 8 x 12 bitmap font between the forms named by its files' endings:
// font.txt and font.dat as fontpack and fontunpack know them, and the others in formats.cpp.
// The output is written to a temporary file, which then takes the output's place
// (replace_file.h, through files.h), so that no partial output is ever left. Between font.txt
// and font.dat each glyph is written as it is read; otherwise the input is read into a list
// of glyphs (a form of any length from its stream, a chunk at a time, any other whole) and
// then written. "-" is standard input or output, its form given by --from or --to. Messages
// go to standard error, "fontconv: FILE: what is wrong"; exit status 0, 1 for an input or output
// that fails, 2 for a wrong command line.
#include <cstddef>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "common/command_line.h"
#include "chosen_characters.h"
#include "command.h"
#include "files.h"
#include "font_formats/font.h"
#include "font_formats/formats.h"
#include "font_formats/input_words.h"
#include "common/named_file.h"
#include "font_formats/support/utf8.h"

using namespace fontpack;

// The checker's diagnostics of a text input, as fontcheck prints them: "FILE:LINE:COL:
// severity: message", with no program name before them, which is the form that editors and
// build tools jump from.
class PrintedDiagnostics : public Diagnostics {
public:
    explicit PrintedDiagnostics(const std::string& input_name)
        : file_name_(input_name == "-" ? "<stdin>" : input_name),
          shown_name_(shown(input_name, "standard input"))
    {
    }

    void note(const std::string& text) override { complain(shown_name_, "note: " + text); }

    void diagnostic(const Diagnostic& diagnostic) override
    {
        std::fputs(diagnostic_line(diagnostic, file_name_).c_str(), stderr);
    }

private:
    std::string file_name_;   // in a text's diagnostics
    std::string shown_name_;  // in fontconv's own messages
};

// The picture of --sample, each character that the font lacks named once.
static bool write_sample_picture(const Font& font, const Command& command, Output& output,
                                 std::string& why)
{
    std::u32string missing;
    const std::optional<std::vector<unsigned char>> png =
        write_sample_png(font, command.options, missing, why);
    if (!png)
        return false;
    const std::string shown_name = shown(command.files[1], "standard output");
    for (char32_t c : missing) {
        const std::string character =
            c >= sample_byte ? font.charset.describe(static_cast<unsigned char>(c - sample_byte))
                             : describe_unicode(c);
        complain(shown_name, "warning: the font has no glyph for " + character +
                                 ", drawn as an empty box");
    }
    output.write(png->data(), png->size());
    return true;
}

// An input whose ending names one form and whose first bytes show another is refused,
// naming the form it seems to be, unless the reader of its ending reads that form too (FreeType
// reads every font it knows by whatever name). --from is taken at its word.
static void check_signature(const std::string& name, const std::vector<unsigned char>& start,
                            const Format& format)
{
    bool refused = false;
    const std::string words = signature_words(start.data(), start.size(), format, refused);
    if (refused)
        file_error(name, words);
    if (!words.empty())
        complain(name, words);
}

// The glyphs, as the reader passes them, written a batch at a time; a refusal of the writer
// ends the run.
class GlyphsWritten : public GlyphSink {
public:
    GlyphsWritten(GlyphWriter write, const std::string& output_name, Output& output)
        : write_(write), output_name_(output_name), output_(output)
    {
    }

    void glyph(const Glyph& glyph) override
    {
        batch_[count_++] = glyph;
        if (count_ == batch_glyphs)
            flush();
    }

    void flush()
    {
        std::string why;
        if (!write_(batch_, count_, output_, why))
            file_error(shown(output_name_, "standard output"), why);
        count_ = 0;
    }

private:
    static constexpr std::size_t batch_glyphs = 4096;
    GlyphWriter write_;
    const std::string& output_name_;
    Output& output_;
    Glyph batch_[batch_glyphs];
    std::size_t count_ = 0;
};

// Whether the two names lead to one file, which a conversion in place gives.
static bool same_file(const std::string& input, const std::string& output)
{
    std::error_code error;
    return input != "-" && std::filesystem::equivalent(std::filesystem::u8path(input),
                                                       std::filesystem::u8path(output), error);
}

// Between two forms of glyphs that stand alone, into a file: each glyph is written as it is
// read, and the font is never held. A refusal found at the end (a text's error) abandons the
// replacement, which leaves the old file as it was. A file converted in place is read whole
// first: Windows replaces no file that is open.
static bool streams(const Conversion& conversion, const Command& command)
{
    return conversion.input.read_glyphs && conversion.output.write_glyphs && !command.sample &&
           command.files[1] != "-" && !same_file(command.files[0], command.files[1]);
}

// The input, as its reader takes it: a form of any length by its stream, a chunk at a time,
// any other whole. It is opened before the output, whose file is not touched when it fails.
static Input open_input(const Conversion& conversion, const Command& command,
                        std::optional<InputFile>& stream)
{
    const std::string& input_name = command.files[0];
    Input input{input_name, {}};
    if (conversion.input.largest_input == 0) {
        if (command.from.empty())
            check_signature(input_name, first_bytes(input_name), conversion.input);
        stream.emplace(input_name);
        input.stream = stream->get();
    } else {
        // Read whole first, so that a file past the form's largest input is refused unread.
        input.bytes = read_whole(input_name, conversion.input);
        if (command.from.empty())
            check_signature(input_name, input.bytes, conversion.input);
    }
    return input;
}

// read(diagnostics, why) reads the input; a refusal ends the run.
template <class Read>
static void read_input(const std::string& input_name, const Read& read)
{
    PrintedDiagnostics diagnostics(input_name);
    std::string why;
    if (!read(diagnostics, why))
        file_error(shown(input_name, "standard input"), why);
}

static void convert_streaming(const Conversion& conversion, const Command& command)
{
    std::optional<InputFile> stream;
    const Input input = open_input(conversion, command, stream);
    // The charset that the reader gives the glyphs (read_whole_font).
    const Charset charset = command.options.charset.value_or(Charset());
    const std::vector<CharacterRange>& characters = command.options.chars;
    const ByteSet chosen =
        characters.empty() ? ByteSet().set() : chosen_bytes(characters, charset);
    write_replacing(command.files[1], [&](Output& output) {
        const auto written =
            std::make_unique<GlyphsWritten>(conversion.output.write_glyphs, command.files[1],
                                            output);
        ChosenGlyphs kept(chosen, *written);
        read_input(input.name, [&](Diagnostics& diagnostics, std::string& why) {
            return conversion.input.read_glyphs(input, command.options, diagnostics, kept, why);
        });
        written->flush();
        if (!characters.empty())
            note_lacking(chosen, kept.present(), charset,
                         chosen_by(command.chars, command.chars_of), input.name);
    });
}

static Font read_font(const Conversion& conversion, const Command& command)
{
    std::optional<InputFile> stream;
    const Input input = open_input(conversion, command, stream);
    std::optional<Font> font;
    read_input(input.name, [&](Diagnostics& diagnostics, std::string& why) {
        font = conversion.input.read(input, command.options, diagnostics, why);
        return font.has_value();
    });
    if (!command.options.chars.empty()) {
        const ByteSet chosen = chosen_bytes(command.options.chars, font->charset);
        note_lacking(chosen, keep_chosen_glyphs(font->glyphs, chosen), font->charset,
                     chosen_by(command.chars, command.chars_of), input.name);
    }
    if (command.family)
        font->family = *command.family;
    if (command.copyright)
        font->copyright = *command.copyright;
    return std::move(*font);
}

// A writer refuses a font before it writes a byte, so that standard output is left empty too.
static void write_font(const Font& font, const Conversion& conversion, const Command& command,
                       Output& output)
{
    const std::string& output_name = command.files[1];
    std::string why;
    const bool written =
        command.sample ? write_sample_picture(font, command, output, why)
                       : conversion.output.write(font, output_name, command.options, output, why);
    if (!written)
        file_error(shown(output_name, "standard output"), why);
}

static int run(const std::vector<std::string>& words)
{
    Command command = read_command(words);
    if (command.answered)
        return *command.answered;
    const Conversion conversion = check_command(command);
    if (streams(conversion, command)) {
        convert_streaming(conversion, command);
        return status_done;
    }
    const Font font = read_font(conversion, command);
    write_replacing(command.files[1], [&](Output& output) {
        write_font(font, conversion, command, output);
    });
    return status_done;
}

int main(int argc, char** argv)
{
    print_names_as_typed();
    try {
        return run(program_arguments(argc, argv));
    } catch (const Failure& failure) {
        return failure.status;
    } catch (const std::bad_alloc&) {
        complain("", "out of memory");
    } catch (const std::exception& error) {
        complain("", error.what());
    }
    return status_failed;
}

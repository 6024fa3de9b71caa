// fontconv: converts one 8 x 12 bitmap font between the forms named by its files' endings:
// font.txt and font.dat as fontpack and fontunpack know them, and the others in formats.cpp.
// The output is written to a temporary file, which then takes the output's place
// (replace_file.h, through files.h), so that no partial output is ever left. Between font.txt
// and font.dat each glyph is written as it is read; otherwise the input is read into a list
// of glyphs (a form of any length from its stream, a chunk at a time, any other whole) and
// then written. "-" is standard input or output, its form given by --from or --to. Messages
// go to standard error, "fontconv: FILE: what is wrong"; exit status 0, 1 for an input or output
// that fails, 2 for a wrong command line.
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "command_line.h"
#include "files.h"
#include "font.h"
#include "formats.h"
#include "named_file.h"
#include "support/c_source.h"
#include "support/utf8.h"

using namespace fontpack;

static std::string usage()
{
    std::string text =
        "Usage: fontconv [OPTION]... INPUT OUTPUT\n"
        "Convert an 8 x 12 bitmap font between the forms named by the files' endings.\n"
        "\n"
        "  --from=FORMAT   the form of INPUT, when its name does not say it (as for -)\n"
        "  --to=FORMAT     the form of OUTPUT, when its name does not say it\n"
        "  --scale=N       image pixels per font pixel in a picture, 1 to 32 (default 4)\n"
        "  --name=NAME     the array's name in a C header (default: from OUTPUT's name)\n"
        "  --layout=LAYOUT a C header's glyph bytes: rows (default), or pages as an SSD1306\n"
        "                  display takes them\n"
        "  --sample=TEXT   a PNG picture of TEXT in the font instead of a chart; \\n in TEXT\n"
        "                  starts a new line\n"
        "  --charset=NAME  what a character's byte value means (default: the input's own,\n"
        "                  or iso-8859-1); --charset=list names the charsets\n"
        "  --fit           take a font larger than 8 x 12 whose pixels all fit 12 rows and\n"
        "                  8 columns, and say which were dropped\n"
        "  --clip          take it all the same, cut to the 12 rows and 8 columns that lose\n"
        "                  the fewest pixels, naming each glyph that loses some\n"
        "  --skip          take it without the glyphs that do not fit, naming them\n"
        "  --size=PX       draw an outline font at PX pixels to the em (default: where\n"
        "                  its outlines lie on a pixel grid)\n"
        "  --family=NAME   the font's family in BDF, a C header and a chart (default: the\n"
        "                  input's)\n"
        "  --copyright=TEXT  the font's copyright there (default: the input's)\n"
        "  -h, --help      show this help and exit\n"
        "  --version       show the version and exit\n"
        "\n"
        "FORMAT is an ending without its dot:\n";
    for (const Format& format : all_formats) {
        const char* can = !format.write ? "read" : !format.read ? "write" : "read, write";
        char line[160];
        std::snprintf(line, sizeof line, "  %-7s %-12s %s\n", format.extension + 1, can,
                      format.description);
        text += line;
    }
    text += "\"-\" as INPUT or OUTPUT is standard input or output.\n"
            "Exit status: 0 when converted, 1 when a file cannot be read, converted or written,\n"
            "2 for a wrong command line.\n";
    return text;
}

[[noreturn]] static void usage_error(const std::string& what)
{
    throw Failure{command_line_error("fontconv", what)};
}

static const Format& format_of(const std::string& name, const std::string& given,
                               const char* option)
{
    const Format* format = given.empty() ? format_for_name(name) : format_for_name("." + given);
    const std::string ending = given.empty() ? name : "." + given;
    if (const char* image = format ? nullptr : other_image_of_name(ending)) {
        const std::string extension = ending.substr(ending.find_last_of('.'));
        usage_error((given.empty() ? "'" + name + "' is " : std::string(option) + "=" + given +
                                                                 " names ") +
                    image + "; " + png_only(extension.c_str(), std::strcmp(option, "--to") == 0));
    }
    if (!format) {
        if (given.empty())
            usage_error("'" + name + "': unknown form; name it with " + option);
        usage_error("unknown form '" + given + "'");
    }
    return *format;
}

// The value of --scale or --size: a whole number from 1 to `largest`.
static int parse_whole(const std::string& option, const std::string& text, int largest)
{
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || errno != 0 || value < 1 || value > largest)
        usage_error(option + " wants a whole number from 1 to " + std::to_string(largest) +
                    ", not '" + text + "'");
    return static_cast<int>(value);
}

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

struct Command {
    Options options;
    std::string from, to, charset, layout;
    std::optional<std::string> sample;
    std::optional<std::string> family, copyright;  // what the output says instead of the input
    std::vector<std::string> files;
    const char* answer = nullptr;  // --help or --version: what to print instead
};

static void take_option(Command& command, const std::string& option, const std::string& value)
{
    if (option == "--from")
        command.from = value;
    else if (option == "--to")
        command.to = value;
    else if (option == "--scale")
        command.options.scale = parse_whole(option, value, max_chart_scale);
    else if (option == "--size")
        command.options.pixel_size = parse_whole(option, value, largest_drawn_height);
    else if (option == "--name")
        command.options.name = value;
    else if (option == "--layout")
        command.layout = value;
    else if (option == "--sample")
        command.sample = value;
    else if (option == "--family")
        command.family = value;
    else if (option == "--copyright")
        command.copyright = value;
    else
        command.charset = value;
}

static std::optional<Fitting> fitting_named(const std::string& option)
{
    if (option == "--fit")
        return Fitting::fit;
    if (option == "--clip")
        return Fitting::clip;
    if (option == "--skip")
        return Fitting::skip;
    return std::nullopt;
}

// What --charset=list prints: a name a line, those this system can convert.
static std::string charset_list()
{
    std::string text;
    for (const std::string& name : Charset::names())
        text += name + "\n";
    return text;
}

// The options and files as given; the first --help, --version or --charset=list ends the
// reading, and a fault after it does not count.
static Command read_command(const std::vector<std::string>& words)
{
    static const std::string help = usage();
    static const std::vector<KnownOption> known = {
        {"from", 0, true},    {"to", 0, true},     {"scale", 0, true}, {"name", 0, true},
        {"charset", 0, true}, {"layout", 0, true}, {"sample", 0, true}, {"size", 0, true},
        {"family", 0, true},  {"copyright", 0, true}, {"fit", 0, false}, {"clip", 0, false},
        {"skip", 0, false}};
    const CommandLine line = parse_command_line(words, known);
    Command command;
    command.files = line.operands;
    for (const GivenOption& option : line.options) {
        if (option.name == "help" || option.name == "version") {
            command.answer =
                option.name == "version" ? "fontconv " FONTPACK_VERSION "\n" : help.c_str();
            return command;
        }
        if (const std::optional<Fitting> fitting = fitting_named("--" + option.name)) {
            if (command.options.fitting != Fitting::none && command.options.fitting != *fitting)
                usage_error("--fit, --clip and --skip exclude each other");
            command.options.fitting = *fitting;
            continue;
        }
        const std::string& value = option.value;
        if (option.name == "charset" && value == "list") {
            static const std::string names = charset_list();
            command.answer = names.c_str();
            return command;
        }
        take_option(command, "--" + option.name, value);
    }
    if (!line.error.empty())
        usage_error(line.error);
    return command;
}

// --layout is a C header's, --sample a PNG picture's.
static void check_picture_and_layout(Command& command, const Format& output_format)
{
    const std::string form = std::string("the ") + output_format.extension + " form";
    if (!command.layout.empty()) {
        if (output_format.write != write_c_header)
            usage_error("--layout is for a C header, the .h form, not for " + form);
        if (command.layout != "rows" && command.layout != "pages")
            usage_error("--layout wants rows or pages, not '" + command.layout + "'");
        command.options.layout =
            command.layout == "rows" ? HeaderLayout::rows : HeaderLayout::pages;
    }
    if (command.sample) {
        if (output_format.write != written_whole<write_png_chart>)
            usage_error("--sample draws a picture in the .png form, not in " + form);
        std::string why;
        const std::optional<std::u32string> text = sample_text(*command.sample, why);
        if (!text)
            usage_error(why);
        command.options.sample = *text;
    }
}

// The picture of --sample, each character that the font lacks named once.
static void write_sample_picture(const Font& font, const Command& command, Output& output)
{
    std::u32string missing;
    const std::vector<unsigned char> png = write_sample_png(font, command.options, missing);
    const std::string shown_name = shown(command.files[1], "standard output");
    for (char32_t c : missing)
        complain(shown_name, "warning: the font has no glyph for " + describe_unicode(c) +
                                 ", drawn as an empty box");
    output.write(png.data(), png.size());
}

struct Conversion {
    const Format& input;
    const Format& output;
};

// The two formats, once the command line is known to make sense as a whole.
static Conversion check_command(Command& command)
{
    const std::vector<std::string>& files = command.files;
    if (files.size() != 2)
        usage_error(files.size() < 2 ? "wants an INPUT and an OUTPUT" : "too many files");
    if (!command.charset.empty() && !(command.options.charset = Charset::named(command.charset)))
        usage_error("unknown charset '" + command.charset + "'; fontconv --charset=list names "
                    "the charsets");

    const Format& input_format = format_of(files[0], command.from, "--from");
    const Format& output_format = format_of(files[1], command.to, "--to");
    if (!input_format.read)
        usage_error(std::string("cannot read the ") + input_format.extension + " form");
    if (!output_format.write)
        usage_error(std::string("cannot write the ") + output_format.extension + " form");
    const std::string& name = command.options.name;
    if (!name.empty() && !c_name_fault(name).empty())
        usage_error("--name wants a C identifier that is no keyword, not '" + name + "': it " +
                    c_name_fault(name));
    check_picture_and_layout(command, output_format);
    return {input_format, output_format};
}

// The glyphs, as the reader passes them, written a batch at a time.
class GlyphsWritten : public GlyphSink {
public:
    GlyphsWritten(GlyphWriter write, Output& output) : write_(write), output_(output) {}

    void glyph(const Glyph& glyph) override
    {
        batch_[count_++] = glyph;
        if (count_ == batch_glyphs)
            flush();
    }

    void flush()
    {
        write_(batch_, count_, output_);
        count_ = 0;
    }

private:
    static constexpr std::size_t batch_glyphs = 4096;
    GlyphWriter write_;
    Output& output_;
    Glyph batch_[batch_glyphs];
    std::size_t count_ = 0;
};

// Between two forms of glyphs that stand alone, into a file: each glyph is written as it is
// read, and the font is never held. A refusal found at the end (a text's error) abandons the
// replacement, which leaves the old file as it was.
static bool streams(const Conversion& conversion, const Command& command)
{
    return conversion.input.read_glyphs && conversion.output.write_glyphs && !command.sample &&
           command.files[1] != "-";
}

// The input, as its reader takes it: a form of any length by its stream, a chunk at a time,
// any other whole. It is opened before the output, whose file is not touched when it fails.
static Input open_input(const Conversion& conversion, const Command& command,
                        std::optional<InputFile>& stream)
{
    const std::string& input_name = command.files[0];
    Input input{input_name, {}};
    if (conversion.input.largest_input == 0) {
        stream.emplace(input_name);
        input.stream = stream->get();
    } else {
        input.bytes = read_whole(input_name, conversion.input);
    }
    return input;
}

// read(diagnostics) reads the input; a refusal ends the run.
template <class Read>
static void read_input(const std::string& input_name, const Read& read)
{
    PrintedDiagnostics diagnostics(input_name);
    try {
        read(diagnostics);
    } catch (const FontError& error) {
        file_error(shown(input_name, "standard input"), error.what());
    }
}

static void convert_streaming(const Conversion& conversion, const Command& command)
{
    std::optional<InputFile> stream;
    const Input input = open_input(conversion, command, stream);
    write_replacing(command.files[1], [&](Output& output) {
        const auto written =
            std::make_unique<GlyphsWritten>(conversion.output.write_glyphs, output);
        read_input(input.name, [&](Diagnostics& diagnostics) {
            conversion.input.read_glyphs(input, command.options, diagnostics, *written);
        });
        written->flush();
    });
}

static Font read_font(const Conversion& conversion, const Command& command)
{
    std::optional<InputFile> stream;
    const Input input = open_input(conversion, command, stream);
    Font font;
    read_input(input.name, [&](Diagnostics& diagnostics) {
        font = conversion.input.read(input, command.options, diagnostics);
    });
    if (command.family)
        font.family = *command.family;
    if (command.copyright)
        font.copyright = *command.copyright;
    return font;
}

// A writer refuses a font before it writes a byte, so that standard output is left empty too.
static void write_font(const Font& font, const Conversion& conversion, const Command& command,
                       Output& output)
{
    const std::string& output_name = command.files[1];
    try {
        if (command.sample)
            write_sample_picture(font, command, output);
        else
            conversion.output.write(font, output_name, command.options, output);
    } catch (const FontError& error) {
        file_error(shown(output_name, "standard output"), error.what());
    }
}

static int run(const std::vector<std::string>& words)
{
    Command command = read_command(words);
    if (command.answer) {
        std::fputs(command.answer, stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    const Conversion conversion = check_command(command);
    if (streams(conversion, command)) {
        convert_streaming(conversion, command);
        return 0;
    }
    const Font font = read_font(conversion, command);
    write_replacing(command.files[1], [&](Output& output) {
        write_font(font, conversion, command, output);
    });
    return 0;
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
    return 1;
}

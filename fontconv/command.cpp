/*
 * Turns fontconv's words into a checked conversion in two steps. read_command parses them and
 * stores each option's value in a Command, through the rule that option_rules holds for it;
 * check_command then finds the two formats and judges the values that depend on them or on each
 * other. Between the steps, Command::given keeps the rules of the options used, for the tests of
 * exclusion and of applicability. A fault leaves either step as a thrown Failure with the exit
 * status, while help, the version and the charset list are answered in read_command.
 */
#include "command.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/bounded_number.h"
#include "common/command_line.h"
#include "chosen_characters.h"
#include "files.h"
#include "font_formats/formats.h"
#include "font_formats/input_words.h"
#include "common/named_file.h"
#include "font_formats/support/c_source.h"

namespace fontpack {

// The limits and defaults are taken from the constants and from default-made Options and
// AdvanceRule objects, so the help follows when those change.
static std::string usage()
{
    std::string text =
        "Usage: fontconv [OPTION]... INPUT OUTPUT\n"
        "Convert an 8 x 12 bitmap font between the forms named by the files' endings.\n"
        "\n"
        "  --from=FORMAT   the form of INPUT, when its name does not say it (as for -)\n"
        "  --to=FORMAT     the form of OUTPUT, when its name does not say it\n"
        "  --scale=N       image pixels per font pixel in a picture, 1 to " +
        std::to_string(max_chart_scale) + " (default " + std::to_string(Options().scale) + ")\n"
        "  --name=NAME     the array's name in a C header (default: from OUTPUT's name)\n"
        "  --layout=LAYOUT a C header's glyph bytes: rows (default), or pages as an SSD1306\n"
        "                  display takes them\n"
        "  --lvgl=VERSION  the major version of LVGL that an LVGL font is for, 8 or 9\n"
        "                  (default " + std::to_string(Options().lvgl_version) + ")\n"
        "  --sample=TEXT   a PNG picture of TEXT in the font instead of a chart; \\n in TEXT\n"
        "                  starts a new line and \\xNN is the byte NN of the charset\n"
        "  --chars=LIST    keep only the glyphs of these characters: characters and ranges\n"
        "                  parted by commas, as ' -~,0xB0' (0x and a Unicode number)\n"
        "  --chars-of=FILE keep only the glyphs of the characters that a UTF-8 text uses\n"
        "  --advance=ink[,space=N]\n"
        "                  proportional widths in a GFX, LVGL or u8g2 font, BDF, .ttf,\n"
        "                  .otb, .woff2 or sample: each glyph advances by its inked\n"
        "                  columns and one more, one without pixels by N,\n"
        "                  1 to " +
        std::to_string(AdvanceRule::widest_space) + " (default " +
        std::to_string(AdvanceRule().space) + ")\n"
        "  --charset=NAME  what a character's byte value means (default: the input's own,\n"
        "                  or iso-8859-1); --charset=list names the charsets\n"
        "  --fit           take a font larger than 8 x 12 whose pixels all fit 12 rows and\n"
        "                  8 columns, and say which were dropped\n"
        "  --clip          take it all the same, cut to the 12 rows and 8 columns that lose\n"
        "                  the fewest pixels, naming each glyph that loses some\n"
        "  --skip          take it without the glyphs that do not fit, naming them\n"
        "  --size=PX       draw an outline font at PX pixels to the em (default: where\n"
        "                  its outlines lie on a pixel grid)\n"
        "  --family=NAME   the font's family in BDF, TrueType, OpenType, a C header and\n"
        "                  a chart (default: the input's)\n"
        "  --copyright=TEXT  the font's copyright there (default: the input's)\n"
        "  -h, --help      show this help and exit\n"
        "  --version       show the version and exit\n"
        "\n"
        "FORMAT is an ending without its dot:\n";
    // The list of forms comes from the table that the conversion uses. A format without a write
    // function is shown as "read", one without a read function as "write".
    for (const Format& format : all_formats) {
        const char* can = !format.write ? "read" : !format.read ? "write" : "read, write";
        char line[160];
        // The + 1 skips the extension's dot. snprintf cuts a line at 159 characters, which would
        // also lose its line end, so descriptions have to stay short.
        std::snprintf(line, sizeof line, "  %-7s %-12s %s\n", format.extension + 1, can,
                      format.description);
        text += line;
    }
    text += "\"-\" as INPUT or OUTPUT is standard input or output.\n"
            "Exit status: 0 when converted, 1 when a file cannot be read, converted or written,\n"
            "2 for a wrong command line.\n";
    return text;
}

// Does not return, which lets the checks below go on as if the value were good.
[[noreturn]] static void usage_error(const std::string& what)
{
    throw Failure{command_line_error("fontconv", what)};
}

// The first bytes of a file, as many as tell its format; none when it cannot be opened.
std::vector<unsigned char> first_bytes(const std::string& name)
{
    std::vector<unsigned char> start(16);
    std::size_t n = 0;
    std::string reason;
    if (std::FILE* file = open_named(name, "rb", reason)) {
        n = std::fread(start.data(), 1, start.size(), file);
        std::fclose(file);
    }
    // Cuts off the zeros that the vector was made with, so that a short file is not judged by
    // bytes it does not have. A file that was not opened leaves n at 0 and the result empty.
    start.resize(n);
    return start;
}

// An input whose ending names no form is refused, naming the form that its first bytes show.
[[noreturn]] static void unnamed_input(const std::string& name)
{
    // Standard input is not read for this: no bytes are looked at, and the name "-" is not tried
    // as a file's name.
    const std::vector<unsigned char> start =
        name == "-" ? std::vector<unsigned char>() : first_bytes(name);
    const std::string unnamed =
        "'" + name + "': its ending names no form, and its first bytes show ";
    // Forms that fontconv knows come first, since for them the message can give the --from to use;
    // then pictures of other kinds, then the plain message.
    const std::vector<const Format*> seen = formats_of_bytes(start.data(), start.size());
    if (!seen.empty())
        usage_error(unnamed + seen_words(seen) + "; name it with " + from_words(seen));
    if (const OtherImage* image = other_image_of_bytes(start.data(), start.size()))
        usage_error(unnamed + image->seen + "; " + png_only(image->extension, false));
    usage_error("'" + name + "': unknown form; name it with --from");
}

// The form of one file. A form given by option wins over the file's name and is looked up as an
// ending, so --from=png is treated as the name ".png". The option's own name, "--from" or "--to",
// goes into the messages and also tells whether the file is the input or the output.
static const Format& format_of(const std::string& name, const std::string& given,
                               const char* option)
{
    const Format* format = given.empty() ? format_for_name(name) : format_for_name("." + given);
    const std::string ending = given.empty() ? name : "." + given;
    // Asked only when no format was found. A picture of a kind that fontconv does not handle gets
    // a message of its own, worded for reading or for writing as the last argument says.
    if (const OtherImage* image = format ? nullptr : other_image_of_name(ending)) {
        const std::string extension = ending.substr(ending.find_last_of('.'));
        usage_error((given.empty() ? "'" + name + "' is " : std::string(option) + "=" + given +
                                                                 " names ") +
                    image->seen + "; " +
                    png_only(extension.c_str(), std::strcmp(option, "--to") == 0));
    }
    if (!format) {
        if (!given.empty())
            usage_error("unknown form '" + given + "'");
        // Only an input has contents that can hint at its form, so an output goes straight to the
        // general message.
        if (std::strcmp(option, "--from") == 0)
            unnamed_input(name);
        usage_error("'" + name + "': unknown form; name it with " + option);
    }
    return *format;
}

// The value of --scale or --size: a whole number from 1 to `largest`.
static int parse_whole(const std::string& option, const std::string& text, int largest)
{
    // parse_bounded refuses what is outside 1 to largest, so the cast back to int loses nothing.
    // The option's name serves only the message, which is how --advance can use this for its
    // space.
    std::uint64_t value = 0;
    if (!parse_bounded(text, 1, static_cast<std::uint64_t>(largest), value))
        usage_error(whole_number_words(option, text, largest));
    return static_cast<int>(value);
}

// An option of the command line: how it is written, which formats take it, the bounds of its
// number, the options it excludes, and where its value goes.
struct OptionRule {
    // What the parser is told: the name without its dashes, a short letter or 0, and whether a
    // value follows.
    KnownOption known;
    OptionSet applies;  // what the input's reader or the output's writer must take; 0: any
    int largest;        // its value a whole number from 1 to this; 0: no number
    const char* group;  // the options of a group exclude each other; null: none
    // Stores the value in the Command. number is the parsed value where largest is set and 0
    // otherwise; a plain function pointer suffices because the lambdas in the table capture
    // nothing.
    void (*take)(Command& command, const std::string& value, int number);
};

using Text = const std::string&;

// The one place where an option is defined: the parser's list, the number's bounds, the exclusions
// and the applicability test are all drawn from it, though the help text is written separately.
// Command::given points into this array, which therefore has to be static. An option given twice
// keeps its last value, as each take overwrites the one before: --scale=2 --scale=3 leaves 3.
static const OptionRule option_rules[] = {
    {{"from", 0, true}, 0, 0, nullptr, [](Command& c, Text value, int) { c.from = value; }},
    {{"to", 0, true}, 0, 0, nullptr, [](Command& c, Text value, int) { c.to = value; }},
    {{"scale", 0, true}, takes_scale, max_chart_scale, nullptr,
     [](Command& c, Text, int number) { c.options.scale = number; }},
    {{"name", 0, true}, takes_name, 0, nullptr,
     [](Command& c, Text value, int) { c.options.name = value; }},
    {{"charset", 0, true}, takes_charset, 0, nullptr,
     [](Command& c, Text value, int) { c.charset = value; }},
    {{"layout", 0, true}, takes_layout, 0, nullptr,
     [](Command& c, Text value, int) { c.layout = value; }},
    {{"sample", 0, true}, takes_sample, 0, nullptr,
     [](Command& c, Text value, int) { c.sample = value; }},
    {{"size", 0, true}, takes_size, largest_drawn_height, nullptr,
     [](Command& c, Text, int number) { c.options.pixel_size = number; }},
    {{"lvgl", 0, true}, takes_lvgl, 0, nullptr,
     [](Command& c, Text value, int) { c.lvgl = value; }},
    {{"family", 0, true}, takes_credits, 0, nullptr,
     [](Command& c, Text value, int) { c.family = value; }},
    {{"copyright", 0, true}, takes_credits, 0, nullptr,
     [](Command& c, Text value, int) { c.copyright = value; }},
    {{"chars", 0, true}, 0, 0, nullptr, [](Command& c, Text value, int) { c.chars = value; }},
    {{"chars-of", 0, true}, 0, 0, nullptr,
     [](Command& c, Text value, int) { c.chars_of = value; }},
    {{"advance", 0, true}, takes_advance, 0, nullptr,
     [](Command& c, Text value, int) { c.advance = value; }},
    {{"fit", 0, false}, takes_fitting, 0, "fitting",
     [](Command& c, Text, int) { c.options.fitting = Fitting::fit; }},
    {{"clip", 0, false}, takes_fitting, 0, "fitting",
     [](Command& c, Text, int) { c.options.fitting = Fitting::clip; }},
    {{"skip", 0, false}, takes_fitting, 0, "fitting",
     [](Command& c, Text, int) { c.options.fitting = Fitting::skip; }},
};

// Returns a reference into the table, not a copy, because take_option compares rules by address.
static const OptionRule& rule_named(const std::string& name)
{
    for (const OptionRule& rule : option_rules)
        if (name == rule.known.name)
            return rule;
    throw std::logic_error("no rule for --" + name);  // parse_command_line knows no other
}

// "--fit, --clip and --skip exclude each other".
[[noreturn]] static void exclusive(const char* group)
{
    // Names the whole group in table order, not just the two options that met.
    std::vector<std::string> names;
    for (const OptionRule& rule : option_rules)
        if (rule.group && std::strcmp(rule.group, group) == 0)
            names.push_back(std::string("--") + rule.known.name);
    usage_error(exclusive_words(names));
}

static void take_option(Command& command, const OptionRule& rule, const std::string& value)
{
    const std::string name = std::string("--") + rule.known.name;
    // Comparing addresses lets an option be repeated: --fit --fit passes, while --fit --clip stops
    // at --clip. The rule joins given only after this test and after its number has been accepted.
    if (rule.group)
        for (const OptionRule* earlier : command.given)
            if (earlier != &rule && earlier->group && std::strcmp(earlier->group, rule.group) == 0)
                exclusive(rule.group);
    const int number = rule.largest ? parse_whole(name, value, rule.largest) : 0;
    rule.take(command, value, number);
    command.given.push_back(&rule);
}

// The options and files as given; the first --help, --version or --charset=list ends the
// reading, and a fault after it does not count.
Command read_command(const std::vector<std::string>& words)
{
    // Both statics are built on the first call and kept.
    static const std::string help = usage();
    static const std::vector<KnownOption> known = [] {
        std::vector<KnownOption> options;
        for (const OptionRule& rule : option_rules)
            options.push_back(rule.known);
        return options;
    }();
    const CommandLine line = parse_command_line(words, known);
    Command command;
    command.files = line.operands;
    int status = status_done;
    // Help and version come before any option is looked at, so their answer does not depend on the
    // options' values. answered then holds the exit status, and the files have not been checked.
    if (answered_help_or_version(line, "fontconv", help, status)) {
        command.answered = status;
        return command;
    }
    for (const GivenOption& option : line.options) {
        const std::string& value = option.value;
        // Handled inside the loop so that the order on the command line counts: options before it
        // have been taken and may already have failed, those after it are not looked at.
        if (option.name == "charset" && value == "list") {
            command.answered = print_answer("fontconv", charset_list());
            return command;
        }
        take_option(command, rule_named(option.name), value);
    }
    // The parser's fault waits until the options it did read are taken, so --charset=list followed
    // by an unknown option still prints the list.
    if (!line.error.empty())
        usage_error(line.error);
    return command;
}

// An option that neither the input's reader nor the output's writer takes is refused, naming
// the forms that take it: "--scale applies to .png, not .dat".
static void check_options_apply(const Command& command, const Format& input, const Format& output)
{
    // The test needs both formats, so it cannot be made while the options are being read. Options
    // with an applies of 0 are given too and rely on option_not_taken_words to let them through.
    for (const OptionRule* rule : command.given) {
        const std::string words =
            option_not_taken_words(rule->known.name, rule->applies, input, output);
        if (!words.empty())
            usage_error(words);
    }
}

// The value of --advance, "ink" or "ink,space=N", once it is known to apply; a chart, whose
// cells are fixed, takes it for its --sample picture only.
static void check_advance(Command& command, const Format& output)
{
    if (!command.advance)
        return;
    // An output whose writer takes --sample is a chart when no sample is given.
    if (!command.sample && (output.writer_takes & takes_sample))
        usage_error("--advance applies to a --sample picture, not to a chart, whose cells are "
                    "fixed");
    const std::string& value = *command.advance;
    const std::string space = "ink,space=";
    AdvanceRule& rule = command.options.advance;
    rule.ink = true;
    // "ink,space=3" matches in its first 10 characters and leaves "3" to be parsed; the name for
    // messages drops the last "=" and reads "--advance=ink,space". Plain "ink" is shorter than the
    // prefix, does not match, and keeps the rule's default space.
    if (value.compare(0, space.size(), space) == 0)
        rule.space = parse_whole("--advance=" + space.substr(0, space.size() - 1),
                                 value.substr(space.size()), AdvanceRule::widest_space);
    else if (value != "ink")
        usage_error("--advance wants ink or ink,space=N, not '" + value + "'");
}

// The values of --layout, --lvgl and --sample, once they are known to apply.
static void check_picture_and_layout(Command& command)
{
    // An empty string stands for an option that was not given, and the default in options stays.
    // The same holds for the layout below.
    if (!command.lvgl.empty()) {
        if (command.lvgl != "8" && command.lvgl != "9")
            usage_error("--lvgl wants 8 or 9, not '" + command.lvgl + "'");
        command.options.lvgl_version = command.lvgl == "8" ? 8 : 9;
    }
    if (!command.layout.empty()) {
        if (command.layout != "rows" && command.layout != "pages")
            usage_error("--layout wants rows or pages, not '" + command.layout + "'");
        command.options.layout =
            command.layout == "rows" ? HeaderLayout::rows : HeaderLayout::pages;
    }
    // An optional rather than an empty string, so a sample of no characters still reaches
    // sample_text, which decides on it and gives the reason when it refuses.
    if (command.sample) {
        std::string why;
        const std::optional<std::u32string> text = sample_text(*command.sample, why);
        if (!text)
            usage_error(why);
        command.options.sample = *text;
    }
}

// The two formats, once the command line is known to make sense as a whole.
Conversion check_command(Command& command)
{
    const std::vector<std::string>& files = command.files;
    // Comes first because everything below takes files[0] and files[1] for granted.
    if (files.size() != 2)
        usage_error(files.size() < 2 ? "wants an INPUT and an OUTPUT" : "too many files");
    // The assignment inside the condition stores the charset and tests in one step whether the
    // name was known. Without --charset the option keeps its unset value.
    if (!command.charset.empty() && !(command.options.charset = Charset::named(command.charset)))
        usage_error(unknown_charset_words(command.charset));

    const Format& input_format = format_of(files[0], command.from, "--from");
    const Format& output_format = format_of(files[1], command.to, "--to");
    // A known form may still work one way only, so each side is tested for the function that it
    // needs.
    if (!input_format.read)
        usage_error(std::string("cannot read the ") + input_format.extension + " form");
    if (!output_format.write)
        usage_error(std::string("cannot write the ") + output_format.extension + " form");
    // Before the checks of layout, LVGL version, sample and advance, so that an option that does
    // not belong here is refused as such, whatever its value.
    check_options_apply(command, input_format, output_format);
    const std::string& name = command.options.name;
    // c_name_fault gives the reason as words that complete the sentence, and nothing for a usable
    // name. An empty name means that --name was not given.
    if (!name.empty() && !c_name_fault(name).empty())
        usage_error("--name wants a C identifier that is no keyword, not '" + name + "': it " +
                    c_name_fault(name));
    check_picture_and_layout(command);
    check_advance(command, output_format);
    // Standard input can be read through only once, so the text and the font cannot both come from
    // it.
    if (command.chars_of && *command.chars_of == "-" && files[0] == "-")
        usage_error("--chars-of=- and the INPUT - cannot both be standard input");
    // Left to the end because it may read the file of --chars-of: a command line that is wrong in
    // any way checked above is refused before that file is opened.
    command.options.chars = chosen_characters(command.chars, command.chars_of);
    return {input_format, output_format};
}

} // namespace fontpack

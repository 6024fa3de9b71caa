// fontconv's command line: the options, as one table of rules (how each is written, which
// forms take it, the bounds of its number, the options it excludes), read and then checked
// against the two forms that the files' endings, --from or --to name. A wrong command line
// ends the run with status 2 and its message.
#ifndef FONTCONV_COMMAND_H
#define FONTCONV_COMMAND_H

#include <optional>
#include <string>
#include <vector>

#include "font_formats/formats.h"
#include "font_formats/options.h"

namespace fontpack {

struct OptionRule;

struct Command {
    Options options;
    std::string from, to, charset, layout, lvgl;
    std::optional<std::string> sample;
    std::optional<std::string> chars, chars_of;  // --chars, --chars-of
    std::optional<std::string> advance;
    std::optional<std::string> family, copyright;  // what the output says instead of the input
    std::vector<std::string> files;
    std::vector<const OptionRule*> given;  // in the order given
    std::optional<int> answered;  // --help, --version or --charset=list: the status after it
};

struct Conversion {
    const Format& input;
    const Format& output;
};

// The options and files as given; the first --help, --version or --charset=list ends the
// reading (and sets `answered`), and a fault after it does not count.
Command read_command(const std::vector<std::string>& words);

// The two formats, once the command line is known to make sense as a whole; the options'
// values are then in command.options.
Conversion check_command(Command& command);

// The first bytes of a file, as many as tell its format; none when it cannot be opened.
std::vector<unsigned char> first_bytes(const std::string& name);

} // namespace fontpack

#endif

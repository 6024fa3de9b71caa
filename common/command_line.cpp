#include "command_line.h"

#include <cstdio>

namespace fontpack {

namespace {

const OptionSpec* find_long(const std::vector<OptionSpec>& known, const std::string& name)
{
    for (const OptionSpec& spec : known)
        if (name == spec.name)
            return &spec;
    return nullptr;
}

const OptionSpec* find_short(const std::vector<OptionSpec>& known, char letter)
{
    for (const OptionSpec& spec : known)
        if (spec.letter != 0 && spec.letter == letter)
            return &spec;
    return nullptr;
}

} // namespace

CommandLine parse_command_line(int argc, char** argv, const std::vector<OptionSpec>& given)
{
    std::vector<OptionSpec> known = given;
    known.push_back({"help", 'h', false});
    known.push_back({"version", 0, false});
    CommandLine line;
    bool options_end = false;
    for (int i = 1; i < argc && line.error.empty(); ++i) {
        const std::string word = argv[i];
        if (options_end || word == "-" || word.size() < 2 || word[0] != '-') {
            line.operands.push_back(word);
            continue;
        }
        if (word == "--") {
            options_end = true;
            continue;
        }
        const bool is_long = word[1] == '-';
        const std::size_t equals = is_long ? word.find('=') : std::string::npos;
        const std::string shown = word.substr(0, equals);
        const OptionSpec* spec = is_long ? find_long(known, shown.substr(2))
                                 : word.size() == 2 ? find_short(known, word[1])
                                                    : nullptr;
        if (!spec) {
            line.error = "unknown option '" + shown + "'";
        } else if (!spec->takes_value && equals != std::string::npos) {
            line.error = "option '" + shown + "' takes no value";
        } else if (!spec->takes_value) {
            line.options.push_back({spec->name, "", i, false});
        } else if (equals != std::string::npos) {
            line.options.push_back({spec->name, word.substr(equals + 1), i, true});
        } else if (i + 1 < argc) {
            ++i;
            line.options.push_back({spec->name, argv[i], i, false});
        } else {
            line.error = "option '" + shown + "' wants a value";
        }
    }
    return line;
}

int command_line_error(const char* program, const std::string& what)
{
    std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", program,
                 what.c_str(), program);
    return status_usage;
}

} // namespace fontpack

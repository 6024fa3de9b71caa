// The command line of the programs that take options, read one way for all of them: options
// may stand anywhere before "--", after which every word is an operand; a long option is
// --NAME, and one that takes a value is --NAME=VALUE or --NAME VALUE; a short one is -X; "-"
// alone is an operand (standard input or output). Every program knows -h as --help.
#ifndef COMMAND_LINE_H
#define COMMAND_LINE_H

#include <string>
#include <vector>

namespace fontpack {

struct KnownOption {
    const char* name; // without the dashes
    char letter;      // 0 for none
    bool takes_value;
};

struct GivenOption {
    std::string name; // as in its KnownOption
    std::string value;
};

struct CommandLine {
    std::vector<GivenOption> options; // in the order given
    std::vector<std::string> operands;
    std::string error; // the first fault, in words, or empty
};

// Reads words[1] on (words[0] being the program) by known, to which "help" (-h) and
// "version" need not be added. A program gives it program_arguments (named_file.h), so that
// the names are UTF-8 on Windows too.
CommandLine parse_command_line(const std::vector<std::string>& words,
                               const std::vector<KnownOption>& known);

// The exit status of a wrong command line.
constexpr int status_usage = 2;

// Prints "PROGRAM: WHAT" and a pointer to --help on standard error, and gives status_usage.
int command_line_error(const char* program, const std::string& what);

} // namespace fontpack

#endif

// The edge of the programs that take options (fontcheck, fontconv, fontedit), one way for
// all of them. The command line: options may stand anywhere before "--", after which every
// word is an operand; a long option is --NAME, and one that takes a value is --NAME=VALUE or
// --NAME VALUE; a short one is -X; "-" alone is an operand (standard input or output). Every
// program knows -h as --help and --version. Their messages: "PROGRAM: FILE: what" on
// standard error. Their exit statuses: 0 done, 1 a file that cannot be read or written or
// whose content is refused, 2 a wrong command line.
#ifndef COMMON_COMMAND_LINE_H
#define COMMON_COMMAND_LINE_H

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

constexpr int status_done = 0;
constexpr int status_failed = 1;
constexpr int status_usage = 2;

// Prints "PROGRAM: WHAT" and a pointer to --help on standard error, and gives status_usage.
int command_line_error(const char* program, const std::string& what);

// "PROGRAM: FILE: what\n", or "PROGRAM: what\n" for an empty FILE.
std::string program_message(const char* program, const std::string& file,
                            const std::string& what);

// Prints program_message on standard error.
void complain(const char* program, const std::string& file, const std::string& what);

// Prints text on standard output and gives status_done, or, when it cannot be written,
// says so and gives status_failed.
int print_answer(const char* program, const std::string& text);

// When the line asks for --help or --version (the first of them, as far as it was read
// without a fault), prints usage or "PROGRAM VERSION", sets status as print_answer gives it
// and is true.
bool answered_help_or_version(const CommandLine& line, const char* program,
                              const std::string& usage, int& status);

} // namespace fontpack

#endif

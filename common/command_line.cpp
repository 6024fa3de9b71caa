/*
 * Turns the words of a command line into options, operands and at most one error, and prints the
 * answers and messages that go with them. Parsing itself prints nothing: a fault is left in the
 * result for the caller to report. Error messages take their form from program_message, so that it
 * is set in one place.
 */
#include "command_line.h"

#include <cerrno>
#include <cstdio>

#include "system_reason.h"

namespace fontpack {

namespace {

const KnownOption* find_long(const std::vector<KnownOption>& known, const std::string& name)
{
    for (const KnownOption& option : known)
        if (name == option.name)
            return &option;
    return nullptr;
}

const KnownOption* find_short(const std::vector<KnownOption>& known, char letter)
{
    for (const KnownOption& option : known)
        if (option.letter != 0 && option.letter == letter)
            return &option;
    return nullptr;
}

} // namespace

CommandLine parse_command_line(const std::vector<std::string>& words,
                               const std::vector<KnownOption>& given)
{
    // Both entries go in before the loop because the find functions return pointers into this
    // vector, which a later push_back could leave dangling.
    std::vector<KnownOption> known = given;
    known.push_back({"help", 'h', false});
    known.push_back({"version", 0, false});
    CommandLine line;
    bool options_end = false;
    // The first fault ends the loop but keeps what was read before it, so a --help ahead of a bad
    // word can still be answered.
    for (std::size_t i = 1; i < words.size() && line.error.empty(); ++i) {
        const std::string& word = words[i];
        if (options_end || word == "-" || word.size() < 2 || word[0] != '-') {
            line.operands.push_back(word);
            continue;
        }
        if (word == "--") {
            options_end = true;
            continue;
        }
        // For --size=12, shown is --size. Short options are not split at '=', and a longer word
        // such as -ab matches none, so letters cannot be bundled.
        const bool is_long = word[1] == '-';
        const std::size_t equals = is_long ? word.find('=') : std::string::npos;
        const std::string shown = word.substr(0, equals);
        const KnownOption* option = is_long ? find_long(known, shown.substr(2))
                                    : word.size() == 2 ? find_short(known, word[1])
                                                       : nullptr;
        if (!option) {
            line.error = "unknown option '" + shown + "'";
        } else if (!option->takes_value && equals != std::string::npos) {
            line.error = "option '" + shown + "' takes no value";
        } else if (!option->takes_value) {
            line.options.push_back({option->name, ""});
        } else if (equals != std::string::npos) {
            line.options.push_back({option->name, word.substr(equals + 1)});
        } else if (i + 1 < words.size()) {
            // The next word is the value whatever it looks like, even "--", and stepping past it
            // keeps it from being read again.
            ++i;
            line.options.push_back({option->name, words[i]});
        } else {
            line.error = "option '" + shown + "' wants a value";
        }
    }
    return line;
}

int command_line_error(const char* program, const std::string& what)
{
    std::fputs((program_message(program, "", what) + "Try '" + program +
                " --help' for more information.\n")
                   .c_str(),
               stderr);
    return status_usage;
}

std::string program_message(const char* program, const std::string& file,
                            const std::string& what)
{
    return std::string(program) + ": " + (file.empty() ? "" : file + ": ") + what + "\n";
}

void complain(const char* program, const std::string& file, const std::string& what)
{
    std::fputs(program_message(program, file, what).c_str(), stderr);
}

int print_answer(const char* program, const std::string& text)
{
    // Cleared so that an older error is not given as the reason; if the failure sets none, EIO
    // stands in.
    errno = 0;
    std::fputs(text.c_str(), stdout);
    // fputs may only fill the buffer, so a failed write can first show at the flush.
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return status_done;
    complain(program, "standard output", system_reason(errno != 0 ? errno : EIO));
    return status_failed;
}

bool answered_help_or_version(const CommandLine& line, const char* program,
                              const std::string& usage, int& status)
{
    for (const GivenOption& option : line.options)
        if (option.name == "help" || option.name == "version") {
            status = print_answer(program, option.name == "help"
                                               ? usage
                                               : std::string(program) + " " FONTPACK_VERSION "\n");
            // True even when printing failed; status tells the two apart.
            return true;
        }
    return false;
}

} // namespace fontpack

// What fontcheck's checks share: the options that change what they say, and where they say
// it; the exit statuses are command_line.h's.
#ifndef FONTCHECK_REPORT_H
#define FONTCHECK_REPORT_H

#include <cstdio>
#include <string>

#include "common/command_line.h"
#include "common/system_reason.h"

namespace fontpack {

// --quiet and --fix (Options, in this namespace, is what the formats library is asked).
struct CheckOptions {
    bool quiet = false;
    bool fix = false;
};

// On standard error, unless --quiet.
inline void say(const CheckOptions& options, const std::string& text)
{
    if (!options.quiet)
        std::fputs(text.c_str(), stderr);
}

// "fontcheck: FILE: what", as say prints it.
inline void say_of(const CheckOptions& options, const std::string& file, const std::string& what)
{
    say(options, program_message("fontcheck", file, what));
}

} // namespace fontpack

#endif

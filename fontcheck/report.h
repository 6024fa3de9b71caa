// What fontcheck's checks share: the options that change what they say, and where they say
// it; the exit statuses are command_line.h's.
#ifndef REPORT_H
#define REPORT_H

#include <cstdio>
#include <string>

#include "command_line.h"
#include "system_reason.h"

struct Options {
    bool quiet = false;
    bool fix = false;
};

// On standard error, unless --quiet.
inline void say(const Options& options, const std::string& text)
{
    if (!options.quiet)
        std::fputs(text.c_str(), stderr);
}

// "fontcheck: FILE: what", as say prints it.
inline void say_of(const Options& options, const std::string& file, const std::string& what)
{
    say(options, fontpack::program_message("fontcheck", file, what));
}

#endif

// What fontcheck's checks share: the options that change what they say, where they say it,
// and the exit statuses.
#ifndef REPORT_H
#define REPORT_H

#include <cstdio>
#include <string>
#include <system_error>

namespace fontpack {

// --quiet and --fix (Options, in this namespace, is what the formats library is asked).
struct CheckOptions {
    bool quiet = false;
    bool fix = false;
};

constexpr int status_clean = 0;
constexpr int status_faulty = 1; // an error in a file, or a file that cannot be read or written

// On standard error, unless --quiet.
inline void say(const CheckOptions& options, const std::string& text)
{
    if (!options.quiet)
        std::fputs(text.c_str(), stderr);
}

inline std::string system_reason(int error) { return std::generic_category().message(error); }

} // namespace fontpack

#endif

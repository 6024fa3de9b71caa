// Names compared as their users type them: file endings, host names, charset registries.
// Only the ASCII letters fold, whatever the locale, so that a byte past 127 is only ever
// equal to itself.
#ifndef COMMON_IGNORING_CASE_H
#define COMMON_IGNORING_CASE_H

#include <string_view>

namespace fontpack {

inline char folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

inline bool equal_ignoring_case(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (folded(a[i]) != folded(b[i]))
            return false;
    return true;
}

inline bool ends_with_ignoring_case(std::string_view text, std::string_view ending)
{
    return text.size() >= ending.size() &&
           equal_ignoring_case(text.substr(text.size() - ending.size()), ending);
}

} // namespace fontpack

#endif

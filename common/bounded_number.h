// A whole number as the user or the page writes it: decimal digits only (no sign, no space,
// no other base, no leading zero, so that a number has one way to be written), from low to
// high. Every number the programs read from words goes through
// here: --port, --scale, --size, the version of a save.
#ifndef COMMON_BOUNDED_NUMBER_H
#define COMMON_BOUNDED_NUMBER_H

#include <charconv>
#include <cstdint>
#include <string_view>
#include <system_error>

namespace fontpack {

// Whether text is such a number within [low, high]; value is set only when it is.
inline bool parse_bounded(std::string_view text, std::uint64_t low, std::uint64_t high,
                          std::uint64_t& value)
{
    // from_chars would take a leading '-' for a signed type only, but checking the first
    // character keeps the rule plain: digits from the first byte to the last.
    if (text.empty() || text.front() < '0' || text.front() > '9' ||
        (text.front() == '0' && text.size() > 1))
        return false;
    std::uint64_t parsed = 0;
    const char* end = text.data() + text.size();
    const std::from_chars_result result = std::from_chars(text.data(), end, parsed);
    if (result.ec != std::errc() || result.ptr != end || parsed < low || parsed > high)
        return false;
    value = parsed;
    return true;
}

} // namespace fontpack

#endif

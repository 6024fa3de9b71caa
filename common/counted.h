// A count in words, as every message gives one: "1 glyph", "2 glyphs". English nouns only
// need their "s" here: every noun the programs count takes it.
#ifndef COMMON_COUNTED_H
#define COMMON_COUNTED_H

#include <cstdint>
#include <string>

namespace fontpack {

inline std::string counted(std::uint64_t n, const char* noun)
{
    return std::to_string(n) + " " + noun + (n == 1 ? "" : "s");
}

} // namespace fontpack

#endif

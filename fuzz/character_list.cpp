// libFuzzer target: the characters of --chars-of's text and of a --chars list, on any bytes,
// taken to the bytes of two charsets.
// A refusal is nothing and its reason; a refusal without one, a character twice, a line end
// kept, a character past Unicode, anything that escapes, or a sanitizer's report is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "font_formats/support/character_list.h"
#include "font_formats/support/charset.h"

using namespace fontpack;

static void check_bytes(const std::vector<CharacterRange>& ranges)
{
    for (const char* name : {"iso-8859-1", "koi8-r"}) {
        const std::optional<Charset> charset = Charset::named(name);
        if (!charset)
            continue;
        const CharacterRange* lacking = nullptr;
        if (!bytes_of_ranges(ranges, *charset, lacking) &&
            (!lacking || lacking_character_words(*lacking, *charset).empty()))
            std::abort();
    }
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    TextFault fault;
    if (const auto used = characters_of_text(bytes, "fuzz.txt", fault)) {
        std::vector<bool> seen(0x110000);
        for (const CharacterRange& c : *used) {
            if (c.first != c.last || c.first > 0x10FFFF || c.first == U'\n' || c.first == U'\r' ||
                seen[c.first] || c.place.empty())
                std::abort();
            seen[c.first] = true;
        }
        check_bytes(*used);
    } else if (fault.what.empty()) {
        std::abort();
    }
    std::string why;
    if (const auto ranges = parse_character_list(bytes, why)) {
        for (const CharacterRange& range : *ranges)
            if (range.first > range.last || range.last > 0x10FFFF)
                std::abort();
        check_bytes(*ranges);
    } else if (why.empty()) {
        std::abort();
    }
    return 0;
}

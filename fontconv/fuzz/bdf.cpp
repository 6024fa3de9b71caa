// libFuzzer target: BDF text, or any bytes, through FreeType and fontconv's strike choice and
// glyph placement. A refusal is a FontError; anything else is a fault.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "font.h"
#include "formats.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Input input{"fuzz.bdf", std::vector<unsigned char>(data, data + size)};
    Options options;
    try {
        read_freetype(input, options);
    } catch (const FontError&) {
    }
    return 0;
}

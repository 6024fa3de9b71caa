// libFuzzer target: BDF text, or any bytes, through FreeType and fontconv's strike choice and
// glyph placement. A refusal is a FontError; anything else is a fault.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "font.h"
#include "formats.h"

using namespace fontpack;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    IgnoredDiagnostics ignored;
    Input input{"fuzz.bdf", std::vector<unsigned char>(data, data + size)};
    Options options;
    try {
        read_freetype(input, options, ignored);
    } catch (const FontError&) {
    }
    return 0;
}

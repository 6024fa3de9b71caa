// libFuzzer target: BDF text, or any bytes, through FreeType and fontconv's strike choice,
// pixel outlines and glyph placement. A refusal is no font and its reason; anything else (an
// exception, a refusal without a reason) is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "font_formats/font.h"
#include "font_formats/formats.h"

using namespace fontpack;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    IgnoredDiagnostics ignored;
    Input input{"fuzz.bdf", std::vector<unsigned char>(data, data + size)};
    // As it is, and with --skip, through the window's choice for a font of another size.
    for (const Fitting fitting : {Fitting::none, Fitting::skip}) {
        Options options;
        options.fitting = fitting;
        std::string why;
        if (!read_freetype(input, options, ignored, why) && why.empty())
            std::abort();
    }
    return 0;
}

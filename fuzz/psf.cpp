// libFuzzer target: the PSF reader on any bytes, as plain PSF and as gzip, in two charsets,
// the second with --clip.
// A refusal is no font and its reason; a refusal without one, anything that escapes, or a
// sanitizer's report is a fault.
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
    Input input{"fuzz.psf", std::vector<unsigned char>(data, data + size)};
    // cp437 with --clip: a font of another size goes through the window's choice.
    for (const char* charset : {"iso-8859-1", "cp437"}) {
        Options options;
        options.charset = Charset::named(charset);
        options.fitting = charset[0] == 'c' ? Fitting::clip : Fitting::none;
        std::string why;
        if (!read_psf(input, options, ignored, why) && why.empty())
            std::abort();
    }
    return 0;
}

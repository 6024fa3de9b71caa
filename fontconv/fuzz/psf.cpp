// libFuzzer target: the PSF reader on any bytes, as plain PSF and as gzip, in both charsets.
// A refusal is a FontError; anything else that escapes, or a sanitizer's report, is a fault.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "font.h"
#include "formats.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Input input{"fuzz.psf", std::vector<unsigned char>(data, data + size)};
    for (const Charset charset : {Charset::iso_8859_1, Charset::cp437}) {
        Options options;
        options.charset = charset;
        try {
            read_psf(input, options);
        } catch (const FontError&) {
        }
    }
    return 0;
}

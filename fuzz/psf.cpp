// libFuzzer target: the PSF reader on any bytes, as plain PSF and as gzip, in two charsets.
// A refusal is a FontError; anything else that escapes, or a sanitizer's report, is a fault.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "font.h"
#include "formats.h"

using namespace fontpack;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    IgnoredDiagnostics ignored;
    Input input{"fuzz.psf", std::vector<unsigned char>(data, data + size)};
    for (const char* charset : {"iso-8859-1", "cp437"}) {
        Options options;
        options.charset = Charset::named(charset);
        try {
            read_psf(input, options, ignored);
        } catch (const FontError&) {
        }
    }
    return 0;
}

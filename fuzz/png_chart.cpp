// libFuzzer target of the chart reader: any bytes as a .png file. A refusal is a FontError;
// anything else (a crash, a leak, a hang, memory past the limit) is a fault.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "font.h"
#include "formats.h"

using namespace fontpack;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    IgnoredDiagnostics ignored;
    const Input input{"fuzz.png", std::vector<unsigned char>(data, data + size)};
    try {
        read_png_chart(input, Options{}, ignored);
    } catch (const FontError&) {
    }
    return 0;
}

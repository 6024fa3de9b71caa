// libFuzzer target of the chart reader: any bytes as a .png file. A refusal is no font and its
// reason; anything else (an exception, a refusal without a reason, a crash, a leak, a hang,
// memory past the limit) is a fault.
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
    const Input input{"fuzz.png", std::vector<unsigned char>(data, data + size)};
    std::string why;
    if (!read_png_chart(input, Options{}, ignored, why) && why.empty())
        std::abort();
    return 0;
}

// libFuzzer target for the look at a file's first bytes that fontcheck and fontedit share: any bytes, which it must
// read without going past them, and name either as a font text (no words) or as something
// else, in one line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/file_kind.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string words = fontpack::not_a_font_text(data, size, "font.txt");
    if (!words.empty() && (words.rfind("this ", 0) != 0 || words.find('\n') != std::string::npos))
        std::abort();
    return 0;
}

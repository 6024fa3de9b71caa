// An 8-bit grey PNG image of pixels held in memory, as the chart and the sample picture are
// written.
#ifndef FONT_FORMATS_SUPPORT_GREY_PNG_H
#define FONT_FORMATS_SUPPORT_GREY_PNG_H

#include <string>
#include <utility>
#include <vector>

namespace fontpack {

// A tEXt chunk's keyword and text, both Latin-1.
using PngText = std::pair<std::string, std::string>;

// The image of width x height pixels, a byte each, row after row, with the texts after its
// header; a refusal if libpng cannot make it.
std::vector<unsigned char> grey_png(int width, int height,
                                    const std::vector<unsigned char>& pixels,
                                    const std::vector<PngText>& texts = {});

} // namespace fontpack

#endif

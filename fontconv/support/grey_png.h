// An 8-bit grey PNG image of pixels held in memory, as the chart and the sample picture are
// written.
#ifndef GREY_PNG_H
#define GREY_PNG_H

#include <vector>

namespace fontpack {

// The image of width x height pixels, a byte each, row after row; a FontError if libpng
// cannot make it.
std::vector<unsigned char> grey_png(int width, int height,
                                    const std::vector<unsigned char>& pixels);

} // namespace fontpack

#endif

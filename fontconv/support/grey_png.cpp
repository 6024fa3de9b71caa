/*
 * Encodes grey pixels as a PNG in memory through libpng's simplified API, in two passes: one to
 * learn the size, one to write. The caller must supply width x height bytes.
 */
#include <png.h>

#include <cstring>
#include <string>
#include <vector>

#include "font.h"
#include "support/grey_png.h"

namespace fontpack {

std::vector<unsigned char> grey_png(int width, int height,
                                    const std::vector<unsigned char>& pixels)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_GRAY;
    png_alloc_size_t size = 0;
    std::vector<unsigned char> png;
    // This is a macro that takes the address of image itself. The row stride of 0 means rows
    // follow each other without padding.
    if (png_image_write_get_memory_size(image, size, 0, pixels.data(), 0, nullptr)) {
        png.resize(size);
        if (png_image_write_to_memory(&image, png.data(), &size, 0, pixels.data(), 0, nullptr)) {
            // The second call sets size to the bytes it really wrote.
            png.resize(size);
            return png;
        }
    }
    const std::string why = image.message;
    png_image_free(&image);
    throw FontError("cannot make the PNG image: " + why);
}

} // namespace fontpack

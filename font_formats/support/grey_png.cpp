/*
 * Encodes 8-bit grey pixels as a PNG in memory through libpng's simplified API: one call measures
 * the image, a second writes it into a buffer of that size. The text chunks are spliced into the
 * finished bytes afterwards. A failure of either call ends in the same refusal, with libpng's
 * message.
 */
#include <png.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "font_formats/font.h"
#include "support/refusal.h"
#include "support/grey_png.h"

namespace fontpack {

// libpng's simplified writer has no text; the chunks go in after IHDR, which ends 33 bytes
// in, each its length, type, data and the CRC of type and data.
static void insert_texts(std::vector<unsigned char>& png, const std::vector<PngText>& texts)
{
    std::vector<unsigned char> chunks;
    for (const auto& [keyword, text] : texts) {
        std::vector<unsigned char> chunk{'t', 'E', 'X', 't'};
        chunk.insert(chunk.end(), keyword.begin(), keyword.end());
        chunk.push_back(0);
        chunk.insert(chunk.end(), text.begin(), text.end());
        // The length leaves out the four type bytes, while the CRC below covers them: a 5-byte
        // keyword and a 3-byte text give a length of 9 and a CRC over 13 bytes.
        const std::size_t length = chunk.size() - 4;
        for (int shift = 24; shift >= 0; shift -= 8)
            chunks.push_back(static_cast<unsigned char>(length >> shift));
        chunks.insert(chunks.end(), chunk.begin(), chunk.end());
        const unsigned long crc = crc32(0, chunk.data(), static_cast<uInt>(chunk.size()));
        for (int shift = 24; shift >= 0; shift -= 8)
            chunks.push_back(static_cast<unsigned char>(crc >> shift));
    }
    png.insert(png.begin() + 33, chunks.begin(), chunks.end());
}

std::vector<unsigned char> grey_png(int width, int height,
                                    const std::vector<unsigned char>& pixels,
                                    const std::vector<PngText>& texts)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_GRAY;
    png_alloc_size_t size = 0;
    std::vector<unsigned char> png;
    // A row stride of 0 means rows packed without padding, so pixels must hold width x height
    // bytes.
    if (png_image_write_get_memory_size(image, size, 0, pixels.data(), 0, nullptr)) {
        png.resize(size);
        if (png_image_write_to_memory(&image, png.data(), &size, 0, pixels.data(), 0, nullptr)) {
            png.resize(size);
            insert_texts(png, texts);
            return png;
        }
    }
    // The message is stored in image, so it is copied before the image is released.
    const std::string why = image.message;
    png_image_free(&image);
    refuse("cannot make the PNG image: " + why);
}

} // namespace fontpack

// WOFF2, the web's font: the .ttf (truetype_font.cpp) compressed by the WOFF2 library with
// its glyph transforms, at Brotli's best. A build without the library still lists the
// format and refuses to write it, saying why.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#ifdef FONTPACK_WOFF2
#include <woff2/encode.h>
#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif
#endif

#include "font_formats/font.h"
#include "font_formats/formats.h"

namespace fontpack {

#ifdef FONTPACK_WOFF2
// The library, as Debian builds it, prints "Compressed N to M." on standard error at every
// font: its standard error goes to the null device for the call, and comes back after it.
class QuietStandardError {
public:
    QuietStandardError()
    {
#ifndef _WIN32
        std::fflush(stderr);
        saved_ = dup(2);
        const int null = open("/dev/null", O_WRONLY);
        if (saved_ >= 0 && null >= 0)
            dup2(null, 2);
        if (null >= 0)
            close(null);
#endif
    }
    ~QuietStandardError()
    {
#ifndef _WIN32
        std::fflush(stderr);
        if (saved_ >= 0) {
            dup2(saved_, 2);
            close(saved_);
        }
#endif
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved_ = -1;
};

namespace {

// The readers refuse a WOFF2 file that says it unpacks to far more than its own length, taking
// it for a compression bomb: FreeType past some 64 to 80 times (its versions differ), OTS, and
// so the browsers, past 100. A font of one busy pattern in many glyphs (a shade, a
// checkerboard) packs tighter than that, so its file gets zero bytes as its private data
// block, which no reader unpacks, until it is no less than a fiftieth of the font it unpacks
// to.
constexpr std::uint32_t plausible_ratio = 50;

std::uint32_t header_field(const std::vector<unsigned char>& file, std::size_t at)
{
    return std::uint32_t{file[at]} << 24 | std::uint32_t{file[at + 1]} << 16 |
           std::uint32_t{file[at + 2]} << 8 | file[at + 3];
}

void set_header_field(std::vector<unsigned char>& file, std::size_t at, std::uint32_t value)
{
    for (std::size_t b = 0; b < 4; ++b)
        file[at + b] = static_cast<unsigned char>(value >> (24 - 8 * b));
}

void pad_to_a_plausible_ratio(std::vector<unsigned char>& file)
{
    // The header's length, totalSfntSize, privOffset and privLength.
    constexpr std::size_t length_at = 8, sfnt_size_at = 16, private_at = 40,
                          private_length_at = 44;
    const std::uint32_t sfnt_size = header_field(file, sfnt_size_at);
    const std::size_t least = (sfnt_size + plausible_ratio - 1) / plausible_ratio;
    if (file.size() >= least)
        return;
    // The block starts on four bytes, after the compressed tables' padding.
    file.resize((file.size() + 3) / 4 * 4);
    const std::size_t private_offset = file.size();
    file.resize((std::max(least, private_offset + 4) + 3) / 4 * 4);
    set_header_field(file, length_at, static_cast<std::uint32_t>(file.size()));
    set_header_field(file, private_at, static_cast<std::uint32_t>(private_offset));
    set_header_field(file, private_length_at,
                     static_cast<std::uint32_t>(file.size() - private_offset));
}

} // namespace
#endif

std::optional<std::vector<unsigned char>> write_woff2(const Font& font,
                                                      const std::string& output_name,
                                                      const Options& options, std::string& why)
{
    // The font's own faults first, in every build.
    const std::optional<std::vector<unsigned char>> truetype =
        write_truetype(font, output_name, options, why);
    if (!truetype)
        return std::nullopt;
#ifdef FONTPACK_WOFF2
    std::vector<unsigned char> packed(
        woff2::MaxWOFF2CompressedSize(truetype->data(), truetype->size()));
    std::size_t length = packed.size();
    bool converted;
    {
        const QuietStandardError quiet;
        converted =
            woff2::ConvertTTFToWOFF2(truetype->data(), truetype->size(), packed.data(), &length);
    }
    if (!converted) {
        why = "the WOFF2 library cannot compress the TrueType font made of it";
        return std::nullopt;
    }
    packed.resize(length);
    pad_to_a_plausible_ratio(packed);
    return packed;
#else
    why = "this fontconv was built without the WOFF2 library (libwoff2enc; Debian: "
          "libwoff-dev): write a .ttf, which browsers take too";
    return std::nullopt;
#endif
}

} // namespace fontpack

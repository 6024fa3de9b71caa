// WOFF2, the web's font: the .ttf (truetype_font.cpp) compressed by the WOFF2 library with
// its glyph transforms, at Brotli's best. A build without the library (the Windows cross
// build, whose libraries are built from source) still lists the format and refuses to
// write it, saying why.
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
#endif

std::optional<std::vector<unsigned char>> write_woff2(const Font& font,
                                                      const std::string& output_name,
                                                      const Options& options, std::string& why)
{
#ifdef FONTPACK_WOFF2
    const std::optional<std::vector<unsigned char>> truetype =
        write_truetype(font, output_name, options, why);
    if (!truetype)
        return std::nullopt;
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
    return packed;
#else
    (void)font;
    (void)output_name;
    (void)options;
    why = "this fontconv was built without the WOFF2 library (libwoff2enc; Debian: "
          "libwoff-dev): write a .ttf, which browsers take too";
    return std::nullopt;
#endif
}

} // namespace fontpack

// The table of formats: a file's name picks its row by the longest extension that ends it.
#include <cctype>
#include <cstddef>
#include <cstring>
#include <string>

#include "font.h"
#include "formats.h"

static const Format formats[] = {
    {".dat", read_data, write_data},
    {".txt", read_text, write_text},
    {".png", read_png_chart, write_png_chart},
    {".h", nullptr, write_c_header},
    {".bdf", read_freetype, write_bdf},
    {".pcf", read_freetype, nullptr},
    {".pcf.gz", read_freetype, nullptr},
    {".fnt", read_freetype, nullptr},
    {".fon", read_freetype, nullptr},
    {".ttf", read_freetype, nullptr},
    {".otf", read_freetype, nullptr},
    {".otb", read_freetype, nullptr},
    {".psf", read_psf, write_psf},
    {".psf.gz", read_psf, write_psf_gz},
};

static bool ends_with_ignoring_case(const std::string& name, const char* suffix)
{
    const std::size_t n = std::strlen(suffix);
    if (name.size() < n)
        return false;
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char a = static_cast<unsigned char>(name[name.size() - n + i]);
        if (std::tolower(a) != static_cast<unsigned char>(suffix[i]))
            return false;
    }
    return true;
}

const Format* format_for_name(const std::string& file_name)
{
    const Format* best = nullptr;
    for (const Format& format : formats)
        if (ends_with_ignoring_case(file_name, format.extension) &&
            (!best || std::strlen(format.extension) > std::strlen(best->extension)))
            best = &format;
    return best;
}

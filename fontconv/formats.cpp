// The table of formats: a file's name picks its row by the longest extension that ends it.
// A new format is a row here, its reader and writer in formats/ and their declarations in
// formats.h; --help lists the rows as they stand.
#include <cctype>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <string>

#include "formats.h"

namespace fontpack {

// Pairs each file extension with the functions that convert it; a null reader or writer marks a
// direction that the format does not offer. Lookup compares a name with every row and hands back a
// pointer into this static array, which stays valid for the whole run, or null when no row fits.
// Extensions must be written in lowercase here, because only the file name's side is lowered
// before comparing.
static const Format formats[] = {
    {".dat", "font.dat, the records that fontpack writes", read_data, write_data},
    {".txt", "font.txt, the drawing that fontunpack writes", read_text, write_text},
    {".png", "a chart: 16 x 16 labelled cells in a grey PNG image", read_png_chart,
     write_png_chart},
    {".h", "a C header for firmware, in flash on AVR", nullptr, write_c_header},
    {".gfx.h", "an Adafruit GFX font (GFXfont), in flash on AVR", nullptr, write_gfx_font},
    {".bdf", "BDF 2.1, the X11 bitmap font source", read_freetype, write_bdf},
    {".pcf", "PCF, the X11 compiled bitmap font", read_freetype, nullptr},
    {".pcf.gz", "PCF, gzipped, as X11 installs it", read_freetype, nullptr},
    {".fnt", "a Windows raster font", read_freetype, nullptr},
    {".fon", "a Windows font library of raster fonts", read_freetype, nullptr},
    {".ttf", "the bitmap strikes of a TrueType font", read_freetype, nullptr},
    {".otf", "the bitmap strikes of an OpenType font", read_freetype, nullptr},
    {".otb", "an OpenType bitmap font", read_freetype, nullptr},
    {".psf", "PSF1 or PSF2, the Linux console font (PSF2 written)", read_psf, write_psf},
    {".psf.gz", "PSF, gzipped, as the Linux console installs it", read_psf, write_psf_gz},
};

const Format* FormatTable::begin() const { return std::begin(formats); }
const Format* FormatTable::end() const { return std::end(formats); }

static bool ends_with_ignoring_case(const std::string& name, const char* suffix)
{
    const std::size_t n = std::strlen(suffix);
    // Without this test the unsigned subtraction below would wrap for a name shorter than the
    // suffix.
    if (name.size() < n)
        return false;
    for (std::size_t i = 0; i < n; ++i) {
        // For "A.BDF" and ".bdf" the index runs from 5 - 4 = 1 to 4. The cast keeps bytes above
        // 0x7F from reaching tolower as negative values, for which it is undefined.
        const unsigned char a = static_cast<unsigned char>(name[name.size() - n + i]);
        if (std::tolower(a) != static_cast<unsigned char>(suffix[i]))
            return false;
    }
    return true;
}

const Format* format_for_name(const std::string& file_name)
{
    const Format* best = nullptr;
    // The scan does not stop at the first match: "x.gfx.h" fits ".h" (2 characters) and then
    // ".gfx.h" (6), which replaces it. The order of rows therefore does not decide the result.
    for (const Format& format : formats)
        if (ends_with_ignoring_case(file_name, format.extension) &&
            (!best || std::strlen(format.extension) > std::strlen(best->extension)))
            best = &format;
    return best;
}

} // namespace fontpack

// The table of formats: a file's name picks its row by the longest extension that ends it.
// Also the font that a reader a glyph at a time collects.
// A new format is a row here, its reader and writer in formats/ and their declarations in
// formats.h; --help lists the rows as they stand.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>

#include "formats.h"
#include "ignoring_case.h"

namespace fontpack {

// Whatever its colours and chunks, a chart of the largest scale is some 30 MB of pixels.
constexpr std::uint64_t png_limit = 256u << 20;
constexpr std::uint64_t psf_limit = largest_psf;
constexpr std::uint64_t freetype_limit = largest_freetype_font;

static const Format formats[] = {
    {".dat", "font.dat, the records that fontpack writes", read_data, write_data, 0,
     read_data_glyphs, write_data_glyphs},
    {".txt", "font.txt, the drawing that fontunpack writes", read_text, write_text, 0,
     read_text_glyphs, write_text_glyphs},
    {".png", "a chart: 16 x 16 labelled cells in a grey PNG image", read_png_chart,
     written_whole<write_png_chart>, png_limit},
    {".h", "a C header for firmware, in flash on AVR", nullptr, write_c_header, 0},
    {".gfx.h", "an Adafruit GFX font (GFXfont), in flash on AVR", nullptr,
     written_whole<write_gfx_font>, 0},
    {".bdf", "BDF 2.1, the X11 bitmap font source", read_freetype, written_whole<write_bdf>,
     freetype_limit},
    {".bdf.gz", "BDF, gzipped", read_freetype, nullptr, freetype_limit},
    {".pcf", "PCF, the X11 compiled bitmap font", read_freetype, nullptr, freetype_limit},
    {".pcf.gz", "PCF, gzipped, as X11 installs it", read_freetype, nullptr, freetype_limit},
    {".fnt", "a Windows raster font", read_freetype, nullptr, freetype_limit},
    {".fon", "a Windows font library of raster fonts", read_freetype, nullptr, freetype_limit},
    {".ttf", "a TrueType font: its bitmap strikes, or its pixel outlines", read_freetype, nullptr, freetype_limit},
    {".otf", "an OpenType font: its bitmap strikes, or its pixel outlines", read_freetype, nullptr, freetype_limit},
    {".otb", "an OpenType bitmap font", read_freetype, nullptr, freetype_limit},
    {".psf", "PSF1 or PSF2, the Linux console font (PSF2 written)", read_psf,
     written_whole<write_psf>, psf_limit},
    {".psf.gz", "PSF, gzipped, as the Linux console installs it", read_psf,
     written_whole<write_psf_gz>, psf_limit},
};

const Format* FormatTable::begin() const { return std::begin(formats); }
const Format* FormatTable::end() const { return std::end(formats); }

Font read_whole_font(GlyphReader read_glyphs, const Input& input, const Options& options,
                     Diagnostics& diagnostics)
{
    class Collected : public GlyphSink {
    public:
        explicit Collected(Font& font) : font_(font) {}
        void glyph(const Glyph& glyph) override { font_.glyphs.push_back(glyph); }

    private:
        Font& font_;
    };
    Font font;
    font.charset = options.charset.value_or(Charset());
    Collected collected(font);
    read_glyphs(input, options, diagnostics, collected);
    return font;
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

const char* other_image_of_name(const std::string& file_name)
{
    static const char* const images[][2] = {
        {".jpg", "a JPEG image"}, {".jpeg", "a JPEG image"}, {".bmp", "a BMP image"},
        {".gif", "a GIF image"}};
    for (const auto& image : images)
        if (ends_with_ignoring_case(file_name, image[0]))
            return image[1];
    return nullptr;
}

} // namespace fontpack

// The table of formats: a file's name picks its row by the longest extension that ends it,
// and its first bytes name the rows whose signature they carry. Also the font that a reader a
// glyph at a time collects. A new format is a row here, with the options its reader and
// writer take, its reader and writer in formats/ and their declarations in formats.h; --help
// lists the rows as they stand.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "formats.h"
#include "common/ignoring_case.h"

namespace fontpack {

// Whatever its colours and chunks, a chart of the largest scale is some 30 MB of pixels.
constexpr std::uint64_t png_limit = 256u << 20;
constexpr std::uint64_t psf_limit = largest_psf;
constexpr std::uint64_t freetype_limit = largest_freetype_font;

// The options that each side takes: every reader takes --charset; the readers of other
// fonts' sizes take --fit, --clip, --skip, and FreeType's --size too; each writer takes what
// it draws or names, and a proportional one --advance (a chart's only for its --sample).
constexpr OptionSet drawn_font = takes_charset | takes_fitting | takes_size;
constexpr OptionSet cell_font = takes_charset | takes_fitting;
constexpr OptionSet picture = takes_scale | takes_sample | takes_credits;

static const Format formats[] = {
    {".dat", "font.dat, the records that fontpack writes", read_data, write_data, 0,
     takes_charset, 0, {no_signature}, "font.dat", true, read_data_glyphs, write_data_glyphs},
    {".txt", "font.txt, the drawing that fontunpack writes", read_text, write_text, 0,
     takes_charset, 0, {no_signature}, "font.txt", false, read_text_glyphs,
     write_text_glyphs},
    {".png", "a chart: 16 x 16 labelled cells in a grey PNG image", read_png_chart,
     written_whole<write_png_chart>, png_limit, takes_charset, picture | takes_advance,
     {png_signature},
     "a PNG image"},
    {".h", "a C header for firmware, in flash on AVR", nullptr, write_c_header, 0, 0,
     takes_name | takes_layout | takes_credits, {no_signature}, "a C header"},
    {".gfx.h", "an Adafruit GFX font (GFXfont), in flash on AVR", nullptr,
     written_whole<write_gfx_font>, 0, 0, takes_name | takes_advance, {no_signature},
     "an Adafruit GFX font"},
    {".lvgl.c", "an LVGL font (lv_font_fmt_txt), for LVGL 8 or 9", nullptr,
     written_whole<write_lvgl_font>, 0, 0, takes_name | takes_lvgl, {no_signature},
     "an LVGL font"},
    {".u8g2.h", "a u8g2 font, run-length coded as its own are", nullptr,
     written_whole<write_u8g2_font>, 0, 0, takes_name, {no_signature}, "a u8g2 font"},
    {".bdf", "BDF 2.1, the X11 bitmap font source", read_freetype, written_whole<write_bdf>,
     freetype_limit, drawn_font, takes_credits | takes_advance, {bdf_signature}, "a BDF font"},
    {".bdf.gz", "BDF, gzipped", read_freetype, nullptr, freetype_limit, drawn_font, 0,
     {gzip_signature}, "gzipped data"},
    {".pcf", "PCF, the X11 compiled bitmap font", read_freetype, nullptr, freetype_limit,
     drawn_font, 0, {pcf_signature}, "a PCF font"},
    {".pcf.gz", "PCF, gzipped, as X11 installs it", read_freetype, nullptr, freetype_limit,
     drawn_font, 0, {gzip_signature}, "gzipped data"},
    {".fnt", "a Windows raster font", read_freetype, nullptr, freetype_limit, drawn_font, 0,
     {no_signature}, "a Windows raster font"},
    {".fon", "a Windows font library of raster fonts", read_freetype, nullptr, freetype_limit,
     drawn_font, 0, {windows_program_signature}, "a Windows program or font library"},
    {".ttf", "a TrueType font: read by its bitmap strikes or pixel outlines, written as outlines",
     read_freetype, written_whole<write_truetype>, freetype_limit, drawn_font, takes_credits,
     {sfnt_signature, apple_truetype_signature},
     "a TrueType font"},
    {".otf", "an OpenType font: its bitmap strikes, or its pixel outlines", read_freetype,
     nullptr, freetype_limit, drawn_font, 0, {opentype_signature}, "an OpenType font"},
    {".otb", "an OpenType bitmap font, as fontconfig and Pango take it", read_freetype,
     written_whole<write_opentype_bitmap>, freetype_limit, drawn_font, takes_credits,
     {sfnt_signature}, "an OpenType bitmap font"},
    {".woff2", "WOFF2, the TrueType font compressed for the web", read_freetype,
     written_whole<write_woff2>, freetype_limit, drawn_font, takes_credits,
     {woff2_signature}, "a WOFF2 font"},
    {".psf", "PSF1 or PSF2, the Linux console font (PSF2 written)", read_psf,
     written_whole<write_psf>, psf_limit, cell_font, 0, {psf1_signature, psf2_signature},
     "a PSF font"},
    {".psf.gz", "PSF, gzipped, as the Linux console installs it", read_psf,
     written_whole<write_psf_gz>, psf_limit, cell_font, 0, {gzip_signature}, "gzipped data"},
};

const Format* FormatTable::begin() const { return std::begin(formats); }
const Format* FormatTable::end() const { return std::end(formats); }

std::optional<Font> read_whole_font(GlyphReader read_glyphs, const Input& input,
                                    const Options& options, Diagnostics& diagnostics,
                                    std::string& why)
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
    if (!read_glyphs(input, options, diagnostics, collected, why))
        return std::nullopt;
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

std::vector<const Format*> formats_of_bytes(const unsigned char* start, std::size_t n)
{
    std::vector<const Format*> seen;
    for (const Format& format : formats)
        for (const Signature& signature : format.signatures)
            if (has_signature(start, n, signature)) {
                seen.push_back(&format);
                break;
            }
    return seen;
}

static const OtherImage other_images[] = {
    {".jpg", "a JPEG image", jpeg_signature},
    {".jpeg", "a JPEG image", jpeg_signature},
    {".bmp", "a BMP image", bmp_signature},
    {".gif", "a GIF image", gif_signature},
};

const OtherImage* other_image_of_name(const std::string& file_name)
{
    for (const OtherImage& image : other_images)
        if (ends_with_ignoring_case(file_name, image.extension))
            return &image;
    return nullptr;
}

const OtherImage* other_image_of_bytes(const unsigned char* start, std::size_t n)
{
    for (const OtherImage& image : other_images)
        if (has_signature(start, n, image.signature))
            // "BM" starts many a text too: a BMP's header has four zero bytes at 6.
            if (image.signature.size > 2 ||
                (n >= 14 && !start[6] && !start[7] && !start[8] && !start[9]))
                return &image;
    return nullptr;
}

} // namespace fontpack

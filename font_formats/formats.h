// The formats fontconv knows: the table by which a file's name picks its format, and the
// reader and writer of each, one file a format in formats/.
#ifndef FONT_FORMATS_FORMATS_H
#define FONT_FORMATS_FORMATS_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/file_signatures.h"
#include "font.h"
#include "options.h"

namespace fontpack {

// The shapes of every reader and writer: the font, or nothing; written, or false, having
// written nothing; the reason for a refusal in `why` (font.h).
using Reader = std::optional<Font> (*)(const Input& input, const Options& options,
                                       Diagnostics& diagnostics, std::string& why);
using Writer = bool (*)(const Font& font, const std::string& output_name, const Options& options,
                        Output& output, std::string& why);
// A writer that makes its output whole, for the formats that hold a few thousand glyphs at
// most; the table gives it as written_whole<write_NAME>, a Writer.
using WholeWriter = std::optional<std::vector<unsigned char>> (*)(const Font& font,
                                                                  const std::string& output_name,
                                                                  const Options& options,
                                                                  std::string& why);
template <WholeWriter write_whole>
bool written_whole(const Font& font, const std::string& output_name, const Options& options,
                   Output& output, std::string& why)
{
    const std::optional<std::vector<unsigned char>> bytes =
        write_whole(font, output_name, options, why);
    if (!bytes)
        return false;
    output.write(bytes->data(), bytes->size());
    return true;
}

// The forms whose glyphs stand alone, without a header or an index (font.txt, font.dat), also
// read and written a glyph at a time: so that a conversion between two of them holds no font.
// A reader a glyph at a time may refuse after it has given the sink glyphs (a text's errors
// are counted at its end): a caller that writes them as they come drops what it wrote.
using GlyphReader = bool (*)(const Input& input, const Options& options,
                             Diagnostics& diagnostics, GlyphSink& sink, std::string& why);
using GlyphWriter = bool (*)(const Glyph* glyphs, std::size_t count, Output& output,
                             std::string& why);

struct Format {
    const char* extension;    // with its dot; the longest that ends a name wins (".pcf.gz")
    const char* description;  // one line for --help
    Reader read;              // null: not read
    Writer write;             // null: not written
    // Bytes: an input longer than any font of the format that fontconv could convert is
    // refused unread. 0: the form holds any number of glyphs, any length is read, and the
    // reader is given the stream (Input).
    std::uint64_t largest_input;
    OptionSet reader_takes;   // the options that its reader takes (options.h)
    OptionSet writer_takes;   // the options that its writer takes
    // How its files start, any of these; none for a form without one (font.txt, font.dat).
    Signature signatures[2];
    const char* seen;         // what its first bytes show, for messages: "a PSF font"
    // Every string of bytes is a font of the form (font.dat): first bytes like another
    // form's are worth a note, never a refusal, since its first record may be anything.
    bool takes_any_bytes = false;
    // The same reader and writer a glyph at a time; null for a form that needs the whole font.
    GlyphReader read_glyphs = nullptr;
    GlyphWriter write_glyphs = nullptr;
};

// Every format, in the order --help lists them.
struct FormatTable {
    const Format* begin() const;
    const Format* end() const;
};
constexpr FormatTable all_formats{};

// The font that a reader a glyph at a time reads, in the charset that options give, else the
// default one.
std::optional<Font> read_whole_font(GlyphReader read_glyphs, const Input& input,
                                    const Options& options, Diagnostics& diagnostics,
                                    std::string& why);

// The format of a file by its name's ending, case-insensitively; null when none fits.
const Format* format_for_name(const std::string& file_name);

// The formats whose signature starts these bytes, in the table's order; none when no
// signature does. With other_image_of_bytes below, the one place where a file's first bytes
// name its format.
std::vector<const Format*> formats_of_bytes(const unsigned char* start, std::size_t n);

// An image format that a chart is sometimes saved in, which fontconv does not read: its usual
// ending, what it is ("a JPEG image") and how its files start.
struct OtherImage {
    const char* extension;
    const char* seen;
    Signature signature;
};

// The other image by the name's ending (".jpg", ".jpeg", ".bmp", ".gif"), or by the first
// bytes; null for any other.
const OtherImage* other_image_of_name(const std::string& file_name);
const OtherImage* other_image_of_bytes(const unsigned char* start, std::size_t n);

// What to do with an image of that kind, named by its usual ending, to read or to write:
// "fontconv reads charts as PNG only: convert it first, as with ImageMagick's 'convert in.jpg
// out.png'".
std::string png_only(const char* extension, bool writing);

// font.dat: 13-byte records, the short last one read as if padded with zero rows.
std::optional<Font> read_data(const Input& input, const Options& options,
                              Diagnostics& diagnostics, std::string& why);
bool read_data_glyphs(const Input& input, const Options& options, Diagnostics& diagnostics,
                      GlyphSink& sink, std::string& why);
bool write_data_glyphs(const Glyph* glyphs, std::size_t count, Output& output,
                       std::string& why);
bool write_data(const Font& font, const std::string& output_name, const Options& options,
                Output& output, std::string& why);

// font.txt: written as fontunpack writes it; read through fontcheck's checker, whose
// diagnostics go to `diagnostics`. A text with an error is refused.
std::optional<Font> read_text(const Input& input, const Options& options,
                              Diagnostics& diagnostics, std::string& why);
bool read_text_glyphs(const Input& input, const Options& options, Diagnostics& diagnostics,
                      GlyphSink& sink, std::string& why);
bool write_text_glyphs(const Glyph* glyphs, std::size_t count, Output& output,
                       std::string& why);
bool write_text(const Font& font, const std::string& output_name, const Options& options,
                Output& output, std::string& why);

// The chart: 16 x 16 cells of the glyphs by code, labelled, as a grey PNG image.
// Image pixels per font pixel in a chart, at the most.
constexpr int max_chart_scale = 32;
std::optional<Font> read_png_chart(const Input& input, const Options& options,
                                   Diagnostics& diagnostics, std::string& why);
std::optional<std::vector<unsigned char>> write_png_chart(const Font& font,
                                                          const std::string& output_name,
                                                          const Options& options,
                                                          std::string& why);

// A C header holding the font's records as an array, in font.dat's rows or in display
// pages, and a table that finds a glyph by its character; written only.
bool write_c_header(const Font& font, const std::string& output_name, const Options& options,
                    Output& output, std::string& why);

// An Adafruit GFX font: a header of the GFXfont structure, its glyph table and its bitmaps;
// written only.
std::optional<std::vector<unsigned char>> write_gfx_font(const Font& font,
                                                         const std::string& output_name,
                                                         const Options& options,
                                                         std::string& why);

// An LVGL font: a C file of LVGL's lv_font_fmt_txt descriptor, its glyph descriptions, character
// maps and bitmaps, for the LVGL version of options.lvgl_version; written only.
std::optional<std::vector<unsigned char>> write_lvgl_font(const Font& font,
                                                          const std::string& output_name,
                                                          const Options& options,
                                                          std::string& why);
// A u8g2 font: a header of one array in the library's run-length coded format; written
// only.
std::optional<std::vector<unsigned char>> write_u8g2_font(const Font& font,
                                                          const std::string& output_name,
                                                          const Options& options,
                                                          std::string& why);

// A picture of options.sample in the font, written instead of a chart for --sample. The
// characters that the font lacks, drawn as empty boxes, go to `missing`, once each: a byte
// given as \xNN as its character in the charset, or as sample_byte + NN where it has none.
constexpr std::uint64_t max_sample_pixels = std::uint64_t{1} << 26;
std::optional<std::vector<unsigned char>> write_sample_png(const Font& font,
                                                           const Options& options,
                                                           std::u32string& missing,
                                                           std::string& why);
// The text of --sample: UTF-8, "\n" a line break, "\\" a backslash and "\xNN" the byte NN of
// the charset, whatever character the charset gives it, so that a glyph without a character
// one can type can be shown. Such a byte is sample_byte + NN in the text, past the last
// Unicode character. Nothing, with the reason in `why`, for bytes that are no UTF-8, a \x
// without two hexadecimal digits or a text without a character to draw.
constexpr char32_t sample_byte = 0x110000;
std::optional<std::u32string> sample_text(const std::string& argument, std::string& why);

// BDF, PCF (.pcf.gz too), Windows .fnt and .fon, the bitmap strikes of .ttf and .otf: read
// through FreeType, the largest strike that fits 8 x 12.
// A gzipped PCF font of 256 glyphs is well under 1 MiB unpacked: the most that is read or
// unpacked.
constexpr std::size_t largest_freetype_font = 64u << 20;
std::optional<Font> read_freetype(const Input& input, const Options& options,
                                  Diagnostics& diagnostics, std::string& why);

// BDF 2.1, a character-cell font of 8 x 12 pixels, one glyph a code.
std::optional<std::vector<unsigned char>> write_bdf(const Font& font,
                                                    const std::string& output_name,
                                                    const Options& options,
                                                    std::string& why);

// A TrueType font of the glyphs' pixels as outlines on the grid, 12 pixels to the em
// (formats/truetype_font.cpp); its characters those of the font's charset.
std::optional<std::vector<unsigned char>> write_truetype(const Font& font,
                                                         const std::string& output_name,
                                                         const Options& options,
                                                         std::string& why);

// WOFF2: the TrueType font compressed for the web (formats/woff2_font.cpp); refused, saying
// why, by a build without the WOFF2 library.
std::optional<std::vector<unsigned char>> write_woff2(const Font& font,
                                                      const std::string& output_name,
                                                      const Options& options, std::string& why);

// An OpenType bitmap font: the glyphs as one strike of 12 pixels to the em, no outlines
// (formats/opentype_bitmap.cpp).
std::optional<std::vector<unsigned char>> write_opentype_bitmap(const Font& font,
                                                                const std::string& output_name,
                                                                const Options& options,
                                                                std::string& why);

// PSF1 and PSF2, gzipped or not; PSF2 with a Unicode table written, gzipped for .psf.gz.
// A PSF2 file may claim up to 2^32 glyphs; no console font has more than a few thousand:
// the most that is read or unpacked.
constexpr std::size_t largest_psf = 16u << 20;
std::optional<Font> read_psf(const Input& input, const Options& options,
                             Diagnostics& diagnostics, std::string& why);
std::optional<std::vector<unsigned char>> write_psf(const Font& font,
                                                    const std::string& output_name,
                                                    const Options& options,
                                                    std::string& why);
std::optional<std::vector<unsigned char>> write_psf_gz(const Font& font,
                                                       const std::string& output_name,
                                                       const Options& options,
                                                       std::string& why);

} // namespace fontpack

#endif

// The chart: a font as one 8-bit grey PNG image, to look at and to touch up in a paint
// program. Its layout (16 x 16 cells by code, labelled with the characters' hexadecimal
// digits, light grey for a missing code) and the reading rules are in fontconv(1), FORMS,
// .png; here is why they are as they are. A cell is the code's place, not a list's, so that
// a designer finds a glyph by its character and a paint program cannot shift the font. The
// image is grey and its pixels squares of a whole scale, so that any paint program's save
// reads back: the reader takes any PNG libpng reads, made grey on white, and looks only at
// the middle of each square, where a brush's soft edge does not reach. A missing code is
// grey rather than white so that it cannot be taken for a blank glyph, and it stays missing
// while most of it is grey, so that a stray white speck leaves it and a stroke of black
// makes it a glyph. The grid and the margins hold no part of the font, but they are what tells
// a chart from another picture of its size, which is refused rather than read as glyphs.
#include <png.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "font_formats/font.h"
#include "font_formats/support/refusal.h"
#include "font_formats/formats.h"
#include "font_formats/support/chart_frame.h"
#include "font_formats/support/grey_png.h"
#include "font_formats/support/unique_codes.h"

namespace fontpack {

namespace {

// A pixel darker than half grey is set; one from there up to this is grey, lighter is white.
constexpr unsigned char half_grey = 0x80;
constexpr unsigned char lightest_grey = 0xDF;

static_assert(8 + cells_per_line * marks_per_row == 136 &&
                  8 + cells_per_line * rows_per_glyph == 200,
              "the sizes that the file's opening paragraph and the manual page give");

std::string character_name(int code)
{
    const int character = character_from_code(code);
    char name[8];
    if (character > ' ' && character < 0x7F)
        std::snprintf(name, sizeof name, "'%c'", character);
    else
        std::snprintf(name, sizeof name, "0x%02X", character);
    return name;
}

std::string size_name(int width, int height)
{
    return std::to_string(width) + " x " + std::to_string(height);
}

std::string size_name(const ChartLayout& layout)
{
    return size_name(layout.width, layout.height) + " (scale " + std::to_string(layout.scale) +
           ")";
}

// The scale of a chart of this size, or 0 with what the sizes should be in `why`.
int scale_for_size(png_uint_32 width, png_uint_32 height, std::string& why)
{
    const ChartLayout one(1), two(2);
    const png_uint_32 step = static_cast<png_uint_32>(two.width - one.width);
    const png_uint_32 fixed = static_cast<png_uint_32>(one.width) - step;
    png_uint_32 nearest = width < fixed + step ? 1 : (width - fixed + step / 2) / step;
    if (nearest > max_chart_scale)
        nearest = max_chart_scale;
    const ChartLayout guess(static_cast<int>(nearest));
    if (static_cast<png_uint_32>(guess.width) == width &&
        static_cast<png_uint_32>(guess.height) == height)
        return guess.scale;

    why = "the image is " + std::to_string(width) + " x " + std::to_string(height) +
          " pixels, which is no chart's size: a chart of scale N is 136 N + 17 x 200 N + 17 "
          "pixels, N from 1 to " + std::to_string(max_chart_scale) + "; ";
    // A chart resized by a factor that is no whole number lies between two scales both ways.
    const png_uint_32 below = width < fixed + step ? 0 : (width - fixed) / step;
    if (below >= 1 && below < max_chart_scale) {
        const ChartLayout small(static_cast<int>(below)), large(static_cast<int>(below) + 1);
        const auto between = [](png_uint_32 n, int low, int high) {
            return n > static_cast<png_uint_32>(low) && n < static_cast<png_uint_32>(high);
        };
        if (between(width, small.width, large.width) &&
            between(height, small.height, large.height)) {
            const ChartLayout& target = guess.scale == small.scale ? small : large;
            why += "it lies between " + size_name(small) + " and " + size_name(large) +
                   ": resize it to one of them without smoothing, as with ImageMagick's "
                   "'convert in.png -filter point -resize " + std::to_string(target.width) +
                   "x" + std::to_string(target.height) + "! out.png'";
            return 0;
        }
    }
    why += "the nearest is " + size_name(guess);
    return 0;
}

// A png_image that libpng's memory leaves with, however the work on it ends: an error, a
// bad_alloc, or done (libpng has then freed it already, which it notes).
struct PngImage {
    PngImage()
    {
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
    }
    ~PngImage() { png_image_free(&image); }
    PngImage(const PngImage&) = delete;
    PngImage& operator=(const PngImage&) = delete;

    png_image image;
};

} // namespace

// The glyph of each code; a code that two glyphs hold is refused, naming both.
static CodeIndex one_cell_a_code(const Font& font)
{
    CodeIndex glyph_of_code;
    if (const Glyph* again = index_by_code(font, glyph_of_code)) {
        const int code = again->code;
        refuse("code " + std::to_string(code) + " (character " +
               character_name(code) + ") is held by glyph " +
               std::to_string(glyph_of_code[code] - font.glyphs.data() + 1) + " and glyph " +
               std::to_string(again - font.glyphs.data() + 1) +
               ", and a chart has one cell per code");
    }
    return glyph_of_code;
}

static void draw_cells(ChartCanvas& canvas, const ChartLayout& layout,
                       const CodeIndex& glyph_of_code)
{
    const int s = layout.scale;
    for (int code = 0; code < chart_codes; ++code) {
        const int x = layout.cell_x(code % cells_per_line);
        const int y = layout.cell_y(code / cells_per_line);
        const Glyph* glyph = glyph_of_code[code];
        if (!glyph) {
            canvas.fill(x, y, layout.cell_width, layout.cell_height, missing_grey);
            continue;
        }
        for (int row = 0; row < rows_per_glyph; ++row)
            for (int mark = 0; mark < marks_per_row; ++mark)
                if ((glyph->rows[row] >> (marks_per_row - 1 - mark)) & 1)
                    canvas.fill(x + mark * s, y + row * s, s, s, chart_black);
    }
}

// What the font says of itself, as tEXt chunks: printable Latin-1, at most 79 bytes a
// keyword and 512 a text.
static std::vector<PngText> texts_of(const Font& font)
{
    std::vector<PngText> texts;
    auto add = [&](const char* keyword, const std::string& text) {
        std::string shown;
        for (char c : text)
            if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F && shown.size() < 512)
                shown += c;
        if (!shown.empty())
            texts.emplace_back(keyword, shown);
    };
    add("Title", font.family);
    add("Author", font.foundry);
    add("Weight", font.weight);
    add("Copyright", font.copyright);
    if (font.default_code)
        add("Default character", "code " + std::to_string(*font.default_code));
    return texts;
}

static std::vector<unsigned char> chart(const Font& font, const Options& options)
{
    const CodeIndex glyph_of_code = one_cell_a_code(font);
    if (options.scale < 1 || options.scale > max_chart_scale)
        refuse("a chart's scale is 1 to " + std::to_string(max_chart_scale));
    const ChartLayout layout(options.scale);
    ChartCanvas canvas(layout.width, layout.height);
    draw_chart_frame(canvas, layout);
    draw_cells(canvas, layout, glyph_of_code);
    return grey_png(layout.width, layout.height, canvas.pixels, texts_of(font));
}

// libpng allocates a chunk's declared length before it reads the chunk, and inflates text
// and colour profiles to whatever size they unpack to. So the chunks are first checked
// against the file's length, and only those that bear on the pixels are passed on.
static std::vector<unsigned char> pixel_chunks_of(const std::vector<unsigned char>& bytes)
{
    static const char* const kept[] = {"IHDR", "PLTE", "IDAT", "IEND", "tRNS",
                                       "gAMA", "cHRM", "sRGB", "sBIT"};
    if (!has_signature(bytes.data(), bytes.size(), png_signature))
        return bytes;  // libpng says what it is not
    std::vector<unsigned char> chunks(bytes.begin(), bytes.begin() + png_signature.size);
    std::size_t at = png_signature.size;
    while (at < bytes.size()) {
        if (bytes.size() - at < 12)
            refuse("the PNG image is cut short: its chunk at byte " +
                   std::to_string(at) + " has no room for its length, type and CRC");
        const std::size_t length = (std::size_t{bytes[at]} << 24) |
                                   (std::size_t{bytes[at + 1]} << 16) |
                                   (std::size_t{bytes[at + 2]} << 8) | bytes[at + 3];
        if (length > bytes.size() - at - 12)
            refuse("the PNG image is cut short: its chunk at byte " +
                   std::to_string(at) + " claims " + std::to_string(length) +
                   " bytes, and " + std::to_string(bytes.size() - at - 12) +
                   " follow");
        const char* type = reinterpret_cast<const char*>(&bytes[at + 4]);
        for (const char* name : kept)
            if (std::memcmp(type, name, 4) == 0) {
                chunks.insert(chunks.end(), bytes.begin() + at,
                              bytes.begin() + at + 12 + length);
                break;
            }
        at += 12 + length;
        if (std::memcmp(type, "IEND", 4) == 0)
            break;
    }
    return chunks;
}

std::string png_only(const char* extension, bool writing)
{
    const std::string other = std::string("out") + extension;
    return writing ? "fontconv writes charts as PNG only: write a .png and convert it, as with "
                     "ImageMagick's 'convert in.png " + other + "'"
                   : "fontconv reads charts as PNG only: convert it first, as with "
                     "ImageMagick's 'convert in" + std::string(extension) + " out.png'";
}

static Font chart_font(const Input& input, const Options& options)
{
    if (input.bytes.empty())
        refuse("an empty file, not a PNG image");
    if (const OtherImage* image = other_image_of_bytes(input.bytes.data(), input.bytes.size()))
        refuse(std::string("it is ") + image->seen + ", not a PNG image; " +
               png_only(image->extension, false));
    const std::vector<unsigned char> png = pixel_chunks_of(input.bytes);
    PngImage guarded;
    png_image& image = guarded.image;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size()))
        refuse(std::string("not a PNG image that can be read: ") + image.message);
    // The size is checked before a single pixel is decoded: a header may claim any size.
    std::string why;
    const int scale = scale_for_size(image.width, image.height, why);
    if (scale == 0)
        refuse(why);
    image.format = PNG_FORMAT_GRAY;
    // A paint program's 16-bit image without a word on its gamma is as encoded as an 8-bit one.
    image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    const ChartLayout layout(scale);
    ChartCanvas canvas(layout.width, layout.height);
    const png_color background = {chart_white, chart_white, chart_white};
    if (!png_image_finish_read(&image, &background, canvas.pixels.data(), layout.width,
                               nullptr))
        refuse(std::string("the PNG image cannot be read: ") + image.message);
    check_chart_frame(canvas, layout);

    Font font;
    font.charset = options.charset.value_or(Charset());
    const int middle = scale / 2;
    for (int code = 0; code < chart_codes; ++code) {
        const int x = layout.cell_x(code % cells_per_line) + middle;
        const int y = layout.cell_y(code / cells_per_line) + middle;
        Glyph glyph{static_cast<std::uint8_t>(code), {}};
        int set = 0, grey = 0;
        for (int row = 0; row < rows_per_glyph; ++row)
            for (int mark = 0; mark < marks_per_row; ++mark) {
                const unsigned char value = canvas.at(x + mark * scale, y + row * scale);
                if (value < half_grey) {
                    glyph.rows[row] |= static_cast<std::uint8_t>(0x80 >> mark);
                    ++set;
                } else if (value <= lightest_grey) {
                    ++grey;
                }
            }
        if (set == 0 && 2 * grey > rows_per_glyph * marks_per_row)
            continue;
        font.glyphs.push_back(glyph);
    }
    // An unpainted chart of an empty font is a start for a font, not a font.
    if (font.glyphs.empty())
        refuse("the chart has no glyph: all its cells are a missing code's light grey "
               "(draw black into a cell to make a glyph, or paint it white for a blank "
               "one)");
    return font;
}

std::optional<std::vector<unsigned char>> write_png_chart(const Font& font, const std::string&,
                                                          const Options& options,
                                                          std::string& why)
{
    return unless_refused(why, [&] { return chart(font, options); });
}

std::optional<Font> read_png_chart(const Input& input, const Options& options, Diagnostics&,
                                   std::string& why)
{
    return unless_refused(why, [&] { return chart_font(input, options); });
}

} // namespace fontpack

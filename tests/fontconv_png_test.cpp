// fontconv's chart end to end: fonts through .png and back, the image judged by pngcheck and
// decoded by ImageMagick, and a paint program's edits imitated with ImageMagick and saved in
// every colour type, each read back changing exactly the bits that were painted. Neither tool
// runs under wine, so those cases are skipped on Windows.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/fixtures.h"
#include "tests/support/fontconv_support.h"
#include "tests/support/scratch.h"

namespace {

#ifdef _WIN32
#define SKIP_WITHOUT_IMAGE_TOOLS() GTEST_SKIP() << "pngcheck and ImageMagick do not run under wine"
#else
#define SKIP_WITHOUT_IMAGE_TOOLS() (void)0
#endif

std::string sample_data() { return fontpack_data(Scratch().read(SAMPLE_FONT)); }

FontMap map_of(const std::string& data)
{
    FontMap font;
    for (std::size_t at = 0; at + 13 <= data.size(); at += 13)
        font[static_cast<unsigned char>(data[at])] =
            std::vector<std::uint8_t>(data.begin() + at + 1, data.begin() + at + 13);
    return font;
}

// One line of hexadecimal bytes a record, so that a failure shows which glyph differs.
std::string records(const std::string& data)
{
    std::string lines;
    for (std::size_t at = 0; at < data.size(); ++at) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(data[at]));
        lines += hex;
        lines += at % 13 == 12 ? "\n" : " ";
    }
    return lines;
}

// The image as 8-bit grey pixels, decoded by ImageMagick rather than by the reader on test.
std::string grey_pixels(const Scratch& scratch, const std::string& png)
{
    const ToolRun run = run_words(scratch, {"convert", png, "-depth", "8", "gray:pixels.gray"});
    EXPECT_EQ(run.status, 0) << run.err;
    return scratch.read("pixels.gray");
}

void expect_pngcheck_accepts(const Scratch& scratch, const std::string& png)
{
    const ToolRun run = run_words(scratch, {"pngcheck", png});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
}

// The fonts are made when a case runs, not when the cases are listed.
struct RoundTripCase {
    const char* name;
    std::function<std::string()> data;
    int scale; // 0: the default
};

std::ostream& operator<<(std::ostream& os, const RoundTripCase& c) { return os << c.name; }

class ChartRoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(ChartRoundTrip, GivesBackTheSameData)
{
    const RoundTripCase& c = GetParam();
    Scratch scratch;
    const std::string data = c.data();
    scratch.write("font.dat", data);
    std::vector<std::string> arguments{"font.dat", "chart.png"};
    if (c.scale)
        arguments.insert(arguments.begin(), "--scale=" + std::to_string(c.scale));
    const ToolRun write = fontconv(scratch, arguments);
    ASSERT_EQ(write.status, 0) << write.err;
    EXPECT_EQ(write.out + write.err, "");

    const PngHeader header = png_header(scratch.read("chart.png"));
    const int scale = c.scale ? c.scale : 4;
    EXPECT_EQ(header.width, static_cast<std::uint32_t>(chart_width(scale)));
    EXPECT_EQ(header.height, static_cast<std::uint32_t>(chart_height(scale)));
    EXPECT_EQ(header.bit_depth, 8);
    EXPECT_EQ(header.colour_type, 0); // grey

    const ToolRun read = fontconv(scratch, {"chart.png", "back.dat"});
    ASSERT_EQ(read.status, 0) << read.err;
    EXPECT_EQ(read.out + read.err, "");
    EXPECT_EQ(scratch.read("back.dat"), data);

    SKIP_WITHOUT_IMAGE_TOOLS();
    expect_pngcheck_accepts(scratch, "chart.png");
}

std::function<std::string()> random_data(unsigned seed, int glyphs)
{
    return [=] {
        std::mt19937 random(seed);
        return data_of(random_font(random, glyphs));
    };
}

std::function<std::string()> every_code(std::uint8_t row)
{
    return [=] {
        FontMap font;
        for (int code = 0; code < 256; ++code)
            font[code] = std::vector<std::uint8_t>(12, row);
        return data_of(font);
    };
}

std::function<std::string()> just(const std::string& data)
{
    return [=] { return data; };
}

INSTANTIATE_TEST_SUITE_P(
    Fonts, ChartRoundTrip,
    testing::Values(RoundTripCase{"Sample", sample_data, 0},
                    RoundTripCase{"OneGlyphAtCodeZero",
                                  just(record(0, {0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01})), 0},
                    RoundTripCase{"OneBlankGlyphAtCode255", just(record(255)), 0},
                    RoundTripCase{"EveryCodeBlank", every_code(0x00), 0},
                    RoundTripCase{"EveryCodeFull", every_code(0xFF), 0},
                    RoundTripCase{"EveryCodeStriped", every_code(0xA5), 1},
                    RoundTripCase{"Random40", random_data(1, 40), 0},
                    RoundTripCase{"Random200", random_data(2, 200), 0}));

INSTANTIATE_TEST_SUITE_P(
    Scales, ChartRoundTrip,
    testing::Values(RoundTripCase{"Scale1", random_data(3, 100), 1},
                    RoundTripCase{"Scale2", random_data(4, 100), 2},
                    RoundTripCase{"Scale3", random_data(5, 100), 3},
                    RoundTripCase{"Scale7", random_data(6, 100), 7},
                    RoundTripCase{"Scale32", random_data(7, 256), 32}));

// Every font pixel is a uniform square, black or white; a missing code's cell is one grey
// throughout, lighter than half grey and darker than a blank glyph's white; and a grid line
// runs between cells.
TEST(ChartLayout, DrawsSquaresGreyCellsAndGrid)
{
    SKIP_WITHOUT_IMAGE_TOOLS();
    Scratch scratch;
    FontMap font = map_of(sample_data());
    font[0] = std::vector<std::uint8_t>(12, 0);    // '0' made blank
    font[255] = std::vector<std::uint8_t>(12, 0xFF); // full, beside the missing 254
    scratch.write("font.dat", data_of(font));
    const int scale = 3;
    ASSERT_EQ(fontconv(scratch, {"--scale", "3", "font.dat", "chart.png"}).status, 0);
    const std::string pixels = grey_pixels(scratch, "chart.png");
    const int width = chart_width(scale);
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(width) * chart_height(scale));
    auto at = [&](int x, int y) { return static_cast<unsigned char>(pixels[y * width + x]); };

    int missing_grey = -1;
    for (int code = 0; code < 256; ++code) {
        const auto glyph = font.find(code);
        for (int row = 0; row < 12; ++row)
            for (int mark = 0; mark < 8; ++mark)
                for (int dy = 0; dy < scale; ++dy)
                    for (int dx = 0; dx < scale; ++dx) {
                        const int value = at(chart_x(code, mark, scale) + dx,
                                             chart_y(code, row, scale) + dy);
                        if (glyph == font.end()) {
                            if (missing_grey < 0)
                                missing_grey = value;
                            ASSERT_EQ(value, missing_grey) << "code " << code;
                        } else {
                            const bool set = (glyph->second[row] >> (7 - mark)) & 1;
                            ASSERT_EQ(value, set ? 0 : 255)
                                << "code " << code << " row " << row << " mark " << mark;
                        }
                    }
    }
    EXPECT_GE(missing_grey, 128);
    EXPECT_LT(missing_grey, 240);
    // The line between the cells of codes 0 and 1, and the one under code 0.
    const int line_x = chart_x(1, 0, scale) - 1;
    const int line_y = chart_y(16, 0, scale) - 1;
    for (int y = chart_y(0, 0, scale); y < chart_y(16, 0, scale); ++y)
        EXPECT_LT(at(line_x, y), 255) << y;
    for (int x = chart_x(0, 0, scale); x < chart_x(1, 0, scale); ++x)
        EXPECT_LT(at(x, line_y), 255) << x;
}

// One painted change: a font pixel's square (or only the pixel in its middle) filled with
// a colour.
struct Paint {
    int code, row, mark;
    bool set;
    bool middle_only;
};

std::string draw_command(const Paint& paint, int scale)
{
    const int x = chart_x(paint.code, paint.mark, scale);
    const int y = chart_y(paint.code, paint.row, scale);
    if (paint.middle_only)
        return "point " + std::to_string(x + scale / 2) + "," + std::to_string(y + scale / 2);
    return "rectangle " + std::to_string(x) + "," + std::to_string(y) + " " +
           std::to_string(x + scale - 1) + "," + std::to_string(y + scale - 1);
}

struct SaveCase {
    const char* name;
    std::vector<std::string> options; // ImageMagick's, before the output
    std::string output;               // with its coder prefix
    int bit_depth, colour_type, interlace;
};

std::ostream& operator<<(std::ostream& os, const SaveCase& c) { return os << c.name; }

class PaintedChart : public testing::TestWithParam<SaveCase> {};

TEST_P(PaintedChart, ChangesExactlyThePaintedBits)
{
    SKIP_WITHOUT_IMAGE_TOOLS();
    const SaveCase& c = GetParam();
    const int scale = 4;
    Scratch scratch;
    FontMap font = map_of(sample_data());
    scratch.write("font.dat", data_of(font));
    ASSERT_EQ(fontconv(scratch, {"font.dat", "chart.png"}).status, 0);

    const std::vector<Paint> paints = {
        {17, 0, 0, true, false},   // 'A': a corner set
        {17, 3, 1, false, false},  // 'A': a pixel of its left side cleared
        {17, 11, 7, true, false},  // 'A': the far corner set
        {0, 5, 7, true, true},     // '0': only the middle of a square blackened
        {42, 2, 1, false, true},   // 'Z': only the middle of a set square whitened
        {35, 6, 4, true, false},   // 'S'
        {100, 6, 3, true, false},  // a missing code: the grey cell becomes a glyph
    };
    std::vector<std::string> words{"convert", "chart.png", "+antialias"};
    for (const Paint& paint : paints) {
        words.insert(words.end(), {"-fill", paint.set ? "black" : "white", "-draw",
                                   draw_command(paint, scale)});
        std::vector<std::uint8_t>& rows = font[paint.code];
        rows.resize(12);
        const std::uint8_t bit = static_cast<std::uint8_t>(0x80 >> paint.mark);
        rows[paint.row] = paint.set ? rows[paint.row] | bit : rows[paint.row] & ~bit;
    }
    // Black scribbles over the labels and one grid line: the margins keep a chart's colours,
    // black and white, and the rest of the grid is enough to tell a chart.
    words.insert(words.end(), {"-fill", "black", "-draw", "rectangle 0,0 31,816", "-draw",
                               "rectangle 0,0 560,31", "-draw",
                               "line " + std::to_string(chart_x(1, 0, scale) - 1) + ",0 " +
                                   std::to_string(chart_x(1, 0, scale) - 1) + ",816"});
    words.insert(words.end(), c.options.begin(), c.options.end());
    words.push_back(c.output);
    const ToolRun edit = run_words(scratch, words);
    ASSERT_EQ(edit.status, 0) << edit.err;

    const PngHeader header = png_header(scratch.read("edited.png"));
    EXPECT_EQ(header.bit_depth, c.bit_depth);
    EXPECT_EQ(header.colour_type, c.colour_type);
    EXPECT_EQ(header.interlace, c.interlace);

    const ToolRun read = fontconv(scratch, {"edited.png", "edited.dat"});
    ASSERT_EQ(read.status, 0) << read.err;
    EXPECT_EQ(records(scratch.read("edited.dat")), records(data_of(font)));
}

INSTANTIATE_TEST_SUITE_P(
    Saves, PaintedChart,
    testing::Values(
        SaveCase{"Grey", {}, "PNG:edited.png", 8, 0, 0},
        SaveCase{"Rgb", {"-type", "TrueColor"}, "PNG24:edited.png", 8, 2, 0},
        // Every white pixel made transparent black: only a white background keeps it white.
        SaveCase{"RgbaTransparent",
                 {"-alpha", "set", "-channel", "RGBA", "-fill", "#00000000", "-opaque", "white",
                  "+channel"},
                 "PNG32:edited.png", 8, 6, 0},
        SaveCase{"Palette", {}, "PNG8:edited.png", 8, 3, 0},
        SaveCase{"Grey16",
                 {"-define", "png:bit-depth=16", "-define", "png:color-type=0"},
                 "PNG:edited.png", 16, 0, 0},
        SaveCase{"Rgb16", {"-type", "TrueColor"}, "PNG48:edited.png", 16, 2, 0},
        SaveCase{"Interlaced", {"-interlace", "PNG"}, "PNG:edited.png", 8, 0, 1},
        SaveCase{"RgbaInterlaced", {"-interlace", "PNG"}, "PNG32:edited.png", 8, 6, 1}));

// A missing code's cell as a paint program may leave it: a stray speck, a near grey, or
// painted over.
TEST(PaintedChart, TellsGreyCellsFromBlankGlyphs)
{
    SKIP_WITHOUT_IMAGE_TOOLS();
    Scratch scratch;
    FontMap font = map_of(sample_data());
    scratch.write("font.dat", data_of(font));
    ASSERT_EQ(fontconv(scratch, {"font.dat", "chart.png"}).status, 0);
    auto cell = [](int code) {
        return "rectangle " + std::to_string(chart_x(code, 0, 4)) + "," +
               std::to_string(chart_y(code, 0, 4)) + " " +
               std::to_string(chart_x(code, 7, 4) + 3) + "," +
               std::to_string(chart_y(code, 11, 4) + 3);
    };
    const ToolRun edit = run_words(
        scratch,
        {"convert", "chart.png", "+antialias",
         // Code 120: a white speck in the middle of one square: still missing.
         "-fill", "white", "-draw", draw_command({120, 4, 4, false, true}, 4),
         // Code 121: a grey a little darker, code 122 one a little lighter: still missing.
         "-fill", "#A0A0A0", "-draw", cell(121), "-fill", "#C8C8C8", "-draw", cell(122),
         // Code 123: painted white: a blank glyph.
         "-fill", "white", "-draw", cell(123),
         // Code 17, 'A': painted grey: gone.
         "-fill", "#B0B0B0", "-draw", cell(17),
         // Code 18, 'B': painted grey, then one pixel set: that pixel alone.
         "-draw", cell(18), "-fill", "black", "-draw", draw_command({18, 0, 0, true, false}, 4),
         "PNG24:edited.png"});
    ASSERT_EQ(edit.status, 0) << edit.err;
    font[123] = std::vector<std::uint8_t>(12, 0);
    font.erase(17);
    font[18] = std::vector<std::uint8_t>(12, 0);
    font[18][0] = 0x80;
    const ToolRun read = fontconv(scratch, {"edited.png", "edited.dat"});
    ASSERT_EQ(read.status, 0) << read.err;
    EXPECT_EQ(records(scratch.read("edited.dat")), records(data_of(font)));
}

std::uint32_t crc32(const std::string& bytes)
{
    std::uint32_t crc = 0xFFFFFFFF;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

std::string big_endian(std::uint32_t value)
{
    return bytes({static_cast<int>(value >> 24), static_cast<int>((value >> 16) & 0xFF),
                  static_cast<int>((value >> 8) & 0xFF), static_cast<int>(value & 0xFF)});
}

std::string chunk(const std::string& type, const std::string& content)
{
    return big_endian(static_cast<std::uint32_t>(content.size())) + type + content +
           big_endian(crc32(type + content));
}

// A PNG of this size, colour type and depth whose image data holds nothing.
std::string png_claiming(std::uint32_t width, std::uint32_t height, int depth, int colour)
{
    return "\x89PNG\r\n\x1a\n" +
           chunk("IHDR", big_endian(width) + big_endian(height) + bytes({depth, colour, 0, 0, 0})) +
           chunk("IDAT", "") + chunk("IEND", "");
}

struct RefusalCase {
    const char* name;
    std::function<std::string()> png;
    std::string message; // after "fontconv: in.png: "
};

std::ostream& operator<<(std::ostream& os, const RefusalCase& c) { return os << c.name; }

class ChartRefusal : public testing::TestWithParam<RefusalCase> {};

TEST_P(ChartRefusal, NamesWhatIsWrongAndWritesNothing)
{
    const RefusalCase& c = GetParam();
    Scratch scratch;
    scratch.write("in.png", c.png());
    const ToolRun run = fontconv(scratch, {"in.png", "out.dat"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "fontconv: in.png: " + c.message + "\n");
    EXPECT_FALSE(scratch.exists("out.dat"));
}

const std::string size_rule = " pixels, which is no chart's size: a chart of scale N is "
                              "136 N + 17 x 200 N + 17 pixels, N from 1 to 32; the nearest is ";

std::string a_chart()
{
    static std::string chart;
    if (!chart.empty())
        return chart;
    Scratch scratch;
    scratch.write("font.dat", sample_data());
    fontconv(scratch, {"font.dat", "chart.png"});
    chart = scratch.read("chart.png");
    return chart;
}

INSTANTIATE_TEST_SUITE_P(
    Files, ChartRefusal,
    testing::Values(
        RefusalCase{"Empty", just(""), "an empty file, not a PNG image"},
        RefusalCase{"Text", just(block('A')), "not a PNG image that can be read: Not a PNG file"},
        RefusalCase{"JpegMagic", just(bytes({0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10})),
                    "it is a JPEG image, not a PNG image; fontconv reads charts as PNG only: "
                    "convert it first, as with ImageMagick's 'convert in.jpg out.png'"},
        // "BM" alone is no BMP: a text may start with it.
        RefusalCase{"TextStartingWithBM", just("BMX 8 12\r\n" + block('A')),
                    "not a PNG image that can be read: Not a PNG file"},
        RefusalCase{"Truncated", [] { return a_chart().substr(0, 200); },
                    "the PNG image is cut short: its chunk at byte 46 claims 3143 bytes, and "
                    "142 follow"},
        // libpng would allocate the gigabyte before finding that it is not there.
        RefusalCase{"ChunkClaimingAGigabyte",
                    [] {
                        const std::string chart = a_chart();
                        const std::size_t after_header = 8 + 12 + 13;
                        return chart.substr(0, after_header) + big_endian(976369189) + "tEXt" +
                               "comment" + chart.substr(after_header);
                    },
                    "the PNG image is cut short: its chunk at byte 33 claims 976369189 bytes, "
                    "and 3183 follow"},
        RefusalCase{"DamagedData",
                    [] {
                        std::string chart = a_chart();
                        const std::size_t at = chart.find("IDAT") + 60;
                        chart[at] = static_cast<char>(chart[at] ^ 0x01);
                        return chart;
                    },
                    "the PNG image cannot be read: IDAT: incorrect data check"},
        RefusalCase{"DamagedChecksum",
                    [] {
                        std::string chart = a_chart();
                        const std::size_t idat = chart.find("IDAT");
                        // The chunk is shorter than 64 KiB: its length is the last two
                        // bytes before its type.
                        const std::size_t length =
                            std::size_t{static_cast<unsigned char>(chart[idat - 2])} << 8 |
                            static_cast<unsigned char>(chart[idat - 1]);
                        const std::size_t at = idat + 4 + length;
                        chart[at] = static_cast<char>(chart[at] ^ 0x01);
                        return chart;
                    },
                    "the PNG image cannot be read: IDAT: CRC error"},
        RefusalCase{"TooSmall", just(png_claiming(100, 100, 8, 0)),
                    "the image is 100 x 100" + size_rule + "153 x 217 (scale 1)"},
        RefusalCase{"OffByOne", just(png_claiming(561, 818, 8, 0)),
                    "the image is 561 x 818" + size_rule + "561 x 817 (scale 4)"},
        RefusalCase{"Scale33", just(png_claiming(4505, 6617, 8, 0)),
                    "the image is 4505 x 6617" + size_rule + "4369 x 6417 (scale 32)"},
        // Four gigabytes of 16-bit RGBA if it were decoded: refused from its header.
        RefusalCase{"Huge", just(png_claiming(20000, 25000, 16, 6)),
                    "the image is 20000 x 25000" + size_rule + "4369 x 6417 (scale 32)"},
        // The largest size there is, with no data behind it: refused once decoding fails.
        RefusalCase{"LargestWithoutData", just(png_claiming(4369, 6417, 16, 6)),
                    "the PNG image cannot be read: Not enough image data"}));

// An empty font charts as an unpainted chart, a start for one; read back, it is no font.
TEST(ChartRefusal, TakesAnUnpaintedChartForAFontWithNoGlyph)
{
    Scratch scratch;
    scratch.write("empty.dat", "");
    const ToolRun write = fontconv(scratch, {"empty.dat", "chart.png"});
    ASSERT_EQ(write.status, 0) << write.err;
    const ToolRun run = fontconv(scratch, {"chart.png", "font.txt"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "fontconv: chart.png: the chart has no glyph: all its cells are a "
                       "missing code's light grey (draw black into a cell to make a glyph, or "
                       "paint it white for a blank one)\n");
    EXPECT_FALSE(scratch.exists("font.txt"));
}

// A picture of a chart's size that lacks what every chart has. Its maker leaves what it needs
// in the folder and gives ImageMagick's words that make in.png of it.
struct NotAChartCase {
    const char* name;
    std::function<std::vector<std::string>(const Scratch&)> make;
    std::string message; // after "fontconv: in.png: "
};

std::ostream& operator<<(std::ostream& os, const NotAChartCase& c) { return os << c.name; }

class NotAChart : public testing::TestWithParam<NotAChartCase> {};

TEST_P(NotAChart, IsRefusedNamingWhatIsMissing)
{
    SKIP_WITHOUT_IMAGE_TOOLS();
    const NotAChartCase& c = GetParam();
    Scratch scratch;
    const ToolRun make = run_words(scratch, c.make(scratch));
    ASSERT_EQ(make.status, 0) << make.err;
    const ToolRun run = fontconv(scratch, {"in.png", "font.txt"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "fontconv: in.png: " + c.message + "\n");
    EXPECT_FALSE(scratch.exists("font.txt"));
}

// Bytes of random colour, a chart's size at a scale, as ImageMagick's raw RGB.
std::function<std::vector<std::string>(const Scratch&)> colour_noise(int scale)
{
    return [=](const Scratch& scratch) {
        std::mt19937 random(11);
        std::string rgb(static_cast<std::size_t>(chart_width(scale)) * chart_height(scale) * 3,
                        '\0');
        for (char& byte : rgb)
            byte = static_cast<char>(random() & 0xFF);
        scratch.write("noise.rgb", rgb);
        return std::vector<std::string>{
            "convert", "-size",
            std::to_string(chart_width(scale)) + "x" + std::to_string(chart_height(scale)),
            "-depth", "8", "rgb:noise.rgb", "in.png"};
    };
}

// The sample's chart at scale 4 with ImageMagick's operations applied.
std::function<std::vector<std::string>(const Scratch&)> chart_with(
    const std::vector<std::string>& operations)
{
    return [=](const Scratch& scratch) {
        scratch.write("chart.png", a_chart());
        std::vector<std::string> words{"convert", "chart.png", "+antialias"};
        words.insert(words.end(), operations.begin(), operations.end());
        words.push_back("in.png");
        return words;
    };
}

const std::string grid_found = "% of the pixels of the grid lines, one pixel wide between and "
                               "around the cells, are mid grey (0x80)";
const std::string margins_found = "% of the margins above and left of the cells are white or "
                                  "black";
const std::string cells_found = "% of the middles of the cells' squares, one a font pixel, "
                                "differ from the grid's mid grey";

INSTANTIATE_TEST_SUITE_P(
    Pictures, NotAChart,
    testing::Values(
        NotAChartCase{"SkyBlueWithAnOrangeEllipse",
                      [](const Scratch&) {
                          return std::vector<std::string>{
                              "convert", "-size", "561x817", "xc:skyblue", "-fill", "orange",
                              "-draw", "ellipse 280,408 200,300 0,360", "in.png"};
                      },
                      "no chart grid and no chart margins, though the image is a chart's size "
                      "(scale 4): 0" + grid_found + ", and 0" + margins_found +
                          ", where a chart has 75% or more of each"},
        NotAChartCase{"ColourNoiseAtScale1", colour_noise(1),
                      "no chart grid, no chart margins and no chart cells, though the image "
                      "is a chart's size (scale 1): 42" + grid_found + ", 15" + margins_found +
                          ", and 58" + cells_found + ", where a chart has 75% or more of each"},
        // Each of the two alone is missed: a chart whose grid lines are the missing codes'
        // light grey, which is no grid's, and one whose margins are painted a colour.
        NotAChartCase{"ChartWithALightGreyGrid",
                      chart_with({"-fill", "#B0B0B0", "-opaque", "#808080"}),
                      "no chart grid, though the image is a chart's size (scale 4): 0" +
                          grid_found + ", where a chart has 75% or more"},
        NotAChartCase{"ChartWithSkyBlueMargins",
                      chart_with({"-fill", "skyblue", "-draw", "rectangle 0,0 560,31", "-draw",
                                  "rectangle 0,0 31,816"}),
                      "no chart margins, though the image is a chart's size (scale 4): 0" +
                          margins_found + ", where a chart has 75% or more"},
        // A field of the grid's own grey with white margins has a grid and margins but no
        // cells apart from them; without the cells it would read as 256 glyphs all ink.
        NotAChartCase{"GreyRectangleOnWhite",
                      [](const Scratch&) {
                          return std::vector<std::string>{
                              "convert", "-size", "561x817", "xc:white", "-fill", "gray50",
                              "-draw", "rectangle 32,32 560,816", "in.png"};
                      },
                      "no chart cells, though the image is a chart's size (scale 4): 0" +
                          cells_found + ", where a chart has 75% or more"},
        // The negated grid is still mid grey and its margins still black and white: only its
        // digits, light on dark, tell it from a chart, which it would read as inverted glyphs.
        NotAChartCase{"NegatedChart", chart_with({"-negate"}),
                      "a negated chart, though the image is a chart's size (scale 4): the "
                      "digits of its margins are light on dark, where a chart draws them black "
                      "on white; negate it back, as with ImageMagick's 'convert in.png -negate "
                      "out.png'"}));

// A chart saved as JPEG, BMP or GIF under a .png name says what it is and how to make a PNG
// of it; the way it gives reads back the same font (the JPEG's smudges stay on the right side
// of half grey).
TEST(ChartRefusal, NamesAnotherImageFormatAndTheWayToAPng)
{
    SKIP_WITHOUT_IMAGE_TOOLS();
    Scratch scratch;
    scratch.write("font.dat", sample_data());
    ASSERT_EQ(fontconv(scratch, {"font.dat", "chart.png"}).status, 0);
    const std::pair<std::string, std::string> images[] = {
        {"JPEG", ".jpg"}, {"BMP", ".bmp"}, {"GIF", ".gif"}};
    for (const auto& [kind, ending] : images) {
        ASSERT_EQ(run_words(scratch, {"convert", "chart.png", "saved" + ending}).status, 0);
        scratch.write("in.png", scratch.read("saved" + ending));
        const ToolRun run = fontconv(scratch, {"in.png", "refused.dat"});
        EXPECT_EQ(run.status, 1) << kind;
        EXPECT_EQ(run.err, "fontconv: in.png: it is a " + kind + " image, not a PNG image; "
                           "fontconv reads charts as PNG only: convert it first, as with "
                           "ImageMagick's 'convert in" + ending + " out.png'\n");
        EXPECT_FALSE(scratch.exists("refused.dat"));
        ASSERT_EQ(run_words(scratch, {"convert", "in.png", "out.png"}).status, 0);
        ASSERT_EQ(fontconv(scratch, {"out.png", "out.dat"}).status, 0) << kind;
        EXPECT_EQ(scratch.read("out.dat"), scratch.read("font.dat")) << kind;
    }
}

// A chart scaled by 1.5 lies between scales 6 and 7: both are named, and the resizing that
// the message gives makes a chart that reads back as the font.
TEST(ChartRefusal, NamesBothScalesAroundAResizedChartAndHowToResizeIt)
{
    SKIP_WITHOUT_IMAGE_TOOLS();
    Scratch scratch;
    scratch.write("font.dat", sample_data());
    ASSERT_EQ(fontconv(scratch, {"font.dat", "chart.png"}).status, 0);
    ASSERT_EQ(run_words(scratch, {"convert", "chart.png", "-resize", "150%", "in.png"}).status,
              0);
    const ToolRun run = fontconv(scratch, {"in.png", "out.dat"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "fontconv: in.png: the image is 842 x 1226 pixels, which is no chart's "
                       "size: a chart of scale N is 136 N + 17 x 200 N + 17 pixels, N from 1 "
                       "to 32; it lies between 833 x 1217 (scale 6) and 969 x 1417 (scale 7): "
                       "resize it to one of them without smoothing, as with ImageMagick's "
                       "'convert in.png -filter point -resize 833x1217! out.png'\n");
    ASSERT_EQ(run_words(scratch, {"convert", "in.png", "-filter", "point", "-resize",
                                  "833x1217!", "out.png"})
                  .status,
              0);
    ASSERT_EQ(fontconv(scratch, {"out.png", "out.dat"}).status, 0);
    EXPECT_EQ(scratch.read("out.dat"), scratch.read("font.dat"));
}

TEST(ChartRefusal, NamesARepeatedCodeAndBothGlyphs)
{
    Scratch scratch;
    scratch.write("font.dat", record(0) + record(17, {1}) + record(5) + record(17, {2}));
    const ToolRun run = fontconv(scratch, {"font.dat", "chart.png"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "fontconv: chart.png: code 17 (character 'A') is held by glyph 2 and "
                       "glyph 4, and a chart has one cell per code\n");
    EXPECT_FALSE(scratch.exists("chart.png"));
}

TEST(ChartRefusal, NamesAnUnprintableCharacterByItsValue)
{
    Scratch scratch;
    scratch.write("font.dat", record(240) + record(240));
    const ToolRun run = fontconv(scratch, {"font.dat", "chart.png"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "fontconv: chart.png: code 240 (character 0x20) is held by glyph 1 and "
                       "glyph 2, and a chart has one cell per code\n");
}

// A font in any order charts by code, and reads back sorted.
TEST(ChartOrder, ReadsBackInCodeOrder)
{
    Scratch scratch;
    scratch.write("font.dat", record(200, {9}) + record(3, {7}) + record(100));
    ASSERT_EQ(fontconv(scratch, {"font.dat", "chart.png"}).status, 0);
    ASSERT_EQ(fontconv(scratch, {"chart.png", "back.dat"}).status, 0);
    EXPECT_EQ(scratch.read("back.dat"), record(3, {7}) + record(100) + record(200, {9}));
}

} // namespace

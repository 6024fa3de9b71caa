// What the fontconv suites share: running fontconv and the outside tools that judge its output
// in a scratch folder, fonts to feed it, and where a chart puts a glyph's pixels.
#ifndef TESTS_SUPPORT_FONTCONV_SUPPORT_H
#define TESTS_SUPPORT_FONTCONV_SUPPORT_H

#include <cstdint>
#include <map>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "scratch.h"

// A tool or a font that Debian installs, or nothing on Windows, where the tools are not run.
bool installed(const std::string& path);

#define REQUIRE_INSTALLED(path, package)                                                   \
    do {                                                                                   \
        if (!installed(path))                                                              \
            GTEST_SKIP() << (path) << " is not installed (Debian package " << (package)   \
                         << ")";                                                           \
    } while (0)

using ToolRun = RunResult;

// Runs the real fontconv with these arguments.
ToolRun fontconv(const Scratch& scratch, const std::vector<std::string>& arguments,
                 const std::string& input = "");

// Where Debian installs the fonts that the suites read: X11's, the console's, wine's.
inline const std::string x11_fonts = "/usr/share/fonts/X11/misc/";
inline const std::string console_fonts = "/usr/share/consolefonts/";
inline const std::string wine_fonts = "/usr/share/wine/fonts/";

// What fontconv adds to every complaint about its command line.
inline const std::string try_help = "Try 'fontconv --help' for more information.\n";

// A command that fontconv refuses, run on a font.dat of `data`.
struct RefusalCase {
    const char* name;
    std::vector<std::string> arguments;
    std::string data;
    int status;
    std::string err;
};
std::ostream& operator<<(std::ostream& os, const RefusalCase& c);

// Runs the case in a fresh folder: its status and message, nothing on standard output, and no
// file written beside font.dat.
void expect_refused(const RefusalCase& c);

// The records the real fontpack makes of the text.
std::string fontpack_data(const std::string& text);

// A font as the chart sees it: rows by code.
using FontMap = std::map<int, std::vector<std::uint8_t>>;

std::string data_of(const FontMap& font);             // records in code order
FontMap random_font(std::mt19937& random, int glyphs); // distinct codes, random rows
// The records of `glyphs` distinct codes in random order, their rows at random.
std::string shuffled_font(unsigned seed, int glyphs);
// The records in the order of their characters (code + 48, modulo 256), as a lookup by
// character finds them.
std::string records_by_character(const std::string& data);

// The first image pixel of a font pixel's square in a chart of this scale: the margins are
// 8 scale wide, grid lines one pixel, cells 8 scale by 12 scale.
int chart_x(int code, int mark, int scale);
int chart_y(int code, int row, int scale);
int chart_width(int scale);
int chart_height(int scale);

// A PNG file's header fields, read from its IHDR chunk.
struct PngHeader {
    std::uint32_t width, height;
    int bit_depth, colour_type, interlace;
};
PngHeader png_header(const std::string& png);

// A grey picture at scale 1 of the scratch folder, decoded by ImageMagick, a line of '#'
// (black) and '.' (white) a row.
std::string picture_rows(const Scratch& scratch, const std::string& png_name);

// 8-bit grey pixels, `width` a row, in the lines that picture_rows gives: '#' for black (0).
std::string gray_rows(const std::string& pixels, std::size_t width);

// The bytes as a C string literal, every byte an octal escape: "\110\151".
std::string c_string(const std::string& bytes);

// What the firmware and programs of tests/display send over simavr's UART, from its standard
// error, where each line that the UART carried is coloured by terminal escapes and ends in a
// dot for its line feed.
std::string uart_lines(const std::string& err);

#endif

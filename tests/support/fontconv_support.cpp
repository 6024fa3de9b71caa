/*
 * Runs the font tools in scratch folders and works out independently what their results should
 * look like. Fonts are built as strings of 13-byte records, a code and then twelve rows, and pass
 * through files with fixed names, because fontpack takes no file arguments here. The chart
 * functions turn a code and a pixel into image coordinates, while the picture functions turn
 * decoded images into text lines a test can compare. Random fonts draw only on the generator or
 * seed handed in.
 */
#include "fontconv_support.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <stdexcept>

#include <gtest/gtest.h>

bool installed(const std::string& path)
{
#ifdef _WIN32
    (void)path;
    // False makes REQUIRE_INSTALLED skip the test instead of failing it.
    return false;
#else
    return std::filesystem::exists(path);
#endif
}

ToolRun fontconv(const Scratch& scratch, const std::vector<std::string>& arguments,
                 const std::string& input)
{
    std::vector<std::string> words{FONTCONV};
    words.insert(words.end(), arguments.begin(), arguments.end());
    return run_words(scratch, words, input);
}

std::ostream& operator<<(std::ostream& os, const RefusalCase& c) { return os << c.name; }

void expect_refused(const RefusalCase& c)
{
    Scratch scratch;
    scratch.write("font.dat", c.data);
    const ToolRun run = fontconv(scratch, c.arguments);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.err);
    // Catches partial or stray output as well: whatever name a refused run left behind fails here.
    for (const auto& entry : std::filesystem::directory_iterator(scratch.path(".")))
        EXPECT_EQ(entry.path().filename(), "font.dat");
}

std::string fontpack_data(const std::string& text)
{
    Scratch scratch;
    scratch.write("font.txt", text);
    scratch.run(FONTPACK);
    return scratch.read("font.dat");
}

std::string data_of(const FontMap& font)
{
    std::string data;
    for (const auto& [code, rows] : font) {
        data += static_cast<char>(code);
        for (std::uint8_t row : rows)
            data += static_cast<char>(row);
    }
    return data;
}

// Shuffles all 256 codes and takes the first `glyphs` of them, so no code repeats; `glyphs` must
// not exceed 256.
FontMap random_font(std::mt19937& random, int glyphs)
{
    std::vector<int> codes(256);
    for (int code = 0; code < 256; ++code)
        codes[code] = code;
    std::shuffle(codes.begin(), codes.end(), random);
    FontMap font;
    for (int i = 0; i < glyphs; ++i) {
        std::vector<std::uint8_t> rows(12);
        for (std::uint8_t& row : rows)
            row = static_cast<std::uint8_t>(random());
        font[codes[i]] = rows;
    }
    return font;
}

std::string shuffled_font(unsigned seed, int glyphs)
{
    std::mt19937 random(seed);
    std::vector<std::string> records;
    for (const auto& [code, rows] : random_font(random, glyphs))
        records.push_back(data_of({{code, rows}}));
    // The map handed the records over in code order, so they need a shuffle of their own.
    std::shuffle(records.begin(), records.end(), random);
    std::string data;
    for (const std::string& one : records)
        data += one;
    return data;
}

std::string records_by_character(const std::string& data)
{
    std::vector<std::string> records;
    for (std::size_t at = 0; at + 13 <= data.size(); at += 13)
        records.push_back(data.substr(at, 13));
    // Stable, so records that share a code keep their order in the data. The cast wraps the sum:
    // code 207 gives 255 and sorts last, code 208 gives 0 and sorts first.
    std::stable_sort(records.begin(), records.end(),
                     [](const std::string& a, const std::string& b) {
                         return static_cast<unsigned char>(a[0] + 48) <
                                static_cast<unsigned char>(b[0] + 48);
                     });
    std::string sorted;
    for (const std::string& one : records)
        sorted += one;
    return sorted;
}

// The leading 8 * scale + 1 is the margin and the first grid line. Code 17, mark 3 at scale 2 is
// column 1: 17 + 17 + 6 = 40.
int chart_x(int code, int mark, int scale)
{
    return 8 * scale + 1 + (code % 16) * (8 * scale + 1) + mark * scale;
}

int chart_y(int code, int row, int scale)
{
    return 8 * scale + 1 + (code / 16) * (12 * scale + 1) + row * scale;
}

// One margin of 8, 16 cells of 8 and 17 grid lines; the height has cells of 12 instead. Scale 1
// gives 153 by 217.
int chart_width(int scale) { return 136 * scale + 17; }
int chart_height(int scale) { return 200 * scale + 17; }

PngHeader png_header(const std::string& png)
{
    if (png.size() < 33 || png.compare(12, 4, "IHDR") != 0)
        throw std::runtime_error("no PNG header");
    // Unsigned, so that a byte above 127 does not sign-extend into the higher bits of the word.
    auto byte = [&](std::size_t at) { return static_cast<unsigned char>(png[at]); };
    auto word = [&](std::size_t at) {
        return std::uint32_t{byte(at)} << 24 | std::uint32_t{byte(at + 1)} << 16 |
               std::uint32_t{byte(at + 2)} << 8 | byte(at + 3);
    };
    return {word(16), word(20), byte(24), byte(25), byte(28)};
}

std::string picture_rows(const Scratch& scratch, const std::string& png_name)
{
    const ToolRun run =
        run_words(scratch, {"convert", png_name, "-depth", "8", "gray:" + png_name + ".gray"});
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string pixels = scratch.read(png_name + ".gray");
    return gray_rows(pixels, png_header(scratch.read(png_name)).width);
}

std::string gray_rows(const std::string& pixels, std::size_t width)
{
    std::string rows;
    for (std::size_t at = 0; at < pixels.size(); ++at) {
        rows += pixels[at] == '\0' ? '#' : '.';
        if (at % width == width - 1)
            rows += '\n';
    }
    return rows;
}

std::string c_string(const std::string& bytes)
{
    std::string literal = "\"";
    for (char c : bytes) {
        char escape[8];
        // Always three digits, so a digit after the escape cannot be read as part of it.
        std::snprintf(escape, sizeof escape, "\\%03o", static_cast<unsigned char>(c));
        literal += escape;
    }
    return literal + "\"";
}

std::string uart_lines(const std::string& err)
{
    std::string plain;
    for (std::size_t at = 0; at < err.size(); ++at) {
        if (err[at] == '\x1B') {
            // Stops on the letter that ends the escape, which the loop's own step then passes: ESC
            // "[32mHi." leaves "Hi.", sent as "Hi".
            while (at < err.size() && !std::isalpha(static_cast<unsigned char>(err[at])))
                ++at;
            continue;
        }
        plain += err[at];
    }
    std::istringstream lines(plain);
    std::string line, sent;
    while (std::getline(lines, line))
        if (!line.empty() && line.back() == '.')
            sent += line.substr(0, line.size() - 1) + "\n";
    return sent;
}

// fontconv's C header on a microcontroller, judged by the real tools: Debian's avr-gcc builds
// firmware for the ATmega328P against it, in which a full font must link with its arrays in
// flash; simavr runs that firmware, built as C and as C++, which finds every glyph by its
// character through the header's lookup table, reads it with pgm_read_byte and sends it over
// the UART; and the SSD1306 driver of luma.oled, given a capturing serial interface, must
// send for each glyph drawn on its screen exactly the bytes of the header's page layout. A
// case whose tool is missing is skipped, saying which.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/fixtures.h"
#include "tests/support/fontconv_support.h"
#include "tests/support/scratch.h"

namespace {

const std::string firmware = std::string(DISPLAY_TEST_FILES) + "/uart_glyphs.c";

// One line of capital hexadecimal digits for every `size` bytes.
std::string hex_lines(const std::string& data, std::size_t size)
{
    std::string lines;
    for (std::size_t at = 0; at < data.size(); ++at) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned char>(data[at]));
        lines += hex;
        if (at % size == size - 1)
            lines += '\n';
    }
    return lines;
}

// The firmware as C, or as C++ as the Arduino tools build a sketch.
ToolRun build_firmware(const Scratch& scratch, const std::string& elf, bool cplusplus = false)
{
    if (!cplusplus)
        return run_words(scratch, {"/usr/bin/avr-gcc", "-mmcu=atmega328p", "-Os", "-std=c99",
                                   "-Wall", "-Wextra", "-pedantic", "-Werror", "-I.", "-o", elf,
                                   firmware});
    scratch.write("uart_glyphs.cpp", read_whole(firmware));
    return run_words(scratch, {"/usr/bin/avr-g++", "-mmcu=atmega328p", "-Os", "-std=c++11",
                               "-Wall", "-Wextra", "-pedantic", "-Werror", "-I.", "-o", elf,
                               "uart_glyphs.cpp"});
}

struct Sizes {
    long text = -1, data = -1;
};

// The .text and .data sizes that avr-size reports, in bytes.
Sizes avr_size(const Scratch& scratch, const std::string& elf)
{
    const ToolRun run = run_words(scratch, {"/usr/bin/avr-size", elf});
    EXPECT_EQ(run.status, 0) << run.err;
    std::istringstream lines(run.out);
    std::string header;
    std::getline(lines, header);
    Sizes sizes;
    lines >> sizes.text >> sizes.data;
    return sizes;
}

TEST(AvrHeader, AFullFontLinksWithItsArraysInFlash)
{
    REQUIRE_INSTALLED("/usr/bin/avr-gcc", "gcc-avr");
    REQUIRE_INSTALLED("/usr/lib/avr/include/avr/pgmspace.h", "avr-libc");
    for (const char* layout : {"--layout=rows", "--layout=pages"}) {
        Scratch scratch;
        Sizes sizes[2];
        for (int full = 0; full < 2; ++full) {
            scratch.write("font.dat", full ? shuffled_font(3, 256) : record(17, {0x18}));
            const ToolRun convert = fontconv(scratch, {layout, "font.dat", "font.h"});
            ASSERT_EQ(convert.status, 0) << convert.err;
            const std::string elf = full ? "full.elf" : "one.elf";
            const ToolRun build = build_firmware(scratch, elf);
            ASSERT_EQ(build.status, 0) << layout << "\n" << build.out << build.err;
            EXPECT_EQ(build.out + build.err, "") << layout;
            sizes[full] = avr_size(scratch, elf);
        }
        const long glyph_size = std::string(layout) == "--layout=rows" ? 13 : 17;
        // 255 more glyphs and their entries in the lookup table, in flash; none in RAM.
        EXPECT_GE(sizes[1].text - sizes[0].text, 255 * (glyph_size + 1)) << layout;
        EXPECT_LE(sizes[1].data - sizes[0].data, 2) << layout;
    }
}

// The fonts that the firmware sends back: every code in random order, and a font with gaps
// in its range of characters, where the table says which characters have no glyph.
struct FirmwareCase {
    const char* name;
    std::string (*data)();
};

std::ostream& operator<<(std::ostream& os, const FirmwareCase& c) { return os << c.name; }

class Simavr : public testing::TestWithParam<FirmwareCase> {};

TEST_P(Simavr, FirmwareSendsEveryGlyphFoundByItsCharacter)
{
    REQUIRE_INSTALLED("/usr/bin/avr-gcc", "gcc-avr");
    REQUIRE_INSTALLED("/usr/lib/avr/include/avr/pgmspace.h", "avr-libc");
    REQUIRE_INSTALLED("/usr/bin/simavr", "simavr");
    Scratch scratch;
    const std::string data = GetParam().data();
    scratch.write("font.dat", data);
    ASSERT_EQ(fontconv(scratch, {"font.dat", "font.h"}).status, 0);
    for (bool cplusplus : {false, true}) {
        const ToolRun build = build_firmware(scratch, "uart.elf", cplusplus);
        ASSERT_EQ(build.status, 0) << build.out << build.err;
        EXPECT_EQ(build.out + build.err, "");
        const ToolRun run = run_words(
            scratch, {"/usr/bin/simavr", "-m", "atmega328p", "-f", "16000000", "uart.elf"});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(uart_lines(run.err), hex_lines(records_by_character(data), 13))
            << (cplusplus ? "C++" : "C");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fonts, Simavr,
    testing::Values(FirmwareCase{"EveryCodeShuffled", [] { return shuffled_font(5, 256); }},
                    FirmwareCase{"WithGaps", [] { return shuffled_font(7, 150); }},
                    FirmwareCase{"SampleFont",
                                 [] { return fontpack_data(Scratch().read(SAMPLE_FONT)); }}));

TEST(PageLayout, Ssd1306DriverSendsTheHeadersBytesForEachGlyph)
{
    REQUIRE_INSTALLED("/usr/bin/gcc", "gcc");
    Scratch scratch;
    if (run_words(scratch, {"/usr/bin/python3", "-c", "import luma.oled.device"}).status != 0)
        GTEST_SKIP() << "Python cannot import luma.oled (Debian package python3-luma.oled)";
    const std::string data = shuffled_font(9, 256) + fontpack_data(Scratch().read(SAMPLE_FONT));
    scratch.write("font.dat", data);
    const ToolRun convert = fontconv(scratch, {"--layout=pages", "font.dat", "font.h"});
    ASSERT_EQ(convert.status, 0) << convert.err;
    scratch.write("dump.c", "#include <stdio.h>\n"
                            "#include \"font.h\"\n"
                            "int main(void)\n"
                            "{\n"
                            "    return fwrite(font, 1, sizeof font, stdout) == sizeof font "
                            "&& FONT_RECORD_SIZE == 17 ? 0 : 1;\n"
                            "}\n");
    ASSERT_EQ(run_words(scratch, {"/usr/bin/gcc", "-o", "dump", "dump.c"}).status, 0);
    const ToolRun dump = run_words(scratch, {"./dump"});
    ASSERT_EQ(dump.status, 0);
    const ToolRun driver = run_words(
        scratch, {"/usr/bin/python3", std::string(DISPLAY_TEST_FILES) + "/ssd1306_pages.py",
                  "font.dat"});
    ASSERT_EQ(driver.status, 0) << driver.err;
    EXPECT_EQ(hex_lines(dump.out, 17), driver.out);
}

} // namespace

// A font of all 256 codes in code order, as fontunpack writes it, imported from the X11
// Clean fonts with the real fontconv: the 128 characters of clR8x12, whose control
// characters have glyphs (the tab, LF and CR among them), the Latin-1 characters 160 to 255
// of clR6x12-ISO8859-1, and for 128 to 159, which no font draws, the glyph of the character
// 128 below. Made once a test program; empty, with the reason in `missing`, when fontconv
// or a font is not there.
#ifndef TESTS_SUPPORT_FULL_FONT_H
#define TESTS_SUPPORT_FULL_FONT_H

#include <filesystem>
#include <string>
#include <utility>

#include "common/glyph_format.h"
#include "in_process.h"
#include "scratch.h"

struct FullFont {
    std::string text;
    std::string missing;
};

inline FullFont import_full_font()
{
#if defined(_WIN32)
    return {"", "the X11 fonts are on the build machine, not on Windows"};
#elif !defined(FONTCONV)
    return {"", "fontconv is not built (it needs libpng, FreeType and zlib)"};
#else
    namespace fp = fontpack;
    const std::string x11_fonts = "/usr/share/fonts/X11/misc/";
    const std::string clean = x11_fonts + "clR8x12.pcf.gz";
    const std::string latin = x11_fonts + "clR6x12-ISO8859-1.pcf.gz";
    for (const std::string& font : {clean, latin})
        if (!std::filesystem::exists(font))
            return {"", font + " is not installed (Debian package xfonts-base)"};
    Scratch scratch;
    for (const auto& [font, data] : {std::pair{clean, "clean.dat"}, std::pair{latin, "latin.dat"}})
        if (run_words(scratch, {FONTCONV, font, data}).status != 0)
            return {"", "fontconv cannot import " + font};
    std::string records[256];
    for (const char* name : {"latin.dat", "clean.dat"}) {
        const std::string data = scratch.read(name);
        for (std::size_t at = 0; at + fp::record_size <= data.size(); at += fp::record_size)
            records[static_cast<unsigned char>(data[at])] = data.substr(at, fp::record_size);
    }
    std::string font;
    for (int code = 0; code < 256; ++code) {
        const int character = fp::character_from_code(static_cast<unsigned char>(code));
        std::string r = records[code];
        if (character >= 128 && character < 160) {
            r = records[fp::code_from_character(static_cast<unsigned char>(character - 128))];
            r[0] = static_cast<char>(code);
        }
        if (r.size() != fp::record_size)
            return {"", "the imported fonts lack the character " + std::to_string(character)};
        font += r;
    }
    return {fontunpack_in_process(font), ""};
#endif
}

inline const FullFont& full_font()
{
    static const FullFont font = import_full_font();
    return font;
}

#define REQUIRE_FULL_FONT()                                                                \
    do {                                                                                   \
        if (full_font().text.empty())                                                      \
            GTEST_SKIP() << full_font().missing;                                           \
    } while (0)

#endif

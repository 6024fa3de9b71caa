// The C header: the bytes of font.dat as a `static const unsigned char` array for firmware,
// its layout written down above it. It compiles as C89 and later and as C++, warning-free:
// comments are /* */ only and never hold a slash, star, backslash or question mark that a
// compiler could read as more than a comment. A glyph takes 13 lines:
//
//     /* 0x41 'A', code 17 */
//     0x11,
//     0x00, /* ........ */
//     0x38, /* ..XXX... */
//     ...
//
// The array's name comes from --name or else from the output file's name; the include guard
// and the glyph count macro are that name in capitals with _H and _GLYPH_COUNT after it.
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "font.h"
#include "formats.h"

namespace fontpack {

static bool is_keyword(const std::string& name)
{
    static const char* const keywords[] = {
        "auto", "break", "case", "char", "const", "continue", "default", "do", "double",
        "else", "enum", "extern", "float", "for", "goto", "if", "inline", "int", "long",
        "register", "restrict", "return", "short", "signed", "sizeof", "static", "struct",
        "switch", "typedef", "union", "unsigned", "void", "volatile", "while", "alignas",
        "alignof", "and", "and_eq", "asm", "bitand", "bitor", "bool", "catch", "char16_t",
        "char32_t", "class", "compl", "constexpr", "const_cast", "decltype", "delete",
        "dynamic_cast", "explicit", "export", "false", "friend", "mutable", "namespace", "new",
        "noexcept", "not", "not_eq", "nullptr", "operator", "or", "or_eq", "private",
        "protected", "public", "reinterpret_cast", "static_assert", "static_cast", "template",
        "this", "thread_local", "throw", "true", "try", "typeid", "typename", "using",
        "virtual", "wchar_t", "xor", "xor_eq"};
    for (const char* keyword : keywords)
        if (name == keyword)
            return true;
    return false;
}

bool is_c_identifier(const std::string& name)
{
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0])) || is_keyword(name))
        return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            return false;
    return true;
}

// "my font-2.h" gives my_font_2; a name that is no identifier gets a "font_" before it.
static std::string name_from_file(const std::string& output_name)
{
    std::string stem = output_name;
    const std::size_t slash = stem.find_last_of("/\\");
    if (slash != std::string::npos)
        stem.erase(0, slash + 1);
    const std::size_t dot = stem.find_last_of('.');
    if (dot != std::string::npos)
        stem.erase(dot);
    if (stem.empty() || stem == "-")
        return "font";
    for (char& c : stem)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return is_c_identifier(stem) ? stem : "font_" + stem;
}

static std::string capitals(const std::string& name)
{
    std::string upper = name;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

static std::string glyph_title(const Glyph& glyph)
{
    const int character = character_from_code(glyph.code);
    const bool plain = character >= ' ' && character < 0x7F && character != '*' &&
                       character != '/' && character != '\\' && character != '?';
    char title[48];
    if (plain)
        std::snprintf(title, sizeof title, "    /* 0x%02X '%c', code %d */\n", character,
                      character, glyph.code);
    else
        std::snprintf(title, sizeof title, "    /* 0x%02X, code %d */\n", character,
                      glyph.code);
    return title;
}

std::vector<unsigned char> write_c_header(const Font& font, const std::string& output_name,
                                          const Options& options)
{
    if (font.glyphs.empty())
        throw FontError("the font has no glyph, and C has no empty array");
    // --name is checked on the command line; a name from the file is always an identifier.
    const std::string name = options.name.empty() ? name_from_file(output_name) : options.name;
    const std::string guard = capitals(name) + "_H";
    const std::string count = capitals(name) + "_GLYPH_COUNT";

    std::string top;
    top += "/* An 8 x 12 bitmap font, written by fontconv.\n"
           " *\n"
           " * " + name + " holds " + count + " glyphs of 13 bytes each, in the order of the\n"
           " * font: the glyph's code, then its 12 rows from top to bottom, one byte a row,\n"
           " * bit 7 (0x80) the leftmost pixel and bit 0 the rightmost. A glyph's\n"
           " * character is its code plus 48, modulo 256: code 0 is '0', code 17 is 'A'.\n"
           " */\n";
    top += "#ifndef " + guard + "\n#define " + guard + "\n\n";
    top += "#define " + count + " " + std::to_string(font.glyphs.size()) + "\n\n";
    top += "static const unsigned char " + name + "[" + count + " * 13] = {\n";
    const std::string bottom = "};\n\n#endif\n";

    // A glyph takes at most this much: its title, its code's line and 12 row lines.
    constexpr std::size_t glyph_size = 40 + 10 + rows_per_glyph * 26;
    std::vector<unsigned char> text(top.begin(), top.end());
    text.reserve(top.size() + font.glyphs.size() * glyph_size + bottom.size());
    auto append = [&text](const char* bytes, std::size_t n) {
        text.insert(text.end(), bytes, bytes + n);
    };
    static const char hex[] = "0123456789ABCDEF";
    for (const Glyph& glyph : font.glyphs) {
        const std::string title = glyph_title(glyph);
        append(title.data(), title.size());
        const char code_line[] = {' ', ' ', ' ', ' ', '0', 'x', hex[glyph.code >> 4],
                                  hex[glyph.code & 15], ',', '\n'};
        append(code_line, sizeof code_line);
        for (std::uint8_t row : glyph.rows) {
            char line[] = "    0x00, /* ........ */\n";
            line[6] = hex[row >> 4];
            line[7] = hex[row & 15];
            for (int mark = 0; mark < marks_per_row; ++mark)
                if ((row >> (marks_per_row - 1 - mark)) & 1)
                    line[13 + mark] = 'X';
            append(line, sizeof line - 1);
        }
    }
    append(bottom.data(), bottom.size());
    return text;
}

} // namespace fontpack

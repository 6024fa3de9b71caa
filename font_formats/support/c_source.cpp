// Names and comments for the C headers.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "font_formats/formats.h"
#include "common/ignoring_case.h"
#include "support/c_source.h"

namespace fontpack {

// Every keyword of C89 to C23 and of C++98 to C++23 whose spelling is no reserved form
// already (C's _Bool, _Atomic and the like are: an underscore and a capital).
static bool is_keyword(const std::string& name)
{
    static const char* const keywords[] = {
        "alignas", "alignof", "and", "and_eq", "asm", "auto", "bitand", "bitor", "bool",
        "break", "case", "catch", "char", "char8_t", "char16_t", "char32_t", "class", "compl",
        "concept", "const", "consteval", "constexpr", "constinit", "const_cast", "continue",
        "co_await", "co_return", "co_yield", "decltype", "default", "delete", "do", "double",
        "dynamic_cast", "else", "enum", "explicit", "export", "extern", "false", "float", "for",
        "friend", "goto", "if", "inline", "int", "long", "mutable", "namespace", "new",
        "noexcept", "not", "not_eq", "nullptr", "operator", "or", "or_eq", "private",
        "protected", "public", "register", "reinterpret_cast", "requires", "restrict",
        "return", "short", "signed", "sizeof", "static", "static_assert", "static_cast",
        "struct", "switch", "template", "this", "thread_local", "throw", "true", "try",
        "typedef", "typeid", "typename", "typeof", "typeof_unqual", "union", "unsigned",
        "using", "virtual", "void", "volatile", "wchar_t", "while", "xor", "xor_eq"};
    // The comparison minds case, so "Int" passes while "int" does not.
    for (const char* keyword : keywords)
        if (name == keyword)
            return true;
    return false;
}

// Returns the first fault found. The test for an empty name has to come first, because the later
// ones read name[0] and name.back().
std::string c_name_fault(const std::string& name)
{
    if (name.empty())
        return "is empty";
    if (std::isdigit(static_cast<unsigned char>(name[0])))
        return "starts with a digit";
    // The cast keeps a byte above 0x7F from reaching isalnum as a negative number, for which its
    // behaviour is undefined.
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            return "holds a character that is no letter, digit or underscore";
    if (is_keyword(name))
        return "is a keyword of C or C++";
    // The macros are the name in capitals and more: a leading underscore makes _NAME_H, and
    // a trailing one NAME__H, both reserved to the compiler.
    if (name[0] == '_')
        return "starts with an underscore, which C and C++ reserve to the compiler";
    if (name.find("__") != std::string::npos || name.back() == '_')
        return "holds two underscores in a row or ends with one, which C++ reserves to the "
               "compiler (in the macros made of it too)";
    return "";
}

std::string c_name_for_file(const std::string& output_name, const std::string& ending)
{
    std::string stem = output_name;
    const std::size_t slash = stem.find_last_of("/\\");
    if (slash != std::string::npos)
        stem.erase(0, slash + 1);
    // The form's own ending is tried before the last dot: with ".gfx.h", cutting "8x12.gfx.h" at
    // its last dot would leave "8x12.gfx". The dot is the fallback for a file with some other
    // ending.
    if (ends_with_ignoring_case(stem, ending))
        stem.erase(stem.size() - ending.size());
    else if (const std::size_t dot = stem.find_last_of('.'); dot != std::string::npos)
        stem.erase(dot);
    if (stem.empty() || stem == "-")
        return "font";
    // Every run of other characters one underscore, none at either end.
    std::string name;
    // An underscore is no letter or digit, so it falls into the runs too: "a__b" and "a - b" both
    // give a_b. Nothing is added while the name is empty, which drops a run at the start; the loop
    // after this one drops the one at the end.
    for (char c : stem) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            name += c;
        else if (!name.empty() && name.back() != '_')
            name += '_';
    }
    while (!name.empty() && name.back() == '_')
        name.pop_back();
    if (name.empty())
        return "font";
    // After this cleaning the faults that can remain are a leading digit and a keyword, and the
    // prefix cures both: "int.h" gives font_int.
    return c_name_fault(name).empty() ? name : "font_" + name;
}

std::string capitals(const std::string& name)
{
    std::string upper = name;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

std::string commented_character(int character)
{
    const bool plain = character >= ' ' && character < 0x7F && character != '*' &&
                       character != '/' && character != '\\' && character != '?';
    // Sixteen bytes hold either form: "0x41 'A'" takes 9 with its terminator, and a full 32-bit
    // value in hexadecimal 11.
    char text[16];
    if (plain)
        std::snprintf(text, sizeof text, "0x%02X '%c'", character, character);
    else
        std::snprintf(text, sizeof text, "0x%02X", character);
    return text;
}

std::string commented_text(const std::string& text)
{
    std::string shown;
    for (char c : text)
        if (c >= 0x20 && c <= 0x7E)
            shown += std::strchr("/*\\?", c) ? ' ' : c;
    return shown;
}

} // namespace fontpack

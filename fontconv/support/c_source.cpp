// Names and comments for the C headers.
#include <cctype>
#include <cstdio>
#include <string>

#include "formats.h"
#include "support/c_source.h"

namespace fontpack {

// Turns an output file's name into a C identifier, and a character into text that can stand inside
// a C comment. The name loses its folders and its ending, has its other characters replaced, and
// is prefixed if the result is still no identifier.
static bool ends_with_ignoring_case(const std::string& name, const std::string& ending)
{
    if (name.size() < ending.size())
        return false;
    for (std::size_t i = 0; i < ending.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(name[name.size() - ending.size() + i])) !=
            std::tolower(static_cast<unsigned char>(ending[i])))
            return false;
    return true;
}

std::string c_name_for_file(const std::string& output_name, const std::string& ending)
{
    std::string stem = output_name;
    const std::size_t slash = stem.find_last_of("/\\");
    if (slash != std::string::npos)
        stem.erase(0, slash + 1);
    // The whole ending is tried first: "my font-2.gfx.h" with ".gfx.h" gives my_font_2, while a
    // cut at the last dot would give my_font_2_gfx.
    if (ends_with_ignoring_case(stem, ending))
        stem.erase(stem.size() - ending.size());
    else if (const std::size_t dot = stem.find_last_of('.'); dot != std::string::npos)
        stem.erase(dot);
    // Tested before the replacement below, which would turn "-" into "_", a valid identifier.
    if (stem.empty() || stem == "-")
        return "font";
    for (char& c : stem)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    // "8x12" starts with a digit and becomes font_8x12; a keyword such as "int" becomes font_int.
    return is_c_identifier(stem) ? stem : "font_" + stem;
}

std::string capitals(const std::string& name)
{
    std::string upper = name;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

// 0x41 gives "0x41 'A'", but 0x2A gives only "0x2A", since a star or slash could combine with its
// neighbours into a comment mark.
std::string commented_character(int character)
{
    const bool plain = character >= ' ' && character < 0x7F && character != '*' &&
                       character != '/' && character != '\\' && character != '?';
    char text[16];
    if (plain)
        std::snprintf(text, sizeof text, "0x%02X '%c'", character, character);
    else
        std::snprintf(text, sizeof text, "0x%02X", character);
    return text;
}

} // namespace fontpack

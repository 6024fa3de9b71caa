// The output's name without its folder and endings: the family of a font whose input names
// none, so that a desktop or a font editor lists the font by the name it was saved under.
#ifndef FONT_FORMATS_SUPPORT_OUTPUT_STEM_H
#define FONT_FORMATS_SUPPORT_OUTPUT_STEM_H

#include <filesystem>
#include <string>

namespace fontpack {

// Standard output ("-") has no name: "", which the writers take for none.
inline std::string output_stem(const std::string& output_name)
{
    if (output_name == "-")
        return "";
    // The name is UTF-8 on every system, which a path made from a std::string is not on
    // Windows.
    const std::string file = std::filesystem::u8path(output_name).filename().u8string();
    return file.substr(0, file.find('.'));
}

} // namespace fontpack

#endif

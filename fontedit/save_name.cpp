/*
 * Decides where a font opened from another form may be saved. save_name_fault judges the bare
 * name, beside joins it to the opened file's folder, and save_path_fault then looks at what
 * already stands at that path. default_save_name puts its own proposal through save_name_fault, so
 * it never offers a name that would be refused.
 */
#include "save_name.h"

#include <cstring>
#include <filesystem>
#include <system_error>

#include "common/ignoring_case.h"

namespace fontpack {

namespace fs = std::filesystem;

// CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9, whatever follows a dot: Windows opens the
// device of that name instead of a file in the folder.
static bool windows_device(const std::string& name)
{
    std::string stem = name.substr(0, name.find('.'));
    // Spaces before the dot do not hide a device: "con .txt" is cut to "con " and then compared as
    // CON.
    while (!stem.empty() && stem.back() == ' ')
        stem.pop_back();
    for (char& c : stem)
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL")
        return true;
    return stem.size() == 4 && (stem.compare(0, 3, "COM") == 0 || stem.compare(0, 3, "LPT") == 0) &&
           stem[3] >= '1' && stem[3] <= '9';
}

std::string save_name_fault(const std::string& name)
{
    if (name.empty())
        return "no file name";
    if (name.size() > 255)
        return "a file name of at most 255 bytes";
    // Unsigned, so that the bytes of UTF-8 characters, 0x80 and up, are not taken for control
    // characters.
    for (unsigned char c : name) {
        if (c == '/' || c == '\\')
            return "a plain file name, without a folder, in the folder of the opened file";
        // The test for control characters comes first because strchr would also find a zero byte,
        // at the list's terminator.
        if (c < 0x20 || c == 0x7f || std::strchr("<>:\"|?*", c))
            return "no control character nor any of < > : \" | ? * in the name";
    }
    if (name.find("..") != std::string::npos)
        return "no \"..\" in the name";
    if (name[0] == '.' || name[0] == '-')
        return "a name that starts with neither a dot nor a dash";
    if (!ends_with_ignoring_case(name, ".txt") && !ends_with_ignoring_case(name, ".dat"))
        return "a name that ends in .txt or .dat, the forms that fontedit saves";
    if (windows_device(name))
        return "no name that Windows keeps for a device (CON, NUL, COM1, ...)";
    return "";
}

std::string default_save_name(const std::string& opened)
{
    const std::string file = fs::u8path(opened).filename().u8string();
    std::string stem = file.substr(0, file.find('.'));
    // ".pcf" leaves an empty stem and "CON.pcf" a device name; both become "font".
    if (stem.empty() || !save_name_fault(stem + ".txt").empty())
        stem = "font";
    return stem + ".txt";
}

std::string beside(const std::string& opened, const std::string& name)
{
    const fs::path folder = fs::u8path(opened).parent_path();
    // The name must have passed save_name_fault, since joining an absolute path would discard the
    // folder.
    return folder.empty() ? name : (folder / fs::u8path(name)).u8string();
}

std::string save_path_fault(const std::string& path)
{
    std::error_code error;
    // symlink_status does not follow a link, so the link itself is seen, even one whose target is
    // missing.
    const fs::file_status status = fs::symlink_status(fs::u8path(path), error);
    if (error || status.type() == fs::file_type::not_found)
        return "";
    if (status.type() == fs::file_type::symlink)
        return "it is a link, which may lead out of the folder; name another file";
    if (status.type() != fs::file_type::regular)
        return "it is no plain file; name another";
    return "";
}

} // namespace fontpack

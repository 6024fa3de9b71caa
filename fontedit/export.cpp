#include "export.h"

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <optional>

#include "font_formats/font.h"
#include "font_formats/formats.h"

namespace fontpack {

namespace {

Exported refused(int status, const std::string& why)
{
    Exported exported;
    exported.status = status;
    exported.error = why;
    return exported;
}

// The edited file's name up to its first dot, as a download's name; "font" where that leaves
// nothing or a character that a download's name should not carry.
std::string stem_of(const std::string& edited)
{
    const std::string file = std::filesystem::u8path(edited).filename().u8string();
    std::string stem = file.substr(0, file.find('.'));
    for (unsigned char c : stem)
        if (c < 0x20 || c >= 0x7f || std::strchr("\"\\/<>:|?*;", c))
            return "font";
    return stem.empty() ? "font" : stem;
}

// A writer's bytes, kept in the export's answer.
class BytesOutput : public Output {
public:
    explicit BytesOutput(std::string& bytes) : bytes_(bytes) {}
    void write(const void* bytes, std::size_t n) override
    {
        bytes_.append(static_cast<const char*>(bytes), n);
    }

private:
    std::string& bytes_;
};

} // namespace

std::vector<std::string> export_forms()
{
    std::vector<std::string> forms;
    for (const Format& format : all_formats)
        if (format.write)
            forms.push_back(format.extension + 1);
    forms.push_back("sample");
    return forms;
}

Exported export_font(const std::vector<GlyphRecord>& records, const std::string& form,
                     const std::string* layout, const std::string* sample,
                     const std::string& charset, const std::string& edited)
{
    const bool picture = form == "sample";
    const Format* format = format_for_name(picture ? ".png" : "." + form);
    // The ending itself, in its case: "x.h" or "H" names no form, though ".h" ends them.
    if (!format || !format->write ||
        std::strcmp(format->extension + 1, picture ? "png" : form.c_str()) != 0)
        return refused(400, "no form '" + form + "' to export");
    if (layout && form != "h")
        return refused(400, "a layout is a C header's only");
    if (sample && !picture)
        return refused(400, "a text is the sample picture's only");
    if (picture && !sample)
        return refused(400, "the sample picture wants a text");

    Options options;
    if (!charset.empty() && !(options.charset = Charset::named(charset)))
        return refused(400, "unknown charset '" + charset + "'");
    if (layout) {
        if (*layout != "rows" && *layout != "pages")
            return refused(400, "a layout is rows or pages, not '" + *layout + "'");
        options.layout = *layout == "rows" ? HeaderLayout::rows : HeaderLayout::pages;
    }
    std::string why;
    if (sample) {
        const std::optional<std::u32string> text = sample_text(*sample, why);
        if (!text)
            return refused(400, why);
        options.sample = *text;
    }

    // The font that fontconv reads from font.dat holding these records, so that an export is
    // fontconv's conversion of the saved file.
    Input input{"font.dat", {}};
    input.bytes.resize(records.size() * record_size);
    if (!records.empty())
        std::memcpy(input.bytes.data(), records.data(), input.bytes.size());
    IgnoredDiagnostics ignored;
    Exported exported;
    exported.file_name = stem_of(edited) + (picture ? "-sample.png" : format->extension);
    const std::optional<Font> font = read_data(input, options, ignored, why);
    if (!font)
        return refused(422, why);
    if (picture) {
        std::u32string missing;
        const std::optional<std::vector<unsigned char>> png =
            write_sample_png(*font, options, missing, why);
        if (!png)
            return refused(422, why);
        exported.bytes.assign(png->begin(), png->end());
        return exported;
    }
    BytesOutput output(exported.bytes);
    if (!format->write(*font, exported.file_name, options, output, why))
        return refused(422, why);
    return exported;
}

} // namespace fontpack

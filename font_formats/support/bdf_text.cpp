// The few lines of a BDF file that fontconv reads beside FreeType, word by word as BDF
// writes them: FONT, before the glyphs, and each glyph's ENCODING.
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "support/bdf_text.h"

namespace fontpack {

// Matches a whole keyword at the start of a line: the byte after it must be a space, a tab, a
// carriage return or the line's end, so that "FONT" does not take a FONTBOUNDINGBOX line. The
// carriage return counts because getline leaves it on lines that end in CR LF.
static bool starts_with(const std::string& line, const char* word)
{
    const std::size_t n = std::strlen(word);
    return line.compare(0, n, word) == 0 && (line.size() == n || line[n] == ' ' ||
                                             line[n] == '\t' || line[n] == '\r');
}

// "-Misc-Fixed-Medium-R-Normal--12-110-75-75-C-80-ISO8859-1": 14 fields after the first '-'.
static void read_xlfd(const std::string& name, BdfText& text)
{
    if (name.empty() || name[0] != '-')
        return;
    // Empty fields are kept, since "--" in a name still holds a field's place and the count of 14
    // depends on it.
    std::vector<std::string> fields;
    std::size_t at = 1;
    for (;;) {
        const std::size_t dash = name.find('-', at);
        fields.push_back(name.substr(at, dash - at));
        if (dash == std::string::npos)
            break;
        at = dash + 1;
    }
    if (fields.size() < 14)
        return;
    text.registry = fields[fields.size() - 2];
    text.encoding = fields.back();
}

BdfText read_bdf_text(const std::vector<unsigned char>& bytes)
{
    BdfText text;
    static const char start[] = "STARTFONT";
    if (bytes.size() < sizeof start - 1 ||
        std::memcmp(bytes.data(), start, sizeof start - 1) != 0)
        return text;
    text.is_bdf = true;
    std::istringstream lines(std::string(bytes.begin(), bytes.end()));
    std::string line;
    bool in_glyphs = false;
    while (std::getline(lines, line)) {
        // FONT counts only before CHARS.
        if (!in_glyphs && starts_with(line, "FONT")) {
            std::istringstream words(line.substr(4));
            std::string name;
            words >> name;
            read_xlfd(name, text);
        } else if (starts_with(line, "CHARS")) {
            in_glyphs = true;
        } else if (in_glyphs && starts_with(line, "ENCODING")) {
            std::istringstream words(line.substr(8));
            long first = 0, second = -1;
            words >> first;
            // "ENCODING -1 65" gives first -1 and second 65, a glyph with an encoding; "ENCODING
            // -1" alone is unencoded. The reset matters when the second word is no number: the
            // failed read stores 0, which would pass for an encoding.
            if (first < 0 && !(words >> second))
                second = -1;
            ++text.glyphs;
            if (first < 0 && second < 0)
                ++text.unencoded;
        }
    }
    return text;
}

} // namespace fontpack

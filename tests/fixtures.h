// Small builders for the two font forms.
#ifndef FIXTURES_H
#define FIXTURES_H

#include <initializer_list>
#include <string>

// A glyph block as a writer draws it: the character, then the given pixel lines of 8 marks
// and clear lines for the rest, every line ended by CR LF.
inline std::string block(char character, std::initializer_list<const char*> rows = {})
{
    std::string text{character};
    text += "\r\n";
    int drawn = 0;
    for (const char* row : rows) {
        text += row;
        text += "\r\n";
        ++drawn;
    }
    for (; drawn < 12; ++drawn)
        text += "        \r\n";
    return text;
}

inline std::string bytes(std::initializer_list<int> values)
{
    std::string data;
    for (int value : values)
        data += static_cast<char>(value);
    return data;
}

// A record: the code, then the given rows and zero rows for the rest.
inline std::string record(int code, std::initializer_list<int> rows = {})
{
    std::string data = bytes({code}) + bytes(rows);
    data.resize(13, '\0');
    return data;
}

#endif

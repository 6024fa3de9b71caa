// Small builders for the two font forms.
#ifndef TESTS_SUPPORT_FIXTURES_H
#define TESTS_SUPPORT_FIXTURES_H

#include <cstdio>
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

// The text the given number of times over.
inline std::string repeated(const std::string& text, int times)
{
    std::string all;
    for (int i = 0; i < times; ++i)
        all += text;
    return all;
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

// A font of the given number of records whose codes run through every value, and whose rows
// run through every byte value at every row position.
inline std::string every_code_and_row(int records)
{
    std::string data;
    for (int i = 0; i < records; ++i) {
        data += static_cast<char>(i % 256);
        for (int row = 0; row < 12; ++row)
            data += static_cast<char>((i * 12 + row + i / 256) % 256);
    }
    return data;
}

// What fontpack prints for a text of whole blocks without line feeds among the marks.
inline std::string echo_of(const std::string& text)
{
    std::string echo;
    for (std::size_t at = 0; at + 123 <= text.size(); at += 123) {
        const unsigned char character = static_cast<unsigned char>(text[at]);
        char line[32];
        const int n = std::snprintf(line, sizeof line, "0x%x : %c : %d\n", character,
                                    character, character - 48);
        echo.append(line, static_cast<std::size_t>(n));
    }
    return echo;
}

#endif

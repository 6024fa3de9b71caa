// What fontpack and fontunpack make of a font, worked out in the caller's own process, bit by
// bit and without the programs' row codec, so that a test or a fuzzer can hold the checker
// and the converters to them on thousands of texts without starting a program for each. The
// end-to-end cases hold the real programs to the same results.
#ifndef TESTS_SUPPORT_IN_PROCESS_H
#define TESTS_SUPPORT_IN_PROCESS_H

#include <cstddef>
#include <string>

#include "common/glyph_format.h"

// fontpack's font.dat: a block is read while more than 4 bytes are left, by position alone,
// and the bytes past the end of the text are clear marks.
inline std::string fontpack_in_process(const unsigned char* text, std::size_t length)
{
    namespace fp = fontpack;
    auto byte_at = [&](std::size_t at) { return at < length ? text[at] : 0; };
    std::string data;
    for (std::size_t at = 0; at + fp::ignored_trailing_bytes < length; at += fp::block_size) {
        data += static_cast<char>(fp::code_from_character(byte_at(at)));
        for (int row = 0; row < fp::rows_per_glyph; ++row) {
            const std::size_t marks = at + fp::header_line_size + row * fp::pixel_line_size;
            unsigned value = 0;
            for (int mark = 0; mark < fp::marks_per_row; ++mark)
                value = value << 1 | (byte_at(marks + mark) == fp::set_mark);
            data += static_cast<char>(value);
        }
    }
    return data;
}

inline std::string fontpack_in_process(const std::string& text)
{
    return fontpack_in_process(reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

// fontunpack's font.txt: every record drawn with 'X', space and CR LF, the rows that a short
// last record lacks drawn clear.
inline std::string fontunpack_in_process(const std::string& data)
{
    namespace fp = fontpack;
    std::string text;
    for (std::size_t at = 0; at < data.size(); at += fp::record_size) {
        text += static_cast<char>(fp::character_from_code(static_cast<unsigned char>(data[at])));
        text += "\r\n";
        for (int row = 1; row <= fp::rows_per_glyph; ++row) {
            const std::size_t rows_at = at + static_cast<std::size_t>(row);
            const unsigned value =
                rows_at < data.size() ? static_cast<unsigned char>(data[rows_at]) : 0;
            for (int bit = fp::marks_per_row - 1; bit >= 0; --bit)
                text += (value >> bit & 1) ? 'X' : ' ';
            text += "\r\n";
        }
    }
    return text;
}

#endif

/*
 * Turns a PSF console font and its character table into glyph rows keyed by character byte, packs
 * such rows into font records, and has the iconv program tell what each byte of a charset means.
 * The map that glyphs_of_psf returns is the one records_of takes. The functions share no state;
 * characters_by_iconv alone starts a program, in a scratch folder of its own.
 */
#include "independent_decoders.h"

#include <cstddef>
#include <map>
#include <sstream>
#include <string>

#include "scratch.h"

std::string without_comments(const std::string& text)
{
    std::istringstream lines(text);
    std::string line, kept;
    // getline drops the line feed and each kept line gets one back, so a last line that lacked it
    // gains one.
    while (std::getline(lines, line))
        if (line.empty() || line[0] != '#')
            kept += line + "\n";
    return kept;
}

std::string records_of(const std::map<int, std::string>& glyphs)
{
    // Sorted again by code, since the subtraction wraps: character 65 gets code 17, but character
    // 32 gives -16, which becomes 240 and so comes after it.
    std::map<int, std::string> by_code;
    for (const auto& [character, rows] : glyphs)
        if (character >= 0 && character < 256)
            by_code[(character - 48) & 0xFF] = rows;
    std::string data;
    for (const auto& [code, rows] : by_code)
        data += static_cast<char>(code) + rows;
    return data;
}

std::map<int, std::string> glyphs_of_psf(const std::string& psf, const std::string& table,
                                         int rows_taken)
{
    std::size_t header, glyph_size, width;
    // A first byte of 0x36 marks PSF version 1, whose glyphs are 8 pixels wide; version 2 states
    // its sizes in the header.
    if (psf[0] == 0x36) {
        header = 4, glyph_size = static_cast<unsigned char>(psf[3]), width = 8;
    } else {
        // The low half of a little-endian 32-bit field: bytes 0x20 0x01 give 0x0120, 288. Without
        // the casts, bytes from 0x80 up could turn negative.
        auto word = [&](int at) {
            return static_cast<std::size_t>(static_cast<unsigned char>(psf[at]) |
                                            static_cast<unsigned char>(psf[at + 1]) << 8);
        };
        header = word(8), glyph_size = word(20), width = word(28);
    }
    std::map<long, long> position_of;
    std::istringstream lines(table);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        const long position = std::stol(line, nullptr, 16);
        std::istringstream characters(line.substr(line.find('\t') + 1));
        std::string character;
        // An entry with a comma is a sequence of characters, not one character, and is passed
        // over. emplace leaves an earlier position in place, so the first glyph listed for a
        // character wins.
        while (characters >> character)
            if (character.find(',') == std::string::npos)
                position_of.emplace(std::stol(character.substr(2), nullptr, 16), position);
    }
    std::map<int, std::string> glyphs;
    // Keeps the leftmost width bits of a row: width 6 gives 0x3FC, cut to 0xFC, and width 8 gives
    // 0xFF.
    const unsigned char mask = static_cast<unsigned char>(0xFF00 >> width);
    for (int character = 0; character < 256; ++character) {
        const auto found = position_of.find(character);
        if (found == position_of.end())
            continue;
        std::string rows = psf.substr(header + found->second * glyph_size,
                                      static_cast<std::size_t>(rows_taken));
        for (char& row : rows)
            row = static_cast<char>(row & mask);
        glyphs[character] = rows;
    }
    return glyphs;
}

// The Unicode character of every byte that iconv decodes in the charset: each byte is
// followed by a line feed, which every one of them keeps as U+000A, and -c drops a byte
// that has no character, leaving its line empty.
std::map<int, long> characters_by_iconv(const std::string& charset)
{
    Scratch scratch;
    std::string input;
    for (int byte = 0; byte < 256; ++byte)
        input += std::string(1, static_cast<char>(byte)) + "\n";
    scratch.write("bytes.txt", input);
    const RunResult run = run_words(scratch, {"/usr/bin/iconv", "-c", "-f", charset, "-t",
                                              "UTF-32BE"}, "bytes.txt");
    std::map<int, long> characters;
    int byte = 0;
    long pending = -1;
    for (std::size_t at = 0; at + 4 <= run.out.size() && byte < 256; at += 4) {
        const long c = static_cast<unsigned char>(run.out[at]) << 24 |
                       static_cast<unsigned char>(run.out[at + 1]) << 16 |
                       static_cast<unsigned char>(run.out[at + 2]) << 8 |
                       static_cast<unsigned char>(run.out[at + 3]);
        // A line feed ends the current byte's line, except the first one on the line of byte 0x0A,
        // which is that byte's own character: it becomes pending, and the next line feed stores
        // it.
        if (c == 0x0A && !(byte == 0x0A && pending < 0)) {
            if (pending >= 0)
                characters[byte] = pending;
            pending = -1;
            ++byte;
        } else {
            pending = c;
        }
    }
    return characters;
}

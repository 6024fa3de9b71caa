// The one-byte charsets: each decoded byte by byte, once, by the system's converter. A byte
// the converter refuses, or turns into more than one character, is left without one. Both
// builds give every byte the same character: Windows fills the gaps of its code pages with
// private-use characters and, in the code pages that are no ISO 8859, with the C1 control
// of the byte's own value, which iconv gives neither; and where the two converters' tables
// differ in a defined byte, settled_bytes gives iconv's answer to both.
#include "charset.h"

#include "common/ignoring_case.h"

#include <cstdio>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <iconv.h>
#endif

namespace fontpack {

namespace {

struct Candidate {
    const char* name;        // --charset's, which is also iconv's
    unsigned code_page;      // Windows'
    const char* x_registry;  // CHARSET_REGISTRY-CHARSET_ENCODING, or "" for none
};

// ISO 8859-12 was never published. The X registry names are those the X server's encoding
// files use.
const Candidate candidate_charsets[] = {
    {"iso-8859-1", 28591, "ISO8859-1"},   {"iso-8859-2", 28592, "ISO8859-2"},
    {"iso-8859-3", 28593, "ISO8859-3"},   {"iso-8859-4", 28594, "ISO8859-4"},
    {"iso-8859-5", 28595, "ISO8859-5"},   {"iso-8859-6", 28596, "ISO8859-6"},
    {"iso-8859-7", 28597, "ISO8859-7"},   {"iso-8859-8", 28598, "ISO8859-8"},
    {"iso-8859-9", 28599, "ISO8859-9"},   {"iso-8859-10", 28600, "ISO8859-10"},
    {"iso-8859-11", 28601, "ISO8859-11"}, {"iso-8859-13", 28603, "ISO8859-13"},
    {"iso-8859-14", 28604, "ISO8859-14"}, {"iso-8859-15", 28605, "ISO8859-15"},
    {"iso-8859-16", 28606, "ISO8859-16"}, {"koi8-r", 20866, "KOI8-R"},
    {"koi8-u", 21866, "KOI8-U"},          {"cp437", 437, "IBM-CP437"},
    {"cp737", 737, ""},                   {"cp775", 775, ""},
    {"cp850", 850, "IBM-CP850"},          {"cp852", 852, "IBM-CP852"},
    {"cp855", 855, ""},                   {"cp857", 857, ""},
    {"cp860", 860, ""},                   {"cp861", 861, ""},
    {"cp862", 862, ""},                   {"cp863", 863, ""},
    {"cp865", 865, ""},                   {"cp866", 866, "IBM-CP866"},
    {"cp869", 869, ""},                   {"cp874", 874, ""},
    {"cp1250", 1250, "MICROSOFT-CP1250"}, {"cp1251", 1251, "MICROSOFT-CP1251"},
    {"cp1252", 1252, "MICROSOFT-CP1252"}, {"cp1253", 1253, "MICROSOFT-CP1253"},
    {"cp1254", 1254, "MICROSOFT-CP1254"}, {"cp1255", 1255, "MICROSOFT-CP1255"},
    {"cp1256", 1256, "MICROSOFT-CP1256"}, {"cp1257", 1257, "MICROSOFT-CP1257"},
    {"cp1258", 1258, "MICROSOFT-CP1258"},
};

using Table = std::array<char32_t, 256>;

struct SettledByte {
    const char* charset;
    unsigned char byte;
    char32_t unicode; // Charset::no_character for none
};

// The bytes whose character the code-page tables of Windows (as wine has them) and glibc's
// iconv tell otherwise, with iconv's, which the charset round trips hold the Linux build to.
const SettledByte settled_bytes[] = {
    {"iso-8859-7", 0xA1, 0x2018}, {"iso-8859-7", 0xA2, 0x2019}, {"iso-8859-7", 0xA4, 0x20AC},
    {"iso-8859-7", 0xA5, 0x20AF}, {"iso-8859-7", 0xAA, 0x037A}, {"iso-8859-8", 0xAF, 0x00AF},
    {"iso-8859-8", 0xFD, 0x200E}, {"iso-8859-8", 0xFE, 0x200F}, {"koi8-u", 0xAE, 0x255D},
    {"koi8-u", 0xBE, 0x256C},     {"cp1255", 0xCA, Charset::no_character},
};

void settle(const Candidate& candidate, Table& table)
{
    for (const SettledByte& settled : settled_bytes)
        if (std::string(settled.charset) == candidate.name)
            table[settled.byte] = settled.unicode;
}

#ifdef _WIN32

bool defines_c1_controls(const Candidate& candidate)
{
    return std::string(candidate.name).compare(0, 9, "iso-8859-") == 0;
}

bool decode_bytes(const Candidate& candidate, Table& table)
{
    if (!IsValidCodePage(candidate.code_page))
        return false;
    for (int byte = 0; byte < 256; ++byte) {
        const char in = static_cast<char>(byte);
        wchar_t out[2];
        const int n = MultiByteToWideChar(candidate.code_page, MB_ERR_INVALID_CHARS, &in, 1,
                                          out, 2);
        const bool private_use = n == 1 && out[0] >= 0xE000 && out[0] <= 0xF8FF;
        const bool gap_control = n == 1 && out[0] >= 0x80 && out[0] <= 0x9F &&
                                 !defines_c1_controls(candidate);
        table[byte] = n == 1 && !private_use && !gap_control &&
                              (out[0] < 0xD800 || out[0] > 0xDFFF)
                          ? static_cast<char32_t>(out[0])
                          : Charset::no_character;
    }
    // A code page that the system names but has no table for decodes nothing.
    return table['A'] == U'A';
}

#else

bool decode_bytes(const Candidate& candidate, Table& table)
{
    const iconv_t converter = iconv_open("UTF-32BE", candidate.name);
    if (converter == reinterpret_cast<iconv_t>(-1))
        return false;
    for (int byte = 0; byte < 256; ++byte) {
        char in = static_cast<char>(byte);
        unsigned char out[8];
        char* in_at = &in;
        char* out_at = reinterpret_cast<char*>(out);
        std::size_t in_left = 1, out_left = sizeof out;
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
        // The second call lets out what a converter that composes characters holds back.
        const bool decoded =
            iconv(converter, &in_at, &in_left, &out_at, &out_left) != static_cast<std::size_t>(-1) &&
            iconv(converter, nullptr, nullptr, &out_at, &out_left) != static_cast<std::size_t>(-1) &&
            in_left == 0 && sizeof out - out_left == 4;
        table[byte] = decoded ? static_cast<char32_t>(out[0]) << 24 | out[1] << 16 |
                                    out[2] << 8 | out[3]
                              : Charset::no_character;
    }
    iconv_close(converter);
    return true;
}

#endif

} // namespace

Charset::Charset() : name_("iso-8859-1"), x_registry_("ISO8859-1")
{
    for (int byte = 0; byte < 256; ++byte)
        unicode_[byte] = static_cast<char32_t>(byte);
}

std::optional<Charset> Charset::named(const std::string& name)
{
    for (const Candidate& candidate : candidate_charsets) {
        if (!equal_ignoring_case(name, candidate.name))
            continue;
        Charset charset;
        if (!decode_bytes(candidate, charset.unicode_))
            return std::nullopt;
        settle(candidate, charset.unicode_);
        charset.name_ = candidate.name;
        charset.x_registry_ = candidate.x_registry;
        return charset;
    }
    return std::nullopt;
}

std::optional<Charset> Charset::of_x_registry(const std::string& registry,
                                              const std::string& encoding)
{
    const std::string full = registry + "-" + encoding;
    for (const Candidate& candidate : candidate_charsets)
        if (*candidate.x_registry && equal_ignoring_case(full, candidate.x_registry))
            return named(candidate.name);
    return std::nullopt;
}

std::vector<std::string> Charset::names()
{
    std::vector<std::string> names;
    Table table;
    for (const Candidate& candidate : candidate_charsets)
        if (decode_bytes(candidate, table))
            names.push_back(candidate.name);
    return names;
}

int Charset::byte_of(char32_t c) const
{
    if (c == no_character)
        return -1;
    for (int byte = 0; byte < 256; ++byte)
        if (unicode_[byte] == c)
            return byte;
    return -1;
}

std::string Charset::describe(unsigned char byte) const
{
    char text[64];
    const char32_t c = unicode_[byte];
    if (c == no_character)
        std::snprintf(text, sizeof text, "byte 0x%02X (no character in %s)", byte,
                      name_.c_str());
    else if (byte > 0x20 && byte < 0x7F && c == byte)
        std::snprintf(text, sizeof text, "'%c' (U+%04lX)", byte, static_cast<unsigned long>(c));
    else
        std::snprintf(text, sizeof text, "byte 0x%02X (U+%04lX)", byte,
                      static_cast<unsigned long>(c));
    return text;
}

} // namespace fontpack

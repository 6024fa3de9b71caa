// What a character's byte value means: a one-byte charset, its table from byte to Unicode
// made once by the system's converter (iconv on POSIX systems, the code-page API on Windows),
// the same in both: the few bytes whose character the two converters tell otherwise are
// settled in charset.cpp. The charsets are those of candidate_charsets in charset.cpp that
// the system knows; --charset=list names them.
#ifndef FONT_FORMATS_SUPPORT_CHARSET_H
#define FONT_FORMATS_SUPPORT_CHARSET_H

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace fontpack {

class Charset {
public:
    // Where a charset leaves a byte undefined (ISO 8859-3's 0xA5, code page 1253's 0xAA).
    static constexpr char32_t no_character = 0xFFFFFFFF;

    // ISO 8859-1, the default: byte b is U+00bb.
    Charset();

    // The charset of a --charset name ("koi8-r", "CP1250", any case); nothing for a name
    // this system's converter does not know.
    static std::optional<Charset> named(const std::string& name);

    // The charset an X font's CHARSET_REGISTRY and CHARSET_ENCODING name ("KOI8", "R";
    // "ISO8859", "2"; "microsoft", "cp1251"); nothing for an unknown or many-byte one.
    static std::optional<Charset> of_x_registry(const std::string& registry,
                                                const std::string& encoding);

    // Every name that named() takes on this system, in the order --charset=list gives them.
    static std::vector<std::string> names();

    const std::string& name() const { return name_; }

    // The X registry and encoding that name the charset ("ISO8859-2"), or "" where it has none.
    const std::string& x_registry() const { return x_registry_; }

    char32_t unicode_of(unsigned char byte) const { return unicode_[byte]; }

    // The byte whose character is c, or -1 when the charset has none.
    int byte_of(char32_t c) const;

    // "'A' (U+0041)", "byte 0x9B (U+00A2)" or "byte 0xA5 (no character in iso-8859-3)": a
    // character in a message.
    std::string describe(unsigned char byte) const;

    bool operator==(const Charset& other) const { return name_ == other.name_; }
    bool operator!=(const Charset& other) const { return !(*this == other); }

private:
    std::string name_;
    std::string x_registry_;
    std::array<char32_t, 256> unicode_;
};

} // namespace fontpack

#endif

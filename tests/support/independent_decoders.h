// What the format suites hold fontconv to, worked out without fontconv: the records of the
// glyphs that a decoder found, a console font decoded with psfxtable's table, psfxtable's
// listings without their comments, and the character that iconv gives each byte of a
// one-byte charset.
#ifndef TESTS_SUPPORT_INDEPENDENT_DECODERS_H
#define TESTS_SUPPORT_INDEPENDENT_DECODERS_H

#include <map>
#include <string>

// A listing without its comment lines.
std::string without_comments(const std::string& text);

// The records of data, the glyphs an independent decoder found, in code order: character
// byte -> its 12 rows.
std::string records_of(const std::map<int, std::string>& glyphs);

// A console font decoded here: the glyphs from the PSF header's sizes, their characters
// from psfxtable's listing ("0x041<TAB>U+0041 U+0391"), the first glyph that names a
// character on its own.
std::map<int, std::string> glyphs_of_psf(const std::string& psf, const std::string& table,
                                         int rows_taken = 12);

// The one-byte charsets that the suites take fonts through, each one that iconv converts.
inline const char* const one_byte_charsets[] = {
    "iso-8859-1", "iso-8859-2", "iso-8859-3",  "iso-8859-4",  "iso-8859-5",  "iso-8859-6",
    "iso-8859-7", "iso-8859-8", "iso-8859-9",  "iso-8859-10", "iso-8859-11", "iso-8859-13",
    "iso-8859-14", "iso-8859-15", "iso-8859-16", "koi8-r", "koi8-u", "cp437", "cp850",
    "cp852", "cp866", "cp1250", "cp1251", "cp1252", "cp1253", "cp1254", "cp1255", "cp1256",
    "cp1257", "cp1258"};

// The Unicode character of every byte that iconv decodes in the charset; a byte that has no
// character there is left out.
std::map<int, long> characters_by_iconv(const std::string& charset);

#endif

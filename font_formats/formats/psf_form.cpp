// PSF, the Linux console's font format, in both versions. The reader is strict: a header
// whose sizes do not match the file and a Unicode table that is cut short or not valid are
// refused with what is wrong. A glyph narrower than 8 pixels keeps its pixels at the left,
// as the console draws it; one shorter than 12 rows is centred, the odd spare row at the
// bottom; a larger one needs --fit, --clip or --skip (cell_window.h). Without a Unicode
// table, or with one that maps nothing, position b holds the character of byte b; with one,
// the glyph for a character is the first whose entry lists it alone (not within a sequence).
//
// The writer makes PSF2: 8 x 12, 256 positions, position b holding the glyph of the
// character of byte b (code b - 48) or nothing, and a Unicode table that gives each filled
// position its character in the font's charset.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "font_formats/support/cell_window.h"
#include "font_formats/support/charset.h"
#include "font_formats/font.h"
#include "font_formats/support/refusal.h"
#include "font_formats/formats.h"
#include "font_formats/support/gzip.h"
#include "font_formats/support/unique_codes.h"

namespace fontpack {

constexpr unsigned psf1_mode_512 = 0x01;
constexpr unsigned psf1_mode_table = 0x02 | 0x04;
constexpr std::uint32_t psf2_has_table = 0x01;
constexpr std::size_t psf2_header_size = 32;

static std::uint32_t little_endian_32(const unsigned char* p)
{
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

static void put_32(std::vector<unsigned char>& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<unsigned char>(value >> shift));
}

[[noreturn]] static void table_error(std::size_t glyph, const char* what)
{
    refuse("its Unicode table " + std::string(what) + " (in the entry of glyph " +
           std::to_string(glyph) + ")");
}

// One UTF-8 character at bytes[at], advancing at; -1 when it is not valid UTF-8 (a
// surrogate, an overlong form, past U+10FFFF, cut short).
static long decode_utf8(const std::vector<unsigned char>& bytes, std::size_t& at)
{
    const unsigned char lead = bytes[at++];
    if (lead < 0x80)
        return lead;
    int more;
    long c;
    long least;
    if (lead >= 0xC2 && lead <= 0xDF) {
        more = 1, c = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        more = 2, c = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        more = 3, c = lead & 0x07, least = 0x10000;
    } else {
        return -1;
    }
    for (; more > 0; --more) {
        if (at == bytes.size() || (bytes[at] & 0xC0) != 0x80)
            return -1;
        c = c << 6 | (bytes[at++] & 0x3F);
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return -1;
    return c;
}

// The first glyph that each character names on its own.
static std::map<char32_t, std::size_t> read_table(const std::vector<unsigned char>& bytes,
                                                  std::size_t at, std::size_t glyphs,
                                                  bool version_1)
{
    std::map<char32_t, std::size_t> glyph_of;
    for (std::size_t glyph = 0; glyph < glyphs; ++glyph) {
        bool in_sequence = false;
        for (;;) {
            long c;
            if (version_1) {
                if (bytes.size() - at < 2)
                    table_error(glyph, "is cut short");
                c = bytes[at] | bytes[at + 1] << 8;
                at += 2;
                if (c == 0xFFFF)
                    break;
                if (c == 0xFFFE) {
                    in_sequence = true;
                    continue;
                }
                if (c >= 0xD800 && c <= 0xDFFF)
                    table_error(glyph, "holds half of a UTF-16 surrogate pair");
            } else {
                if (at == bytes.size())
                    table_error(glyph, "is cut short");
                if (bytes[at] == 0xFF) {
                    ++at;
                    break;
                }
                if (bytes[at] == 0xFE) {
                    ++at;
                    in_sequence = true;
                    continue;
                }
                c = decode_utf8(bytes, at);
                if (c < 0)
                    table_error(glyph, "holds bytes that are not UTF-8");
            }
            if (!in_sequence)
                glyph_of.emplace(static_cast<char32_t>(c), glyph);
        }
    }
    if (at != bytes.size())
        refuse("it has " + std::to_string(bytes.size() - at) +
               " bytes after the Unicode table");
    return glyph_of;
}

namespace {

struct PsfHeader {
    bool version_1;
    std::size_t header_size, glyphs, glyph_size, height, width;
    bool has_table;
};

} // namespace

static PsfHeader read_psf1_header(const std::vector<unsigned char>& bytes)
{
    if (bytes.size() < 4)
        refuse("its PSF1 header is cut short");
    PsfHeader header{};
    header.version_1 = true;
    header.header_size = 4;
    header.glyphs = bytes[2] & psf1_mode_512 ? 512 : 256;
    header.has_table = (bytes[2] & psf1_mode_table) != 0;
    header.glyph_size = header.height = bytes[3];
    header.width = 8;
    return header;
}

static PsfHeader read_psf2_header(const std::vector<unsigned char>& bytes)
{
    if (bytes.size() < psf2_header_size)
        refuse("its PSF2 header is cut short");
    const std::uint32_t version = little_endian_32(&bytes[4]);
    if (version != 0)
        refuse("it is PSF2 version " + std::to_string(version) +
               "; only version 0 exists");
    PsfHeader header{};
    header.header_size = little_endian_32(&bytes[8]);
    header.has_table = (little_endian_32(&bytes[12]) & psf2_has_table) != 0;
    header.glyphs = little_endian_32(&bytes[16]);
    header.glyph_size = little_endian_32(&bytes[20]);
    header.height = little_endian_32(&bytes[24]);
    header.width = little_endian_32(&bytes[28]);
    if (header.header_size < psf2_header_size || header.header_size > bytes.size())
        refuse("its header claims to be " + std::to_string(header.header_size) +
               " bytes long, in a file of " + std::to_string(bytes.size()));
    return header;
}

static PsfHeader read_header(const std::vector<unsigned char>& bytes)
{
    if (has_signature(bytes.data(), bytes.size(), psf1_signature))
        return read_psf1_header(bytes);
    if (has_signature(bytes.data(), bytes.size(), psf2_signature))
        return read_psf2_header(bytes);
    refuse("it is not a PSF font (it starts with neither PSF1's nor PSF2's "
           "magic number)");
}

// That the glyphs are of a size fontconv can draw and that the file holds what the header
// promises.
static void check_header(const PsfHeader& header, std::size_t file_size)
{
    const std::size_t width = header.width, height = header.height;
    if (width == 0 || height == 0 || width > largest_drawn_width ||
        height > largest_drawn_height)
        refuse("its glyphs are " + std::to_string(width) + " x " +
               std::to_string(height) + " pixels; fontconv takes glyphs from 1 x 1 to " +
               std::to_string(largest_drawn_width) + " x " +
               std::to_string(largest_drawn_height));
    const std::size_t size = height * ((width + 7) / 8);
    if (header.glyph_size != size)
        refuse("its header gives " + std::to_string(header.glyph_size) +
               " bytes a glyph, where " + std::to_string(width) + " x " +
               std::to_string(height) + " pixels take " + std::to_string(size));
    if (header.glyphs == 0)
        refuse("its header says it has no glyphs");
    const std::size_t room = file_size - header.header_size;
    if (header.glyphs > room / header.glyph_size)
        refuse("its header promises " + std::to_string(header.glyphs) +
               " glyphs of " + std::to_string(header.glyph_size) + " bytes, but only " +
               std::to_string(room) + " bytes follow it");
    const std::size_t table_at = header.header_size + header.glyphs * header.glyph_size;
    if (!header.has_table && table_at != file_size)
        refuse("it has " + std::to_string(file_size - table_at) +
               " bytes after its last glyph, and its header announces no "
               "Unicode table");
}

static Font psf_font(const Input& input, const Options& options, Diagnostics& diagnostics)
{
    std::vector<unsigned char> storage;
    const std::vector<unsigned char>& bytes = unpacked(input.bytes, largest_psf, storage);
    const PsfHeader header = read_header(bytes);
    check_header(header, bytes.size());
    std::map<char32_t, std::size_t> glyph_of;
    if (header.has_table)
        glyph_of = read_table(bytes, header.header_size + header.glyphs * header.glyph_size,
                              header.glyphs, header.version_1);
    // A table that maps no character at all says nothing: the glyphs stand by position, as
    // without one.
    const bool by_table = !glyph_of.empty();

    Font font;
    font.charset = options.charset.value_or(Charset());
    const Charset& charset = font.charset;
    DrawnFont drawn;
    drawn.width = static_cast<int>(header.width);
    drawn.height = static_cast<int>(header.height);
    // A short font's spare rows split evenly, the odd one at the bottom; a tall one's window
    // in the middle, the odd row dropped at the bottom.
    drawn.usual_top = -std::max(rows_per_glyph - drawn.height, 0) / 2;
    drawn.preferred_top = (drawn.height - rows_per_glyph) / 2;
    if (drawn.width > marks_per_row || drawn.height > rows_per_glyph)
        drawn.oversize = oversize_text("its glyphs are", drawn.width, drawn.height);
    const std::size_t row_size = (header.width + 7) / 8;
    for (int code = 0; code < 256; ++code) {
        const unsigned char byte = character_from_code(code);
        std::size_t glyph = byte;
        if (by_table) {
            const auto found = glyph_of.find(charset.unicode_of(byte));
            if (found == glyph_of.end())
                continue;
            glyph = found->second;
        } else if (glyph >= header.glyphs) {
            continue;
        }
        DrawnGlyph out{static_cast<std::uint8_t>(code), {}};
        const unsigned char* rows = &bytes[header.header_size + glyph * header.glyph_size];
        for (int row = 0; row < drawn.height; ++row)
            for (int column = 0; column < drawn.width; ++column)
                if (rows[row * row_size + column / 8] >> (7 - column % 8) & 1)
                    out.pixels.push_back({row, column});
        drawn.glyphs.push_back(out);
    }
    if (drawn.glyphs.empty())
        refuse("its Unicode table gives none of its glyphs a character of " +
               charset.name() + ", the charset its codes are read in: try another "
               "--charset (fontconv --charset=list names them)");
    PlacedFont placed = place_in_cell(drawn, options.fitting, charset);
    for (const std::string& note : placed.notes)
        diagnostics.note(note);
    font.glyphs = std::move(placed.glyphs);
    return font;
}

static void put_utf8(std::vector<unsigned char>& out, char32_t c)
{
    if (c < 0x80) {
        out.push_back(static_cast<unsigned char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<unsigned char>(0xC0 | c >> 6));
        out.push_back(static_cast<unsigned char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<unsigned char>(0xE0 | c >> 12));
        out.push_back(static_cast<unsigned char>(0x80 | (c >> 6 & 0x3F)));
        out.push_back(static_cast<unsigned char>(0x80 | (c & 0x3F)));
    }
}

std::optional<Font> read_psf(const Input& input, const Options& options,
                             Diagnostics& diagnostics, std::string& why)
{
    return unless_refused(why, [&] { return psf_font(input, options, diagnostics); });
}

static std::vector<unsigned char> psf_bytes(const Font& font)
{
    const CodeIndex by_code = one_glyph_a_code(font, "PSF");
    CodeIndex at_position;
    for (int byte = 0; byte < 256; ++byte)
        at_position[byte] = by_code[code_from_character(byte)];

    std::vector<unsigned char> out(psf2_signature.bytes,
                                   psf2_signature.bytes + psf2_signature.size);
    put_32(out, 0);
    put_32(out, psf2_header_size);
    put_32(out, psf2_has_table);
    put_32(out, 256);
    put_32(out, rows_per_glyph);
    put_32(out, rows_per_glyph);
    put_32(out, marks_per_row);
    for (const Glyph* glyph : at_position) {
        if (glyph)
            out.insert(out.end(), std::begin(glyph->rows), std::end(glyph->rows));
        else
            out.insert(out.end(), rows_per_glyph, 0);
    }
    const Charset& charset = font.charset;
    for (int byte = 0; byte < 256; ++byte) {
        const char32_t c = charset.unicode_of(static_cast<unsigned char>(byte));
        if (at_position[byte] && c == Charset::no_character)
            refuse("the glyph for " + charset.describe(static_cast<unsigned char>(byte)) +
                   " has no place: PSF's Unicode table names a glyph by its "
                   "character; give a --charset in which its byte has one");
        if (at_position[byte])
            put_utf8(out, c);
        out.push_back(0xFF);
    }
    return out;
}

std::optional<std::vector<unsigned char>> write_psf(const Font& font, const std::string&,
                                                    const Options&, std::string& why)
{
    return unless_refused(why, [&] { return psf_bytes(font); });
}

std::optional<std::vector<unsigned char>> write_psf_gz(const Font& font, const std::string&,
                                                       const Options&, std::string& why)
{
    return unless_refused(why, [&] { return gzip(psf_bytes(font)); });
}

} // namespace fontpack

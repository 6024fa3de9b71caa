// The bitmap fonts that FreeType reads: BDF, PCF (gzipped or not), Windows .fnt and .fon,
// and the bitmap strikes of TrueType and OpenType files. Of all the strikes of all the
// faces in the file, the largest whose cell fits 8 x 12 is taken, or the smallest where none
// fits; each glyph is drawn as the font draws it, its baseline under the font's ascent,
// shifted by the glyph's own offsets, and then cut to 8 x 12 (cell_window.h). A font of
// outlines only is taken where they are drawn on a pixel grid (outline_font.h), or at
// --size; nothing is guessed by rasterising.
//
// Code c is the glyph of the character of byte c + 48, that byte read in --charset and
// looked up through the font's Unicode or Latin-1 character map. A Windows raster font, and
// an X font registered in a one-byte charset (KOI8-R, ISO8859-2), maps bytes of its own
// charset, which is also the one its codes are read in when --charset is not given.
// Characters the font lacks are left out; the glyphs come in code order. A BDF font without
// CHARSET_REGISTRY and CHARSET_ENCODING is taken in the registry of its XLFD FONT name, and
// its glyphs of ENCODING -1 with no second encoding, which nothing places, are counted.
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BDF_H
#include FT_WINFONTS_H
#include FT_FONT_FORMATS_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H

#include "font_formats/support/cell_window.h"
#include "font_formats/support/charset.h"
#include "font_formats/font.h"
#include "font_formats/support/refusal.h"
#include "font_formats/formats.h"
#include "common/ignoring_case.h"
#include "font_formats/support/bdf_text.h"
#include "font_formats/support/freetype_error.h"
#include "font_formats/support/gzip.h"
#include "font_formats/support/outline_font.h"

namespace fontpack {

namespace {

struct LibraryCloser {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceCloser {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using Library = std::unique_ptr<FT_LibraryRec_, LibraryCloser>;
using Face = std::unique_ptr<FT_FaceRec_, FaceCloser>;

struct Strike {
    int index;
    int width;
    int height;
};

// How a character becomes the font's character code.
enum class Lookup { unicode, latin_1, byte };

} // namespace

static Face open_face(FT_Library library, const std::vector<unsigned char>& bytes, long index)
{
    FT_Face face = nullptr;
    const FT_Error error = FT_New_Memory_Face(library, bytes.data(),
                                              static_cast<FT_Long>(bytes.size()), index, &face);
    if (error)
        refuse("FreeType reads no font in it: " + freetype_error_text(error));
    return Face(face);
}

static std::string sizes_text(const std::vector<Strike>& strikes)
{
    std::string text;
    for (const Strike& strike : strikes)
        text += (text.empty() ? "" : ", ") + std::to_string(strike.width) + " x " +
                std::to_string(strike.height);
    return text;
}

struct Choice {
    Face face;
    Strike strike;  // index -1: none, the face's outlines instead
    // Why the strike's cell cannot be taken as it is, as place_in_cell wants it; empty when
    // it fits 8 x 12.
    std::string oversize;
};

static bool fits(const Strike& strike)
{
    return strike.width <= marks_per_row && strike.height <= rows_per_glyph;
}

// Whether strike a is the better choice: one that fits before one that does not, then the
// largest that fits, or the smallest that does not.
static bool better(const Strike& a, const Strike& b)
{
    if (fits(a) != fits(b))
        return fits(a);
    if (a.height != b.height)
        return fits(a) ? a.height > b.height : a.height < b.height;
    return fits(a) ? a.width > b.width : a.width < b.width;
}

// The strike of any face that is best to take, with its face.
static Choice choose_strike(FT_Library library, const std::vector<unsigned char>& bytes)
{
    std::vector<Strike> strikes;
    Choice choice;
    long faces = 1;
    for (long index = 0; index < faces; ++index) {
        Face face = open_face(library, bytes, index);
        faces = face->num_faces;
        // FreeType counts a Windows font's external leading, the gap it asks for between
        // lines, into the height; the cell is its pixel height.
        FT_WinFNT_HeaderRec windows;
        const bool is_windows = FT_Get_WinFNT_Header(face.get(), &windows) == 0;
        bool chosen_here = false;
        for (int i = 0; i < face->num_fixed_sizes; ++i) {
            const Strike strike{i, face->available_sizes[i].width,
                                is_windows ? windows.pixel_height
                                           : face->available_sizes[i].height};
            if (strikes.empty() || better(strike, choice.strike)) {
                choice.strike = strike;
                chosen_here = true;
            }
            strikes.push_back(strike);
        }
        if (chosen_here)
            choice.face = std::move(face);
    }
    if (strikes.empty()) {
        // Outlines only: the first face's, drawn on their pixel grid.
        choice.face = open_face(library, bytes, 0);
        choice.strike.index = -1;
        if (!FT_IS_SCALABLE(choice.face.get()))
            refuse("it has neither a bitmap strike nor outlines");
        return choice;
    }
    const Strike& strike = choice.strike;
    if (!fits(strike))
        choice.oversize =
            strikes.size() == 1
                ? oversize_text("its cell is", strike.width, strike.height)
                : "none of its strikes fits 8 x 12 pixels (it has " + sizes_text(strikes) +
                      "); for the " + std::to_string(strike.width) + " x " +
                      std::to_string(strike.height) + " one, ";
    return choice;
}

// The --charset name of a Windows raster font's character set; OEM is taken as the PC's.
static const char* windows_charset_name(unsigned id)
{
    static const struct {
        unsigned id;
        const char* name;
    } charsets[] = {
        {FT_WinFNT_ID_CP1252, "cp1252"}, {FT_WinFNT_ID_OEM, "cp437"},
        {FT_WinFNT_ID_CP1250, "cp1250"}, {FT_WinFNT_ID_CP1251, "cp1251"},
        {FT_WinFNT_ID_CP1253, "cp1253"}, {FT_WinFNT_ID_CP1254, "cp1254"},
        {FT_WinFNT_ID_CP1255, "cp1255"}, {FT_WinFNT_ID_CP1256, "cp1256"},
        {FT_WinFNT_ID_CP1257, "cp1257"}, {FT_WinFNT_ID_CP1258, "cp1258"},
        {FT_WinFNT_ID_CP874, "cp874"},
    };
    for (const auto& charset : charsets)
        if (charset.id == id)
            return charset.name;
    return nullptr;
}

// The registries whose codes are Unicode's below 256: Unicode itself, Latin-1 and ASCII.
static bool is_unicode_registry(const std::string& registry, const std::string& encoding)
{
    return (equal_ignoring_case(registry, "ISO10646") && encoding == "1") ||
           (equal_ignoring_case(registry, "ISO8859") && encoding == "1") ||
           (equal_ignoring_case(registry, "ISO646.1991") && equal_ignoring_case(encoding, "IRV"));
}

// The one-byte charset of an X registry; `source` says where the registry was found.
static Charset x_charset(const std::string& registry, const std::string& encoding,
                         const char* source)
{
    if (const std::optional<Charset> charset = Charset::of_x_registry(registry, encoding))
        return *charset;
    refuse("its characters are in " + registry + "-" + encoding + source +
           ", no one-byte charset that fontconv knows (fontconv --charset=list "
           "names them)");
}

// How the font's character map names a glyph; for a map by byte, the charset of the bytes,
// which is also the font's own charset.
static Lookup choose_lookup(FT_Face face, const BdfText& bdf, std::optional<Charset>& own)
{
    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) == 0)
        return Lookup::unicode;
    if (FT_Select_Charmap(face, FT_ENCODING_ADOBE_LATIN_1) == 0)
        return Lookup::latin_1;
    FT_WinFNT_HeaderRec header;
    const char* registry = nullptr;
    const char* encoding = nullptr;
    if (FT_Get_WinFNT_Header(face, &header) == 0 && face->num_charmaps > 0) {
        const char* name = windows_charset_name(header.charset);
        if (!name || !(own = Charset::named(name)))
            refuse("its characters are in Windows character set " +
                   std::to_string(header.charset) +
                   (name ? std::string(" (") + name + "), which this system cannot "
                           "convert"
                         : ", no one-byte charset that fontconv knows"));
    } else if (FT_Get_BDF_Charset_ID(face, &encoding, &registry) == 0 && registry && encoding) {
        own = x_charset(registry, encoding, "");
    } else if (!bdf.registry.empty() && face->num_charmaps > 0) {
        // Without the CHARSET_ properties FreeType maps the codes as they are, in no named
        // charset; the XLFD name may still say which they are in.
        if (is_unicode_registry(bdf.registry, bdf.encoding)) {
            FT_Set_Charmap(face, face->charmaps[0]);
            return Lookup::unicode;
        }
        own = x_charset(bdf.registry, bdf.encoding, " (by its FONT name)");
    } else {
        refuse("it has neither a Unicode nor a Latin-1 character map" +
               std::string(bdf.is_bdf ? ", and its FONT name names no registry: give "
                                        "it CHARSET_REGISTRY and CHARSET_ENCODING "
                                        "properties"
                                      : ""));
    }
    if (face->num_charmaps == 0 || FT_Set_Charmap(face, face->charmaps[0]) != 0)
        refuse("it has no character map");
    return Lookup::byte;
}

static bool pixel_set(const FT_Bitmap& bitmap, unsigned row, unsigned column)
{
    const int pitch = bitmap.pitch;
    const unsigned char* line =
        bitmap.buffer + (pitch >= 0 ? static_cast<long>(row) * pitch
                                    : static_cast<long>(bitmap.rows - 1 - row) * -pitch);
    if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
        return (line[column / 8] >> (7 - column % 8) & 1) != 0;
    return line[column] >= 128;
}

// The character code under which the font holds c, byte's character; -1 when it cannot.
static long char_code_of(Lookup lookup, const std::optional<Charset>& own, char32_t c)
{
    if (c == Charset::no_character || (lookup == Lookup::latin_1 && c > 0xFF))
        return -1;
    if (lookup == Lookup::byte)
        return own->byte_of(c);
    return static_cast<long>(c);
}

// The strike's own bitmap of the glyph, loaded into the face's slot; false when it has none
// there (an outline only, or no pixels of a kind that can be read).
static bool load_bitmap(FT_Face face, FT_UInt index)
{
    if (FT_Load_Glyph(face, index, FT_LOAD_SBITS_ONLY | FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) !=
        0)
        return false;
    const FT_GlyphSlot slot = face->glyph;
    return slot->format == FT_GLYPH_FORMAT_BITMAP &&
           (slot->bitmap.pixel_mode == FT_PIXEL_MODE_MONO ||
            slot->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY);
}

// The loaded bitmap where the font draws it: its top `ascent` rows above the baseline,
// shifted by the glyph's own offsets.
static DrawnGlyph drawn_glyph(const FT_GlyphSlot slot, long ascent, int code,
                              const Charset& charset)
{
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.width > static_cast<unsigned>(largest_drawn_width) ||
        bitmap.rows > static_cast<unsigned>(largest_drawn_height))
        refuse("the glyph for " + charset.describe(character_from_code(code)) +
               " is " + std::to_string(bitmap.width) + " x " +
               std::to_string(bitmap.rows) + " pixels; fontconv takes glyphs up to " +
               std::to_string(largest_drawn_width) + " x " +
               std::to_string(largest_drawn_height));
    const int top = static_cast<int>(ascent - slot->bitmap_top);
    const int left = slot->bitmap_left;
    DrawnGlyph glyph{static_cast<std::uint8_t>(code), {}};
    // A glyph of no width has rows but no buffer.
    for (unsigned row = 0; bitmap.buffer && row < bitmap.rows; ++row)
        for (unsigned column = 0; column < bitmap.width; ++column)
            if (pixel_set(bitmap, row, column))
                glyph.pixels.push_back(
                    {top + static_cast<int>(row), left + static_cast<int>(column)});
    return glyph;
}

// Glyphs of ENCODING -1, which FreeType reads but leaves out of every character map.
static std::string unencoded_text(std::size_t glyphs)
{
    return std::to_string(glyphs) +
           (glyphs == 1 ? " glyph has ENCODING -1 and no second encoding, so nothing says "
                          "which character it is"
                        : " glyphs have ENCODING -1 and no second encoding, so nothing says "
                          "which characters they are");
}

static const char give_encodings[] = "give each glyph its character's code in ENCODING";

static std::string why_no_glyph(const BdfText& bdf, const Charset& charset)
{
    if (bdf.unencoded > 0 && bdf.unencoded == bdf.glyphs)
        return "all its " + unencoded_text(bdf.unencoded) + ": " + give_encodings;
    std::string why = "none of its glyphs is for a character of " + charset.name() +
                      ", the charset its codes are read in";
    if (bdf.unencoded > 0)
        why += ", and " + unencoded_text(bdf.unencoded);
    return why + ": try another --charset (fontconv --charset=list names them)";
}

// A BDF or PCF font's property of text, or "" where it has none. FreeType leaves a BDF
// string's quotes doubled, as the file writes them.
static std::string bdf_text_property(FT_Face face, const char* name)
{
    BDF_PropertyRec property;
    if (FT_Get_BDF_Property(face, name, &property) != 0 ||
        property.type != BDF_PROPERTY_TYPE_ATOM || !property.u.atom)
        return "";
    std::string text = property.u.atom;
    const char* format = FT_Get_Font_Format(face);
    if (format && std::strcmp(format, "BDF") == 0)
        for (std::size_t at = text.find("\"\""); at != std::string::npos;
             at = text.find("\"\"", at + 1))
            text.erase(at, 1);
    return text;
}

// The font's default character as its own character code, or -1.
static long default_char_code(FT_Face face)
{
    BDF_PropertyRec property;
    if (FT_Get_BDF_Property(face, "DEFAULT_CHAR", &property) == 0) {
        if (property.type == BDF_PROPERTY_TYPE_INTEGER)
            return property.u.integer;
        if (property.type == BDF_PROPERTY_TYPE_CARDINAL)
            return static_cast<long>(property.u.cardinal);
    }
    FT_WinFNT_HeaderRec header;
    if (FT_Get_WinFNT_Header(face, &header) == 0)
        return header.first_char + header.default_char;
    return -1;
}

// A TrueType or OpenType font's copyright notice from its name table, the characters of
// Latin-1 only, or "".
static std::string sfnt_copyright(FT_Face face)
{
    const FT_UInt names = FT_IS_SFNT(face) ? FT_Get_Sfnt_Name_Count(face) : 0;
    for (FT_UInt i = 0; i < names; ++i) {
        FT_SfntName name;
        if (FT_Get_Sfnt_Name(face, i, &name) != 0 || name.name_id != TT_NAME_ID_COPYRIGHT)
            continue;
        std::string text;
        if (name.platform_id == TT_PLATFORM_MICROSOFT) {
            // UTF-16, high byte first.
            for (FT_UInt at = 0; at + 1 < name.string_len; at += 2)
                if (name.string[at] == 0)
                    text += static_cast<char>(name.string[at + 1]);
        } else if (name.platform_id == TT_PLATFORM_MACINTOSH) {
            for (FT_UInt at = 0; at < name.string_len; ++at)
                if (name.string[at] < 0x80)
                    text += static_cast<char>(name.string[at]);
        }
        if (!text.empty())
            return text;
    }
    return "";
}

// What the font says of itself: BDF and PCF properties, a Windows font's header, a
// TrueType font's copyright, and the family and style FreeType finds in any font.
static void take_metadata(FT_Face face, Lookup lookup, const std::optional<Charset>& own,
                          Font& font)
{
    font.family = bdf_text_property(face, "FAMILY_NAME");
    if (font.family.empty() && face->family_name)
        font.family = face->family_name;
    font.foundry = bdf_text_property(face, "FOUNDRY");
    font.weight = bdf_text_property(face, "WEIGHT_NAME");
    if (font.weight.empty() && face->style_name)
        font.weight = face->style_name;
    font.copyright = bdf_text_property(face, "COPYRIGHT");
    if (font.copyright.empty())
        font.copyright = sfnt_copyright(face);
    FT_WinFNT_HeaderRec header;
    if (font.copyright.empty() && FT_Get_WinFNT_Header(face, &header) == 0)
        for (FT_Byte c : header.copyright) {
            if (c == 0)
                break;
            font.copyright += static_cast<char>(c);
        }
    const long c = default_char_code(face);
    if (c < 0 || (lookup == Lookup::byte && c > 0xFF))
        return;
    const int byte = font.charset.byte_of(lookup == Lookup::byte
                                              ? own->unicode_of(static_cast<unsigned char>(c))
                                              : static_cast<char32_t>(c));
    if (byte < 0)
        return;
    const std::uint8_t code = code_from_character(static_cast<unsigned char>(byte));
    for (const Glyph& glyph : font.glyphs)
        if (glyph.code == code)
            font.default_code = code;
}

// The glyphs of the chosen strike as the font draws them; a glyph without a bitmap there is
// left out.
static DrawnFont draw_strike(const Choice& choice, const std::vector<CodedGlyph>& glyphs,
                             const Charset& charset)
{
    const Face& face = choice.face;
    const Strike& strike = choice.strike;
    if (const FT_Error error = FT_Select_Size(face.get(), strike.index))
        refuse("FreeType cannot select its " + std::to_string(strike.width) + " x " +
               std::to_string(strike.height) + " strike: " + freetype_error_text(error));
    const long ascent = (face->size->metrics.ascender + 32) >> 6;
    DrawnFont drawn;
    drawn.width = strike.width;
    drawn.height = strike.height;
    drawn.preferred_top = static_cast<int>(ascent) - (rows_per_glyph - 3);
    drawn.oversize = choice.oversize;
    for (const CodedGlyph& glyph : glyphs)
        if (load_bitmap(face.get(), glyph.index))
            drawn.glyphs.push_back(drawn_glyph(face->glyph, ascent, glyph.code, charset));
    return drawn;
}

static Font freetype_font(const Input& input, const Options& options, Diagnostics& diagnostics)
{
    std::vector<unsigned char> storage;
    const std::vector<unsigned char>& bytes = unpacked(input.bytes, largest_freetype_font, storage);
    FT_Library raw_library = nullptr;
    if (const FT_Error error = FT_Init_FreeType(&raw_library))
        refuse("FreeType cannot start: " + freetype_error_text(error));
    const Library library(raw_library);

    const Choice choice = choose_strike(library.get(), bytes);
    const Face& face = choice.face;
    if (options.pixel_size && !FT_IS_SCALABLE(face.get()))
        refuse("it has bitmap strikes only, and --size draws outlines: leave it out");
    const BdfText bdf = read_bdf_text(bytes);
    std::optional<Charset> own;
    const Lookup lookup = choose_lookup(face.get(), bdf, own);

    Font font;
    font.charset = options.charset ? *options.charset : own.value_or(Charset());
    const Charset& charset = font.charset;
    std::vector<CodedGlyph> glyphs;
    for (int code = 0; code < 256; ++code) {
        const long char_code = char_code_of(lookup, own,
                                            charset.unicode_of(character_from_code(code)));
        const FT_UInt index =
            char_code < 0 ? 0 : FT_Get_Char_Index(face.get(), static_cast<FT_ULong>(char_code));
        if (index != 0)
            glyphs.push_back({static_cast<std::uint8_t>(code), index});
    }
    DrawnFont drawn;
    std::string outline_note;
    if (choice.strike.index < 0 || (options.pixel_size && FT_IS_SCALABLE(face.get())))
        drawn = draw_outlines(face.get(), glyphs, options.pixel_size, charset, outline_note);
    else
        drawn = draw_strike(choice, glyphs, charset);
    if (drawn.glyphs.empty())
        refuse(why_no_glyph(bdf, charset));
    PlacedFont placed = place_in_cell(drawn, options.fitting, charset);
    if (!outline_note.empty())
        diagnostics.note(outline_note);
    for (const std::string& note : placed.notes)
        diagnostics.note(note);
    font.glyphs = std::move(placed.glyphs);
    take_metadata(face.get(), lookup, own, font);
    if (bdf.unencoded > 0)
        diagnostics.note(unencoded_text(bdf.unencoded) + "; left out (to keep " +
                         (bdf.unencoded == 1 ? "it, " : "them, ") + give_encodings + ")");
    return font;
}

std::optional<Font> read_freetype(const Input& input, const Options& options,
                                  Diagnostics& diagnostics, std::string& why)
{
    return unless_refused(why, [&] { return freetype_font(input, options, diagnostics); });
}

} // namespace fontpack

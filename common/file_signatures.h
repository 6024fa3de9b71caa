// How the files of each form start: the one place that a file's first bytes are said to name
// its form, for fontcheck's and fontedit's word on a file that is no font text and for
// fontconv's table of formats. Standard library only.
#ifndef COMMON_FILE_SIGNATURES_H
#define COMMON_FILE_SIGNATURES_H

#include <cstddef>
#include <cstring>

namespace fontpack {

// The bytes that every file of a form starts with; none where size is 0.
struct Signature {
    const char* bytes;
    std::size_t size;
};

// Whether the n bytes at start begin with the signature; never for none.
inline bool has_signature(const unsigned char* start, std::size_t n, const Signature& signature)
{
    return signature.size && n >= signature.size &&
           std::memcmp(start, signature.bytes, signature.size) == 0;
}

constexpr Signature no_signature{nullptr, 0};
constexpr Signature png_signature{"\x89PNG\r\n\x1a\n", 8};
constexpr Signature bdf_signature{"STARTFONT", 9};
constexpr Signature pcf_signature{"\x01" "fcp", 4};
constexpr Signature psf1_signature{"\x36\x04", 2}; // PSF1's and PSF2's magic numbers
constexpr Signature psf2_signature{"\x72\xb5\x4a\x86", 4};
constexpr Signature gzip_signature{"\x1f\x8b", 2};
constexpr Signature windows_program_signature{"MZ", 2}; // a .fon is a program's file
constexpr Signature sfnt_signature{"\x00\x01\x00\x00", 4}; // TrueType and OpenType bitmaps
constexpr Signature apple_truetype_signature{"true", 4};
constexpr Signature opentype_signature{"OTTO", 4};
constexpr Signature woff2_signature{"wOF2", 4};
constexpr Signature jpeg_signature{"\xFF\xD8\xFF", 3};
constexpr Signature bmp_signature{"BM", 2};
constexpr Signature gif_signature{"GIF8", 4};

} // namespace fontpack

#endif

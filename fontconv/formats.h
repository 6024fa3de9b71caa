// The readers and writers of every format fontconv knows, one pair a format; formats.cpp puts
// them in the table by which a file's name picks its format.
#ifndef FORMATS_H
#define FORMATS_H

#include <string>
#include <vector>

#include "font.h"

// font.dat: 13-byte records, the short last one read as if padded with zero rows.
Font read_data(const Input& input, const Options& options);
std::vector<unsigned char> write_data(const Font& font, const std::string& output_name,
                                      const Options& options);

// BDF, PCF (.pcf.gz too), Windows .fnt and .fon, the bitmap strikes of .ttf and .otf: read
// through FreeType, the largest strike that fits 8 x 12.
Font read_freetype(const Input& input, const Options& options);

// BDF 2.1, a character-cell font of 8 x 12 pixels, one glyph a code.
std::vector<unsigned char> write_bdf(const Font& font, const std::string& output_name,
                                     const Options& options);

// PSF1 and PSF2, gzipped or not; PSF2 with a Unicode table written, gzipped for .psf.gz.
Font read_psf(const Input& input, const Options& options);
std::vector<unsigned char> write_psf(const Font& font, const std::string& output_name,
                                     const Options& options);
std::vector<unsigned char> write_psf_gz(const Font& font, const std::string& output_name,
                                        const Options& options);

#endif

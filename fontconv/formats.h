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

#endif

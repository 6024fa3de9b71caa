// gzip through zlib, for the compressed forms in which Linux installs its fonts (.pcf.gz,
// .psf.gz).
#ifndef GZIP_H
#define GZIP_H

#include <cstddef>
#include <vector>

bool is_gzip(const std::vector<unsigned char>& bytes);

// The content of every member in turn; FontError when it is damaged or would pass
// limit bytes.
std::vector<unsigned char> gunzip(const std::vector<unsigned char>& bytes, std::size_t limit);

// One member, best compression, no name or time, and "unknown" as the system, so that
// every build writes the same bytes.
std::vector<unsigned char> gzip(const std::vector<unsigned char>& bytes);

#endif

// gzip through zlib, for the compressed forms in which Linux installs its fonts (.pcf.gz,
// .psf.gz).
#ifndef FONT_FORMATS_SUPPORT_GZIP_H
#define FONT_FORMATS_SUPPORT_GZIP_H

#include <cstddef>
#include <vector>

namespace fontpack {

// The bytes themselves, or, when they are gzip, the content of every member in turn,
// unpacked into storage; a refusal when that is damaged or would pass limit bytes.
const std::vector<unsigned char>& unpacked(const std::vector<unsigned char>& bytes,
                                           std::size_t limit,
                                           std::vector<unsigned char>& storage);

// One member, best compression, no name or time, and "unknown" as the system, so that
// every build writes the same bytes.
std::vector<unsigned char> gzip(const std::vector<unsigned char>& bytes);

} // namespace fontpack

#endif

// A file read whole into memory, up to a cap, for the programs that take their input at once
// (fontconv, fontedit). The cap holds for a pipe too, whose length cannot be known before:
// reading stops as soon as it is passed, so that an endless input costs at most the cap and
// one chunk.
#ifndef COMMON_WHOLE_FILE_H
#define COMMON_WHOLE_FILE_H

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>

#include "system_reason.h"

namespace fontpack {

enum class WholeRead { done, too_long, failed };

// Appends the stream's bytes to bytes (a std::string or a std::vector of bytes) to its end;
// a cap of 0 is none. After failed, reason holds the system's words for it.
template <class Bytes>
WholeRead read_whole_stream(std::FILE* file, std::uint64_t cap, Bytes& bytes,
                            std::string& reason)
{
    unsigned char chunk[64 * 1024];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        bytes.insert(bytes.end(), chunk, chunk + n);
        if (cap != 0 && bytes.size() > cap)
            return WholeRead::too_long;
    }
    if (!std::ferror(file))
        return WholeRead::done;
    reason = system_reason(errno);
    return WholeRead::failed;
}

} // namespace fontpack

#endif

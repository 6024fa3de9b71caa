// A file read whole into memory, up to a cap, for the programs that take their input at once
// (fontconv, fontedit). The cap holds for a pipe too, whose length cannot be known before:
// reading stops as soon as it is passed, so that an endless input costs at most the cap and
// one chunk.
#ifndef WHOLE_FILE_H
#define WHOLE_FILE_H

#include <cstdint>
#include <cstdio>

namespace fontpack {

enum class WholeRead { done, too_long, failed };

// Appends the stream's bytes to bytes (a std::string or a std::vector of bytes) to its end;
// a cap of 0 is none. After failed, errno holds the reason.
template <class Bytes>
WholeRead read_whole_stream(std::FILE* file, std::uint64_t cap, Bytes& bytes)
{
    unsigned char chunk[64 * 1024];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        bytes.insert(bytes.end(), chunk, chunk + n);
        if (cap != 0 && bytes.size() > cap)
            return WholeRead::too_long;
    }
    return std::ferror(file) ? WholeRead::failed : WholeRead::done;
}

} // namespace fontpack

#endif

// An Input a chunk at a time, for the readers of the forms that hold any number of glyphs
// (font.txt, font.dat): so that a file of any size costs one chunk of memory, not its length.
#ifndef FONT_FORMATS_SUPPORT_INPUT_CHUNKS_H
#define FONT_FORMATS_SUPPORT_INPUT_CHUNKS_H

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <vector>

#include "font_formats/font.h"
#include "support/refusal.h"

namespace fontpack {

// As much as fontcheck reads at once: a size at which a read costs little more than the copy.
constexpr std::size_t input_chunk_size = 128 * 1024;

// Hands take(bytes, n) the whole content as one chunk, or the stream's rest in chunks of
// input_chunk_size and a shorter last one; a failed read is a refusal with the system's
// reason, after the chunks read before it.
template <class Take>
void for_each_chunk(const Input& input, Take take)
{
    if (!input.stream) {
        take(input.bytes.data(), input.bytes.size());
        return;
    }
    std::vector<unsigned char> chunk(input_chunk_size);
    std::size_t n;
    while ((n = std::fread(chunk.data(), 1, chunk.size(), input.stream)) > 0)
        take(chunk.data(), n);
    if (std::ferror(input.stream))
        refuse(std::strerror(errno));
}

} // namespace fontpack

#endif

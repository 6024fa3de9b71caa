// gzip members inflated and deflated in memory with zlib.
#include <cstddef>
#include <string>
#include <vector>

#include <zlib.h>

#include "font_formats/font.h"
#include "support/refusal.h"
#include "support/gzip.h"

namespace fontpack {

// Looks at the two leading magic bytes alone; damage further in is found while inflating.
static bool is_gzip(const std::vector<unsigned char>& bytes)
{
    return bytes.size() >= 2 && bytes[0] == 0x1F && bytes[1] == 0x8B;
}

namespace {

// A z_stream that zlib's memory leaves with, however the work on it ends (a bad_alloc too).
struct Inflater {
    Inflater()
    {
        // 16 + the largest window: a gzip wrapper, not a zlib one.
        if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
            refuse("zlib cannot start");
    }
    ~Inflater() { inflateEnd(&stream); }
    // zlib's internal state points back at its own z_stream, so a copy would not work, and both
    // destructors would end the same state.
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    z_stream stream{};
};

struct Deflater {
    Deflater()
    {
        // The window bits ask for a gzip wrapper as in Inflater; the 9 is zlib's highest memory
        // level.
        if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 9,
                         Z_DEFAULT_STRATEGY) != Z_OK)
            refuse("zlib cannot start");
    }
    ~Deflater() { deflateEnd(&stream); }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    z_stream stream{};
};

} // namespace

// Inflates through a fixed 64 KiB buffer, going on from one member to the next until the input is
// used up exactly at a member's end.
static std::vector<unsigned char> gunzip(const std::vector<unsigned char>& bytes,
                                         std::size_t limit)
{
    Inflater inflater;
    z_stream& stream = inflater.stream;
    std::vector<unsigned char> out;
    unsigned char chunk[64 * 1024];
    std::size_t at = 0;
    int status = Z_OK;
    for (;;) {
        const std::size_t left = bytes.size() - at;
        stream.next_in = const_cast<unsigned char*>(bytes.data() + at);
        // avail_in is a uInt, which may be narrower than size_t, so at most 1 GiB is offered per
        // call and at carries the position on.
        stream.avail_in = static_cast<uInt>(left > 1u << 30 ? 1u << 30 : left);
        stream.next_out = chunk;
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        at += static_cast<std::size_t>(stream.next_in - (bytes.data() + at));
        out.insert(out.end(), chunk, chunk + (sizeof chunk - stream.avail_out));
        // Tested after every chunk, so a small file that expands enormously is refused once out is
        // at most 64 KiB past the limit.
        if (out.size() > limit)
            refuse("its gzip content passes " + std::to_string(limit >> 20) +
                   " MiB, far more than a font of 256 glyphs needs");
        if (status == Z_STREAM_END) {
            if (at == bytes.size())
                break;
            // More input after a member's end must be another member; trailing bytes without a
            // gzip header make the next inflate fail.
            inflateReset(&stream);
            continue;
        }
        // Input that runs out within a member ends here too: inflate, unable to progress, returns
        // Z_BUF_ERROR.
        if (status != Z_OK)
            break;
    }
    if (status != Z_STREAM_END)
        refuse(status == Z_OK || status == Z_BUF_ERROR
                   ? "its gzip content is cut short"
                   : std::string("its gzip content is damaged") +
                         (stream.msg ? std::string(" (") + stream.msg + ")" : ""));
    return out;
}

// The result refers to either bytes or storage, so both must outlive its use.
const std::vector<unsigned char>& unpacked(const std::vector<unsigned char>& bytes,
                                           std::size_t limit,
                                           std::vector<unsigned char>& storage)
{
    if (!is_gzip(bytes))
        return bytes;
    storage = gunzip(bytes, limit);
    return storage;
}

std::vector<unsigned char> gzip(const std::vector<unsigned char>& bytes)
{
    Deflater deflater;
    z_stream& stream = deflater.stream;
    gz_header header{};
    header.os = 255;
    // zlib keeps a pointer to header and reads it during deflate. It is set before deflateBound so
    // that the bound allows for it, which lets the single Z_FINISH call below complete.
    deflateSetHeader(&stream, &header);
    std::vector<unsigned char> out(deflateBound(&stream, static_cast<uLong>(bytes.size())));
    stream.next_in = const_cast<unsigned char*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const int status = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    if (status != Z_STREAM_END)
        refuse("zlib cannot compress it");
    return out;
}

} // namespace fontpack

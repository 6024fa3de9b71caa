// Binary file streams through one fixed 128 KiB buffer each, for speed and a fixed memory:
// the programs read and write whole blocks in place in the buffer, with no call into stdio
// per byte, and a run needs the same few buffers for a font of any size. The reader reads
// no further than the length it measured and counts a file that ends before it as a read
// error; the writer remembers any failed write, flush or close, so that a run can report it.
#ifndef COMMON_BYTE_STREAM_H
#define COMMON_BYTE_STREAM_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace fontpack {

constexpr std::size_t stream_buffer_size = 128 * 1024;
// The console carries a few bytes a glyph at most, and needs no larger buffer.
constexpr std::size_t console_buffer_size = 16 * 1024;
static_assert(console_buffer_size <= stream_buffer_size, "a writer uses part of its buffer");

class ByteReader {
public:
    ByteReader() = default;
    ByteReader(const ByteReader&) = delete;
    ByteReader& operator=(const ByteReader&) = delete;
    ~ByteReader() { close(); }

    // Fails when the file cannot be opened for reading or is a folder.
    bool open(const char* name);
    // Seeks to the end, takes the position and rewinds; false if any of it fails. Reading
    // stops at this length.
    bool measure_length(std::int64_t& length);
    // False if closing the file failed.
    bool close();
    bool failed() const { return failed_; }

    // The next n bytes (n at most stream_buffer_size), in place in the buffer and valid until
    // the next call. Bytes past the measured length come out as 0, so that a caller can read
    // by the layout and never run off the data. A file that ends before the measured length
    // has shrunk since: that is a failure.
    const unsigned char* take(std::size_t n)
    {
        if (static_cast<std::size_t>(end_ - next_) < n)
            gather(n);
        const unsigned char* bytes = next_;
        next_ += n;
        return bytes;
    }

private:
    void gather(std::size_t n);
    bool refill();

    std::FILE* file_ = nullptr;
    std::int64_t unread_ = 0; // bytes of the measured length not yet read
    bool failed_ = false;
    unsigned char* next_ = buffer_;
    unsigned char* end_ = buffer_;
    unsigned char buffer_[stream_buffer_size];
};

class ByteWriter {
public:
    // Flushes whenever capacity bytes are waiting (at most stream_buffer_size); the rest of
    // the buffer is never touched.
    explicit ByteWriter(std::size_t capacity = stream_buffer_size)
        : limit_(buffer_ + capacity) {}
    ByteWriter(const ByteWriter&) = delete;
    ByteWriter& operator=(const ByteWriter&) = delete;
    ~ByteWriter() { close(); }

    bool open(const char* name);
    // Takes over a stream that is already open, such as stdout. When lost is true, the
    // stream leads nowhere (standard output was closed at start): any byte written to it
    // counts as a failed write.
    void attach(std::FILE* file, bool lost = false);
    // Flushes and closes; true when every byte since open reached the file.
    bool close();
    bool failed() const { return failed_; }

    // n at most the capacity.
    void write(const void* bytes, std::size_t n)
    {
        std::memcpy(claim(n), bytes, n);
    }

    void write(const char* text) { write(text, std::strlen(text)); }

    // Room for the next n bytes (at most the capacity), to be filled in place.
    unsigned char* claim(std::size_t n)
    {
        if (static_cast<std::size_t>(limit_ - next_) < n)
            flush_buffer();
        unsigned char* room = next_;
        next_ += n;
        return room;
    }

private:
    void flush_buffer();

    std::FILE* file_ = nullptr;
    bool lost_ = false;
    bool failed_ = false;
    unsigned char* next_ = buffer_;
    unsigned char* const limit_;
    unsigned char buffer_[stream_buffer_size];
};

} // namespace fontpack

#endif

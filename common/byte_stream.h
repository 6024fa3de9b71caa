// Binary file streams through one fixed buffer each, so that memory never grows with a font.
// They keep a read error apart from the end of the file, and a failed write, flush or close
// apart from success, which a bare byte loop over stdio cannot.
#ifndef BYTE_STREAM_H
#define BYTE_STREAM_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

constexpr std::size_t stream_buffer_size = 128 * 1024;
// The console carries a few bytes a glyph at most; a buffer of its own size keeps the
// memory of a run the same for a small font and a large one.
constexpr std::size_t console_buffer_size = 16 * 1024;
static_assert(console_buffer_size <= stream_buffer_size, "a writer uses part of its buffer");

class ByteReader {
public:
    ByteReader() = default;
    ByteReader(const ByteReader&) = delete;
    ByteReader& operator=(const ByteReader&) = delete;
    ~ByteReader() { close(); }

    // Fails when the file cannot be opened or its first bytes cannot be read (a folder).
    bool open(const char* name);
    // Seeks to the end, takes the position and rewinds; false if any of it fails.
    bool measure_length(std::int64_t& length);
    void close();
    bool failed() const { return failed_; }

    // The next n bytes (n at most stream_buffer_size), in place in the buffer and valid until
    // the next call. Bytes past the end of the file come out as 0, so that a caller can read
    // by the layout and never run off the data.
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
    bool at_end_ = false;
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
    // Writes to a stream the writer did not open, such as stdout; close flushes but keeps it.
    void attach(std::FILE* file);
    // Flushes and closes; true when every byte since open reached the file.
    bool close();
    bool failed() const { return failed_; }

    void write(const void* bytes, std::size_t n)
    {
        if (static_cast<std::size_t>(limit_ - next_) < n)
            flush_buffer();
        if (n > static_cast<std::size_t>(limit_ - buffer_)) {
            write_through(bytes, n);
            return;
        }
        std::memcpy(next_, bytes, n);
        next_ += n;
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
    void write_through(const void* bytes, std::size_t n);

    std::FILE* file_ = nullptr;
    bool owns_file_ = false;
    bool failed_ = false;
    unsigned char* next_ = buffer_;
    unsigned char* const limit_;
    unsigned char buffer_[stream_buffer_size];
};

#endif

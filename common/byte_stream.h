// Binary file streams through one fixed buffer each, so that memory never grows with a font.
// They keep a read error apart from the end of the file, and a failed write, flush or close
// apart from success, which a bare byte loop over stdio cannot.
#ifndef BYTE_STREAM_H
#define BYTE_STREAM_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

constexpr std::size_t stream_buffer_size = 64 * 1024;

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

    // Copies the next n bytes to dst. Bytes past the end of the file come out as 0, so a
    // caller can read by the layout and never run off its own buffer. Returns how many
    // bytes were real.
    std::size_t read(unsigned char* dst, std::size_t n)
    {
        if (static_cast<std::size_t>(end_ - next_) >= n) {
            std::memcpy(dst, next_, n);
            next_ += n;
            return n;
        }
        return read_across_refill(dst, n);
    }

private:
    std::size_t read_across_refill(unsigned char* dst, std::size_t n);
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
    ByteWriter() = default;
    ByteWriter(const ByteWriter&) = delete;
    ByteWriter& operator=(const ByteWriter&) = delete;
    ~ByteWriter() { close(); }

    bool open(const char* name);
    // Writes to a stream the writer did not open, such as stdout; close flushes but keeps it.
    void attach(std::FILE* file);
    // Flushes and closes; true when every byte since open reached the file.
    bool close();
    bool failed() const { return failed_; }

    void put(unsigned char byte)
    {
        if (next_ == buffer_ + stream_buffer_size)
            flush_buffer();
        *next_++ = byte;
    }

    void write(const void* bytes, std::size_t n)
    {
        if (static_cast<std::size_t>(buffer_ + stream_buffer_size - next_) < n)
            flush_buffer();
        if (n > stream_buffer_size) {
            write_through(bytes, n);
            return;
        }
        std::memcpy(next_, bytes, n);
        next_ += n;
    }

    void write(const char* text) { write(text, std::strlen(text)); }

    // Room for the next n bytes (at most the buffer's size), to be filled in place.
    unsigned char* claim(std::size_t n)
    {
        if (static_cast<std::size_t>(buffer_ + stream_buffer_size - next_) < n)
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
    unsigned char buffer_[stream_buffer_size];
};

#endif

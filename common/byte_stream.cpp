#include "byte_stream.h"

// A font may be larger than 2 GiB, and `long` is 32 bits on Windows.
#if defined(_WIN32)
#define seek_64 _fseeki64
#define tell_64 _ftelli64
#else
#define seek_64 fseeko
#define tell_64 ftello
#endif

bool ByteReader::open(const char* name)
{
    close();
    file_ = std::fopen(name, "rb");
    if (!file_)
        return false;
    std::setvbuf(file_, nullptr, _IONBF, 0); // reads go straight into buffer_
    if (!refill() && failed_) {
        close();
        return false;
    }
    return true;
}

bool ByteReader::measure_length(std::int64_t& length)
{
    if (seek_64(file_, 0, SEEK_END) != 0)
        return false;
    length = tell_64(file_);
    if (length < 0 || seek_64(file_, 0, SEEK_SET) != 0)
        return false;
    next_ = end_ = buffer_;
    at_end_ = false;
    return true;
}

void ByteReader::close()
{
    if (file_)
        std::fclose(file_);
    file_ = nullptr;
    at_end_ = failed_ = false;
    next_ = end_ = buffer_;
}

bool ByteReader::refill()
{
    if (at_end_ || failed_)
        return false;
    std::size_t got = std::fread(buffer_, 1, sizeof buffer_, file_);
    next_ = buffer_;
    end_ = buffer_ + got;
    if (got == 0) {
        if (std::ferror(file_))
            failed_ = true;
        else
            at_end_ = true;
    }
    return got != 0;
}

std::size_t ByteReader::read_across_refill(unsigned char* dst, std::size_t n)
{
    std::size_t done = 0;
    while (done < n) {
        if (next_ == end_ && !refill())
            break;
        std::size_t part = static_cast<std::size_t>(end_ - next_);
        if (part > n - done)
            part = n - done;
        std::memcpy(dst + done, next_, part);
        next_ += part;
        done += part;
    }
    std::memset(dst + done, 0, n - done);
    return done;
}

bool ByteWriter::open(const char* name)
{
    close();
    file_ = std::fopen(name, "wb");
    owns_file_ = file_ != nullptr;
    if (owns_file_)
        std::setvbuf(file_, nullptr, _IONBF, 0); // writes go straight from buffer_
    return owns_file_;
}

void ByteWriter::attach(std::FILE* file)
{
    close();
    file_ = file;
}

bool ByteWriter::close()
{
    if (!file_)
        return true;
    flush_buffer();
    if (std::fflush(file_) != 0)
        failed_ = true;
    if (owns_file_ && std::fclose(file_) != 0)
        failed_ = true;
    file_ = nullptr;
    owns_file_ = false;
    bool ok = !failed_;
    failed_ = false;
    return ok;
}

void ByteWriter::flush_buffer()
{
    write_through(buffer_, static_cast<std::size_t>(next_ - buffer_));
    next_ = buffer_;
}

void ByteWriter::write_through(const void* bytes, std::size_t n)
{
    if (!failed_ && n != 0 && std::fwrite(bytes, 1, n, file_) != n)
        failed_ = true;
}

#include "byte_stream.h"

// A font may be larger than 2 GiB, and `long` is 32 bits on Windows.
#if defined(_WIN32)
#define seek_64 _fseeki64
#define tell_64 _ftelli64
#else
#define seek_64 fseeko
#define tell_64 ftello
#endif

// Takes the memory of the whole buffer at once, so that a run needs the same memory for a
// font smaller than the buffer as for a large one.
static void touch_buffer(unsigned char* begin, unsigned char* end)
{
    std::memset(begin, 0, static_cast<std::size_t>(end - begin));
}

bool ByteReader::open(const char* name)
{
    close();
    file_ = std::fopen(name, "rb");
    if (!file_)
        return false;
    std::setvbuf(file_, nullptr, _IONBF, 0); // reads go straight into buffer_
    touch_buffer(buffer_, buffer_ + sizeof buffer_);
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

// Reads on after the bytes already in the buffer.
bool ByteReader::refill()
{
    if (at_end_ || failed_)
        return false;
    const std::size_t room = static_cast<std::size_t>(buffer_ + sizeof buffer_ - end_);
    const std::size_t got = std::fread(end_, 1, room, file_);
    end_ += got;
    if (got == 0) {
        if (std::ferror(file_))
            failed_ = true;
        else
            at_end_ = true;
    }
    return got != 0;
}

// Moves what is left to the front and reads until n bytes are there, or pads with zeros.
void ByteReader::gather(std::size_t n)
{
    const std::size_t left = static_cast<std::size_t>(end_ - next_);
    std::memmove(buffer_, next_, left);
    next_ = buffer_;
    end_ = buffer_ + left;
    while (static_cast<std::size_t>(end_ - next_) < n && refill()) {
    }
    if (static_cast<std::size_t>(end_ - next_) < n) {
        std::memset(end_, 0, n - static_cast<std::size_t>(end_ - next_));
        end_ = next_ + n;
    }
}

bool ByteWriter::open(const char* name)
{
    close();
    file_ = std::fopen(name, "wb");
    owns_file_ = file_ != nullptr;
    if (owns_file_) {
        std::setvbuf(file_, nullptr, _IONBF, 0); // writes go straight from buffer_
        touch_buffer(buffer_, limit_);
    }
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

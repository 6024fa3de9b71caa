#include "byte_stream.h"

#include <string>

#include "named_file.h"

#include <sys/stat.h>
#include <sys/types.h>

#if defined(_WIN32)
#include <io.h>
// A font may be larger than 2 GiB, and `long` is 32 bits on Windows.
#define seek_64 _fseeki64
#define tell_64 _ftelli64
#define stat_64 _stat64
#define fstat_64 _fstat64
#define file_number _fileno
#else
#include <unistd.h>
#define seek_64 fseeko
#define tell_64 ftello
#define stat_64 stat
#define fstat_64 fstat
#define file_number fileno
#endif

namespace fontpack {

// A folder opens for reading on POSIX systems, and only its first read would fail.
static bool is_folder(std::FILE* file)
{
    struct stat_64 status;
    return fstat_64(file_number(file), &status) == 0 && (status.st_mode & S_IFMT) == S_IFDIR;
}

bool ByteReader::open(const char* name)
{
    close();
    std::string reason;
    file_ = open_named(name, "rb", reason);
    if (!file_)
        return false;
    if (is_folder(file_)) {
        close();
        return false;
    }
    std::setvbuf(file_, nullptr, _IONBF, 0); // reads go straight into buffer_
    return true;
}

bool ByteReader::measure_length(std::int64_t& length)
{
    if (seek_64(file_, 0, SEEK_END) != 0)
        return false;
    length = tell_64(file_);
    if (length < 0 || seek_64(file_, 0, SEEK_SET) != 0)
        return false;
    unread_ = length;
    return true;
}

bool ByteReader::close()
{
    const bool closed = !file_ || std::fclose(file_) == 0;
    file_ = nullptr;
    unread_ = 0;
    failed_ = false;
    next_ = end_ = buffer_;
    return closed;
}

// Reads on after the bytes already in the buffer, up to the measured length. Short of it,
// stdio has met an error or the end of a file that has shrunk.
bool ByteReader::refill()
{
    if (unread_ == 0 || failed_)
        return false;
    std::size_t wanted = static_cast<std::size_t>(buffer_ + sizeof buffer_ - end_);
    if (static_cast<std::uint64_t>(unread_) < wanted)
        wanted = static_cast<std::size_t>(unread_);
    const std::size_t got = std::fread(end_, 1, wanted, file_);
    end_ += got;
    unread_ -= static_cast<std::int64_t>(got);
    if (got != wanted)
        failed_ = true;
    return !failed_;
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
    std::string reason;
    file_ = open_named(name, "wb", reason);
    if (file_)
        std::setvbuf(file_, nullptr, _IONBF, 0); // writes go straight from buffer_
    return file_ != nullptr;
}

void ByteWriter::attach(std::FILE* file, bool lost)
{
    close();
    file_ = file;
    lost_ = lost;
}

bool ByteWriter::close()
{
    if (!file_)
        return true;
    flush_buffer();
    if (std::fflush(file_) != 0)
        failed_ = true;
    if (std::fclose(file_) != 0)
        failed_ = true;
    file_ = nullptr;
    lost_ = false;
    const bool ok = !failed_;
    failed_ = false;
    return ok;
}

void ByteWriter::flush_buffer()
{
    const std::size_t n = static_cast<std::size_t>(next_ - buffer_);
    next_ = buffer_;
    if (failed_ || n == 0)
        return;
    if (lost_ || std::fwrite(buffer_, 1, n, file_) != n)
        failed_ = true;
}

} // namespace fontpack

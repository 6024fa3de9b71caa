#include "replace_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace fontpack {

namespace fs = std::filesystem;

// Made with the permissions that a new file gets (the umask's).
static std::FILE* create_exclusive(const std::string& name)
{
#ifdef _WIN32
    const int fd = _open(name.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY,
                         _S_IREAD | _S_IWRITE);
#else
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
#endif
    if (fd < 0)
        return nullptr;
    std::FILE* file = fdopen(fd, "wb");
    if (!file)
        close(fd);
    return file;
}

std::FILE* FileReplacement::open(const std::string& target)
{
    abandon();
    target_ = target;
    const fs::path path(target);
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
#ifdef _WIN32
    const unsigned long process = static_cast<unsigned long>(_getpid());
#else
    const unsigned long process = static_cast<unsigned long>(getpid());
#endif
    for (int attempt = 0; !file_ && attempt < 100; ++attempt) {
        temporary_ = (folder / ("." + path.filename().string() + "." + std::to_string(process) +
                                "." + std::to_string(attempt) + ".tmp"))
                         .string();
        file_ = create_exclusive(temporary_);
        if (!file_ && errno != EEXIST)
            break;
    }
    return file_;
}

FileReplacement::Outcome FileReplacement::commit(std::string& reason)
{
    bool written = std::fflush(file_) == 0 && !std::ferror(file_);
    int write_errno = errno;
#ifndef _WIN32
    // The rename must not reach the disk before the content does.
    if (written && fsync(fileno(file_)) != 0) {
        written = false;
        write_errno = errno;
    }
#endif
    if (std::fclose(file_) != 0 && written) {
        written = false;
        write_errno = errno;
    }
    file_ = nullptr;
    if (!written) {
        reason = std::strerror(write_errno);
        abandon();
        return Outcome::not_written;
    }
    std::error_code error;
    const fs::file_status old = fs::status(target_, error);
    if (!error && fs::is_regular_file(old))
        fs::permissions(temporary_, old.permissions(), error);
    error.clear();
    fs::rename(temporary_, target_, error);
    if (error) {
        reason = error.message();
        abandon();
        return Outcome::not_renamed;
    }
    temporary_.clear();
    return Outcome::replaced;
}

void FileReplacement::abandon()
{
    if (file_)
        std::fclose(file_);
    file_ = nullptr;
    if (!temporary_.empty()) {
        std::error_code ignored;
        fs::remove(temporary_, ignored);
    }
    temporary_.clear();
}

} // namespace fontpack

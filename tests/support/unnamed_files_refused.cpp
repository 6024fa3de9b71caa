// A library for the end-to-end tests (Linux, loaded with LD_PRELOAD) that stands in front of
// the C library's open and openat (and their 64-bit names) and refuses to make a file without
// a name (O_TMPFILE) with EOPNOTSUPP, as a file system without them does: so the programs'
// way without them, a named temporary file, is tested on a system that has them.
#ifndef _GNU_SOURCE
#define _GNU_SOURCE
#endif
#undef _FORTIFY_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/types.h>

#include <cerrno>
#include <cstdarg>

namespace {

using Open = int (*)(const char*, int, ...);
using OpenAt = int (*)(int, const char*, int, ...);

template <typename F>
F next(const char* name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

bool unnamed(int flags) { return (flags & O_TMPFILE) == O_TMPFILE; }

// The mode is passed only with the flags that create a file.
bool has_mode(int flags) { return (flags & O_CREAT) != 0 || unnamed(flags); }

} // namespace

#define MODE_OF(flags, mode)                                                                   \
    unsigned int mode = 0;                                                                     \
    if (has_mode(flags)) {                                                                     \
        va_list arguments;                                                                     \
        va_start(arguments, flags);                                                            \
        mode = va_arg(arguments, unsigned int);                                                \
        va_end(arguments);                                                                     \
    }

extern "C" {

int open(const char* path, int flags, ...)
{
    MODE_OF(flags, mode)
    if (unnamed(flags)) {
        errno = EOPNOTSUPP;
        return -1;
    }
    static Open real = next<Open>("open");
    return real(path, flags, mode);
}

int open64(const char* path, int flags, ...)
{
    MODE_OF(flags, mode)
    if (unnamed(flags)) {
        errno = EOPNOTSUPP;
        return -1;
    }
    static Open real = next<Open>("open64");
    return real(path, flags, mode);
}

int openat(int folder, const char* path, int flags, ...)
{
    MODE_OF(flags, mode)
    if (unnamed(flags)) {
        errno = EOPNOTSUPP;
        return -1;
    }
    static OpenAt real = next<OpenAt>("openat");
    return real(folder, path, flags, mode);
}

int openat64(int folder, const char* path, int flags, ...)
{
    MODE_OF(flags, mode)
    if (unnamed(flags)) {
        errno = EOPNOTSUPP;
        return -1;
    }
    static OpenAt real = next<OpenAt>("openat64");
    return real(folder, path, flags, mode);
}

} // extern "C"

// A fault-injection library for the end-to-end tests (Linux, loaded with LD_PRELOAD): it
// stands in front of the C library's malloc, which operator new calls too, and makes one
// call fail as when memory runs out.
//
//   FONTPACK_ALLOC_FAULT=N   the Nth call of malloc returns null with errno ENOMEM; every
//                            other call is the C library's own
//   FONTPACK_ALLOC_LOG=PATH  at the end of the run, the number of calls is written there
//
// Not under AddressSanitizer, which keeps its own malloc and operator new.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

extern "C" void* __libc_malloc(std::size_t size);

namespace {

long calls = 0;
long fail_at = -1; // -1: not read yet

} // namespace

extern "C" void* malloc(std::size_t size)
{
    // getenv and strtol allocate nothing.
    if (fail_at < 0) {
        const char* wanted = std::getenv("FONTPACK_ALLOC_FAULT");
        fail_at = wanted ? std::strtol(wanted, nullptr, 10) : 0;
    }
    if (++calls == fail_at) {
        errno = ENOMEM;
        return nullptr;
    }
    return __libc_malloc(size);
}

__attribute__((destructor)) static void write_count()
{
    const char* path = std::getenv("FONTPACK_ALLOC_LOG");
    if (!path)
        return;
    const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    char line[32];
    const int n = std::snprintf(line, sizeof line, "%ld\n", calls);
    if (n > 0 && write(fd, line, static_cast<std::size_t>(n)) < 0) {
    }
    close(fd);
}

// A fault-injection library for the end-to-end tests (Linux, loaded with LD_PRELOAD): it
// stands in front of the C library's malloc, which operator new calls too, and of calloc,
// realloc and free, and makes allocations fail as when memory runs out.
//
//   FONTPACK_ALLOC_FAULT=N          the Nth call of malloc returns null with errno ENOMEM
//   FONTPACK_ALLOC_LOG=PATH         at the end of the run, the number of malloc calls is
//                                   written there
//   FONTPACK_ALLOC_FAIL_OVER=BYTES  every request for more than BYTES returns null
//   FONTPACK_ALLOC_HELD=PATH        at the end of the run, "zlib N\npng M\n" is written there:
//                                   the blocks that libz and libpng allocated and that are
//                                   still held, so that a run ended by an exception shows
//                                   what it left behind
//
// A block's owner is told by where the call came from, its return address in libz's or
// libpng's code; the first 1024 blocks of each are followed. Not under AddressSanitizer,
// which keeps its own malloc and operator new.
#ifndef _GNU_SOURCE
#define _GNU_SOURCE
#endif
#include <fcntl.h>
#include <link.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void __libc_free(void* block);
}

namespace {

long calls = 0;
long fail_at = -1; // -1: not read yet
std::size_t fail_over = SIZE_MAX;

enum Owner { zlib, libpng, owners };
const char* const owner_names[owners] = {"zlib", "png"};
const char* const owner_files[owners] = {"/libz.so", "/libpng"};

struct Range {
    std::uintptr_t begin = 0, end = 0;
};
Range code_of[owners][4];

constexpr int followed = 1024;
void* held[owners][followed];
bool following = false;

int note_library(dl_phdr_info* info, std::size_t, void*)
{
    for (int owner = 0; owner < owners; ++owner) {
        if (!info->dlpi_name || !std::strstr(info->dlpi_name, owner_files[owner]))
            continue;
        int n = 0;
        for (int i = 0; i < info->dlpi_phnum && n < 4; ++i) {
            const ElfW(Phdr)& segment = info->dlpi_phdr[i];
            if (segment.p_type == PT_LOAD && (segment.p_flags & PF_X))
                code_of[owner][n++] = {info->dlpi_addr + segment.p_vaddr,
                                       info->dlpi_addr + segment.p_vaddr + segment.p_memsz};
        }
    }
    return 0;
}

// The libraries a program links are loaded before any constructor runs.
__attribute__((constructor)) void start()
{
    if (const char* over = std::getenv("FONTPACK_ALLOC_FAIL_OVER"))
        fail_over = std::strtoull(over, nullptr, 10);
    following = std::getenv("FONTPACK_ALLOC_HELD") != nullptr;
    if (following)
        dl_iterate_phdr(note_library, nullptr);
}

void write_file(const char* variable, const char* text, int length)
{
    const char* path = std::getenv(variable);
    if (!path)
        return;
    const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    if (length > 0 && write(fd, text, static_cast<std::size_t>(length)) < 0) {
    }
    close(fd);
}

__attribute__((destructor)) void finish()
{
    char text[64];
    write_file("FONTPACK_ALLOC_LOG", text, std::snprintf(text, sizeof text, "%ld\n", calls));
    int counts[owners] = {};
    for (int owner = 0; owner < owners; ++owner)
        for (void* block : held[owner])
            counts[owner] += block != nullptr;
    write_file("FONTPACK_ALLOC_HELD", text,
               std::snprintf(text, sizeof text, "%s %d\n%s %d\n", owner_names[zlib],
                             counts[zlib], owner_names[libpng], counts[libpng]));
}

int owner_of(const void* caller)
{
    const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(caller);
    for (int owner = 0; owner < owners; ++owner)
        for (const Range& range : code_of[owner])
            if (at >= range.begin && at < range.end)
                return owner;
    return -1;
}

void follow(void* block, const void* caller)
{
    const int owner = following && block ? owner_of(caller) : -1;
    if (owner < 0)
        return;
    for (void*& slot : held[owner])
        if (!slot) {
            slot = block;
            return;
        }
}

void forget(void* block)
{
    if (!following || !block)
        return;
    for (auto& blocks : held)
        for (void*& slot : blocks)
            if (slot == block)
                slot = nullptr;
}

void* refused()
{
    errno = ENOMEM;
    return nullptr;
}

} // namespace

extern "C" {

void* malloc(std::size_t size)
{
    // getenv and strtol allocate nothing.
    if (fail_at < 0) {
        const char* wanted = std::getenv("FONTPACK_ALLOC_FAULT");
        fail_at = wanted ? std::strtol(wanted, nullptr, 10) : 0;
    }
    if (++calls == fail_at || size > fail_over)
        return refused();
    void* block = __libc_malloc(size);
    follow(block, __builtin_return_address(0));
    return block;
}

void* calloc(std::size_t count, std::size_t size)
{
    if (size && count > fail_over / size)
        return refused();
    void* block = __libc_calloc(count, size);
    follow(block, __builtin_return_address(0));
    return block;
}

void* realloc(void* block, std::size_t size)
{
    if (size > fail_over)
        return refused();
    void* moved = __libc_realloc(block, size);
    if (moved || size == 0) {
        forget(block);
        follow(moved, __builtin_return_address(0));
    }
    return moved;
}

void free(void* block)
{
    forget(block);
    __libc_free(block);
}

} // extern "C"

// A fault-injection library for the end-to-end tests (Linux, loaded with LD_PRELOAD): it
// stands in front of the C library's fopen, fread, fwrite, fflush, fclose, fseeko and ftello
// (and their 64-bit and fortified names), logs every call, and makes one of them fail.
//
//   FONTPACK_FAULT="FUNCTION STREAM N HOW PART REPEAT"
//     FUNCTION  fopen, fread, fwrite, fflush, fclose, fseeko or ftello
//     STREAM    the name the file was opened by, stdin, stdout, stderr, or * for any
//     N         the call to fail, counted from 1 among the calls of FUNCTION on STREAM
//     HOW       EIO or ENOSPC, set in errno and in the stream's error flag; or eof, which
//               makes a read stop short with no error, as at the end of a file; or SIGINT,
//               SIGTERM or SIGHUP, which the program is sent, as by a user, and then the call
//               goes on as it would have; or SIGKILL, which ends it there, as kill -9 does;
//               or SIGSTOP, which holds it there until it is sent SIGCONT, for a test to act
//               while a call is under way
//     PART      whole: nothing is moved; half: a read or write moves half of its bytes first
//     REPEAT    once, or always: every later call of FUNCTION on STREAM fails too
//   FONTPACK_FAULT_LOG=PATH
//     appends one line per call, "FUNCTION STREAM RESULT", RESULT being the bytes moved by
//     a read or write and the return value otherwise, then " failed" if this call was made
//     to fail.
//
// The calls inside stdio (its own write and read) cannot be reached from here, so a fault is
// made at the stdio call itself: the bytes that a failed write did not move never reach the
// file, as after a real EIO or ENOSPC.
#ifndef _GNU_SOURCE
#define _GNU_SOURCE
#endif
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct Fault {
    bool armed = false;
    char function[16] = "";
    char stream[256] = "";
    long nth = 0;
    int error = 0; // 0: an early end of file
    int signal = 0;
    bool half = false;
    bool always = false;
    long seen = 0;
};

Fault fault;
bool configured = false;
int log_fd = -1;

// The names of the streams opened so far, to match and to log.
struct Named {
    std::FILE* file;
    char name[256];
};
Named named[64];

void configure()
{
    if (configured)
        return;
    configured = true;
    if (const char* wanted = std::getenv("FONTPACK_FAULT")) {
        char how[16] = "", part[16] = "", repeat[16] = "";
        if (std::sscanf(wanted, "%15s %255s %ld %15s %15s %15s", fault.function, fault.stream,
                        &fault.nth, how, part, repeat) == 6) {
            fault.armed = true;
            fault.error = std::strcmp(how, "EIO") == 0      ? EIO
                          : std::strcmp(how, "ENOSPC") == 0 ? ENOSPC
                                                            : 0;
            fault.signal = std::strcmp(how, "SIGINT") == 0    ? SIGINT
                           : std::strcmp(how, "SIGTERM") == 0 ? SIGTERM
                           : std::strcmp(how, "SIGHUP") == 0  ? SIGHUP
                           : std::strcmp(how, "SIGKILL") == 0 ? SIGKILL
                           : std::strcmp(how, "SIGSTOP") == 0 ? SIGSTOP
                                                              : 0;
            fault.half = std::strcmp(part, "half") == 0;
            fault.always = std::strcmp(repeat, "always") == 0;
        }
    }
    if (const char* path = std::getenv("FONTPACK_FAULT_LOG")) {
        const int fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        // Out of the way of the numbers that the program's own files take.
        log_fd = fd < 0 ? -1 : fcntl(fd, F_DUPFD_CLOEXEC, 100);
        if (fd >= 0)
            close(fd);
    }
}

const char* name_of(std::FILE* file)
{
    if (file == nullptr)
        return "all";
    if (file == stdin)
        return "stdin";
    if (file == stdout)
        return "stdout";
    if (file == stderr)
        return "stderr";
    for (const Named& entry : named)
        if (entry.file == file)
            return entry.name;
    return "unknown";
}

void remember(std::FILE* file, const char* name)
{
    for (Named& entry : named)
        if (entry.file == nullptr) {
            entry.file = file;
            std::snprintf(entry.name, sizeof entry.name, "%s", name);
            return;
        }
}

void forget(std::FILE* file)
{
    for (Named& entry : named)
        if (entry.file == file)
            entry.file = nullptr;
}

// Whether this call of function on stream is to fail.
bool strikes(const char* function, const char* stream)
{
    configure();
    if (!fault.armed || std::strcmp(function, fault.function) != 0 ||
        (std::strcmp(fault.stream, "*") != 0 && std::strcmp(fault.stream, stream) != 0))
        return false;
    ++fault.seen;
    const bool now = fault.seen == fault.nth || (fault.always && fault.seen > fault.nth);
    if (now && fault.signal != 0) {
        raise(fault.signal);
        return false;
    }
    return now;
}

void log_call(const char* function, const char* stream, long long result, bool failed)
{
    configure();
    if (log_fd < 0)
        return;
    char line[400];
    const int n = std::snprintf(line, sizeof line, "%s %s %lld%s\n", function, stream, result,
                                failed ? " failed" : "");
    if (n > 0 && write(log_fd, line, static_cast<std::size_t>(n)) < 0) {
    }
}

// The stream fails as stdio's own calls would have left it.
void fail_stream(std::FILE* file)
{
    if (fault.error != 0) {
        file->_flags |= _IO_ERR_SEEN;
        errno = fault.error;
    } else {
        file->_flags |= _IO_EOF_SEEN;
    }
}

template <typename F>
F next(const char* name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

using Open = std::FILE* (*)(const char*, const char*);
using Move = std::size_t (*)(void*, std::size_t, std::size_t, std::FILE*);
using MoveOut = std::size_t (*)(const void*, std::size_t, std::size_t, std::FILE*);
using Stream = int (*)(std::FILE*);
using Seek = int (*)(std::FILE*, off_t, int);
using Tell = off_t (*)(std::FILE*);

std::FILE* open_file(const char* real, const char* path, const char* mode)
{
    if (strikes("fopen", path)) {
        log_call("fopen", path, 0, true);
        errno = fault.error != 0 ? fault.error : EIO;
        return nullptr;
    }
    static Open plain = next<Open>("fopen");
    static Open wide = next<Open>("fopen64");
    std::FILE* file = (std::strcmp(real, "fopen") == 0 ? plain : wide)(path, mode);
    if (file)
        remember(file, path);
    log_call("fopen", path, file ? 0 : -1, false);
    return file;
}

// read is the C library's own read, called for the bytes that the fault lets through.
template <typename Read>
std::size_t read_file(void* bytes, std::size_t size, std::size_t count, std::FILE* file,
                      Read read)
{
    const char* stream = name_of(file);
    if (!strikes("fread", stream)) {
        const std::size_t got = read(bytes, size, count);
        log_call("fread", stream, static_cast<long long>(got * size), false);
        return got;
    }
    const std::size_t got = fault.half ? read(bytes, size, count / 2) : 0;
    fail_stream(file);
    log_call("fread", stream, static_cast<long long>(got * size), true);
    return got;
}

int end_stream(const char* function, std::FILE* file, const char* real)
{
    const char* stream = name_of(file);
    const bool failing = strikes(function, stream);
    int result = EOF;
    if (std::strcmp(function, "fclose") == 0) {
        // A failed close still releases the stream, as stdio's does.
        forget(file);
        result = next<Stream>(real)(file);
        if (failing) {
            errno = fault.error != 0 ? fault.error : EIO;
            result = EOF;
        }
    } else if (failing) {
        if (file)
            fail_stream(file);
        errno = fault.error != 0 ? fault.error : EIO;
    } else {
        result = next<Stream>(real)(file);
    }
    log_call(function, stream, result, failing);
    return result;
}

int seek_file(const char* real, std::FILE* file, off_t offset, int whence)
{
    const char* stream = name_of(file);
    if (strikes("fseeko", stream)) {
        log_call("fseeko", stream, -1, true);
        errno = fault.error != 0 ? fault.error : EIO;
        return -1;
    }
    const int result = next<Seek>(real)(file, offset, whence);
    log_call("fseeko", stream, result, false);
    return result;
}

off_t tell_file(const char* real, std::FILE* file)
{
    const char* stream = name_of(file);
    if (strikes("ftello", stream)) {
        log_call("ftello", stream, -1, true);
        errno = fault.error != 0 ? fault.error : EIO;
        return -1;
    }
    const off_t result = next<Tell>(real)(file);
    log_call("ftello", stream, result, false);
    return result;
}

} // namespace

extern "C" {

std::FILE* fopen(const char* path, const char* mode) { return open_file("fopen", path, mode); }
std::FILE* fopen64(const char* path, const char* mode)
{
    return open_file("fopen64", path, mode);
}

std::size_t fread(void* bytes, std::size_t size, std::size_t count, std::FILE* file)
{
    static Move real = next<Move>("fread");
    return read_file(bytes, size, count, file, [&](void* to, std::size_t s, std::size_t c) {
        return real(to, s, c, file);
    });
}

// What a fortified build calls for fread.
std::size_t __fread_chk(void* bytes, std::size_t room, std::size_t size, std::size_t count,
                        std::FILE* file)
{
    using Checked = std::size_t (*)(void*, std::size_t, std::size_t, std::size_t, std::FILE*);
    static Checked real = next<Checked>("__fread_chk");
    return read_file(bytes, size, count, file, [&](void* to, std::size_t s, std::size_t c) {
        return real(to, room, s, c, file);
    });
}

std::size_t fwrite(const void* bytes, std::size_t size, std::size_t count, std::FILE* file)
{
    static MoveOut real = next<MoveOut>("fwrite");
    const char* stream = name_of(file);
    if (!strikes("fwrite", stream)) {
        const std::size_t put = real(bytes, size, count, file);
        log_call("fwrite", stream, static_cast<long long>(put * size), false);
        return put;
    }
    // What a write that fails halfway has moved reaches the file, at once or with the
    // stream's next flush.
    const std::size_t put = fault.half ? real(bytes, size, count / 2, file) : 0;
    fail_stream(file);
    log_call("fwrite", stream, static_cast<long long>(put * size), true);
    return put;
}

int fflush(std::FILE* file) { return end_stream("fflush", file, "fflush"); }
int fclose(std::FILE* file) { return end_stream("fclose", file, "fclose"); }

int fseeko(std::FILE* file, off_t offset, int whence)
{
    return seek_file("fseeko", file, offset, whence);
}
int fseeko64(std::FILE* file, off_t offset, int whence)
{
    return seek_file("fseeko64", file, offset, whence);
}
off_t ftello(std::FILE* file) { return tell_file("ftello", file); }
off_t ftello64(std::FILE* file) { return tell_file("ftello64", file); }
}

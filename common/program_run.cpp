#include "program_run.h"

#include <cstdio>

#if defined(_WIN32)
#include <filesystem>
#include <system_error>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fontpack {

bool start_run(ByteWriter& console)
{
    bool output_closed = false;
#if !defined(_WIN32)
    // open() takes the lowest free number, which is fd itself once those below it are held.
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        if (fd == 1)
            output_closed = true;
        if (open("/dev/null", O_RDWR) != fd)
            return false;
    }
#endif
    // On Windows the C runtime keeps descriptors 0, 1 and 2 for the standard streams even
    // when they have no handle, so no file can take them, and a write to a standard output
    // without a handle fails by itself.
    console.attach(stdout, output_closed);
    return true;
}

// An output that does not exist yet, the most common case, is no other file.
bool same_file(const char* input_name, const char* output_name)
{
#if defined(_WIN32)
    std::error_code unknown;
    return std::filesystem::equivalent(input_name, output_name, unknown);
#else
    // std::filesystem::equivalent does the same, but links a megabyte of the C++ runtime
    // into a program of a hundred kilobytes.
    struct stat input, output;
    return stat(input_name, &input) == 0 && stat(output_name, &output) == 0 &&
           input.st_dev == output.st_dev && input.st_ino == output.st_ino;
#endif
}

void report_error(ByteWriter& console, const char* action, const char* name)
{
    console.write("Error ");
    console.write(action);
    console.write(" ");
    console.write(name);
    console.write(".\n");
}

int end_run(ByteReader& input, const char* input_name, ByteWriter& output,
            const char* output_name, ByteWriter& console, int status)
{
    if (!input.close() && status == 0) {
        report_error(console, "reading", input_name);
        status = -1;
    }
    if (!output.close() && status == 0) {
        report_error(console, "writing", output_name);
        status = -1;
    }
    if (!console.close()) {
        std::fputs("Error writing standard output.\n", stderr);
        status = -1;
    }
    return status;
}

} // namespace fontpack

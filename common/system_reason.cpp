/*
 * Turns error numbers into words. Windows codes with a C counterpart go through an errno value to
 * system_reason, so both systems word them alike; the rest are looked up in the system's message
 * table.
 */
#include "system_reason.h"

#include <cerrno>
#include <system_error>

#ifdef _WIN32
#include <windows.h>

#include "named_file.h"
#endif

namespace fontpack {

std::string system_reason(int error) { return std::generic_category().message(error); }

#ifdef _WIN32

const char in_use_by_another_program[] = "in use by another program";

std::string windows_reason(unsigned long error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return system_reason(ENOENT);
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return in_use_by_another_program;
    case ERROR_ACCESS_DENIED:
        return system_reason(EACCES);
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return system_reason(EEXIST);
    case ERROR_FILENAME_EXCED_RANGE:
        return system_reason(ENAMETOOLONG);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return system_reason(ENOSPC);
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return system_reason(ENOMEM);
    case ERROR_TOO_MANY_OPEN_FILES:
        return system_reason(EMFILE);
    }
    // In UTF-16, so that the words of a system in any language come out in UTF-8 as the
    // names do.
    wchar_t* text = nullptr;
    // The system allocates the buffer and stores its address in text, hence the cast. Inserts such
    // as %1 stay as they are, since no arguments are passed for them.
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                       FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, static_cast<DWORD>(error), 0,
                                   reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    // Zero means no message was found: the number stands in, as in "error 12345", and text stays
    // null, which LocalFree accepts.
    std::string described = n > 0 ? utf8_name(text) : "error " + std::to_string(error);
    LocalFree(text);
    // System messages usually end in a full stop and a line break: "The handle is invalid.\r\n"
    // becomes "The handle is invalid", fit for use inside a longer line.
    while (!described.empty() && (described.back() == '\n' || described.back() == '\r' ||
                                  described.back() == '.' || described.back() == ' '))
        described.pop_back();
    return described;
}

#endif

} // namespace fontpack

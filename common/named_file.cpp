/*
 * Two builds of the same three calls. On Windows, names are converted between UTF-8 and UTF-16
 * around the system's wide calls, and an empty conversion result stands for failure; elsewhere the
 * bytes pass through unchanged. Both versions of the open leave the failure in errno as well as in
 * the reason, so a caller may use either.
 */
#include "named_file.h"

#include "system_reason.h"

#include <cerrno>

#ifdef _WIN32
#include <cstdlib>

#include <windows.h>

#include <shellapi.h>
#endif

namespace fontpack {

#ifdef _WIN32

namespace {

// Kept at namespace scope because an atexit handler takes no arguments.
UINT console_page_before = 0;

void restore_console_page() { SetConsoleOutputCP(console_page_before); }

bool is_console(DWORD which)
{
    DWORD mode;
    const HANDLE handle = GetStdHandle(which);
    // The null device is a character file too; only a console also has a mode to read.
    return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
           GetFileType(handle) == FILE_TYPE_CHAR && GetConsoleMode(handle, &mode);
}

} // namespace

std::wstring wide_name(const std::string& utf8)
{
    if (utf8.empty())
        return std::wstring();
    // Counts the UTF-16 units first; bytes that are no UTF-8 make this 0 instead of being
    // replaced.
    const int size = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                                         static_cast<int>(utf8.size()), nullptr, 0);
    if (size <= 0)
        return std::wstring();
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                        static_cast<int>(utf8.size()), &wide[0], size);
    return wide;
}

std::string utf8_name(const wchar_t* wide)
{
    // The length -1 counts the terminating zero: "Ω" gives 3, cut to 2 bytes below, and an empty
    // name gives 1.
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1)
        return std::string();
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, &utf8[0], size, nullptr, nullptr);
    utf8.pop_back(); // the terminating zero
    return utf8;
}

std::vector<std::string> program_arguments(int argc, char** argv)
{
    std::vector<std::string> words;
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide && count == argc) {
        for (int i = 0; i < count; ++i)
            words.push_back(utf8_name(wide[i]));
    } else {
        // Not to be had in UTF-16 (which only a broken start of the process would give): the
        // ANSI arguments, for what they are worth.
        words.assign(argv, argv + argc);
    }
    LocalFree(wide);
    return words;
}

void print_names_as_typed()
{
    if (!is_console(STD_OUTPUT_HANDLE) && !is_console(STD_ERROR_HANDLE))
        return;
    console_page_before = GetConsoleOutputCP();
    // The page belongs to the console and outlives the program, so it is restored at exit, but
    // only if it was changed here.
    if (console_page_before == CP_UTF8 || !SetConsoleOutputCP(CP_UTF8))
        return;
    std::atexit(restore_console_page);
}

std::FILE* open_named(const std::string& name, const char* mode, std::string& reason)
{
    const std::wstring wide = wide_name(name);
    const std::wstring wide_mode(mode, mode + std::char_traits<char>::length(mode));
    if (wide.empty()) {
        errno = name.empty() ? ENOENT : EINVAL;
        reason = system_reason(errno);
        return nullptr;
    }
    // Cleared so that a sharing error left by an earlier call is not taken for this one's.
    _doserrno = 0;
    std::FILE* file = _wfopen(wide.c_str(), wide_mode.c_str());
    if (!file) {
        const int error = errno;
        reason = _doserrno == ERROR_SHARING_VIOLATION || _doserrno == ERROR_LOCK_VIOLATION
                     ? in_use_by_another_program
                     : system_reason(error);
        errno = error;
    }
    return file;
}

#else

std::vector<std::string> program_arguments(int argc, char** argv)
{
    return std::vector<std::string>(argv, argv + argc);
}

void print_names_as_typed() {}

std::FILE* open_named(const std::string& name, const char* mode, std::string& reason)
{
    std::FILE* file = std::fopen(name.c_str(), mode);
    if (!file) {
        // Saved first, as building the reason may change errno.
        const int error = errno;
        reason = system_reason(error);
        errno = error;
    }
    return file;
}

#endif

} // namespace fontpack

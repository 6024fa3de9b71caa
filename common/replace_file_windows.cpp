#include "named_file.h"
#include "replace_file_system.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace fontpack::file_system {

namespace {

using Way = FileReplacement::Way;

constexpr std::size_t max_entry_name = 255; // UTF-16 units

// The temporary file that an interrupt removes, if any. The C runtime calls the handler on
// a thread of its own, so the handler leaves the file while the main thread holds the
// interrupts: a rewrite in place then keeps its complete copy.
wchar_t pending[32 * 1024];
volatile LONG holds = 0;
constexpr int interrupts[] = {SIGINT, SIGTERM, SIGBREAK};

void remove_pending(int signal)
{
    if (holds == 0 && pending[0] != L'\0')
        DeleteFileW(pending);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void set_handlers()
{
    static bool set = false;
    if (set)
        return;
    set = true;
    for (int signal : interrupts) {
        const auto old = std::signal(signal, remove_pending);
        if (old != SIG_DFL)
            std::signal(signal, old);
    }
}

std::string folder_of(const std::string& name)
{
    const std::size_t end = name.find_last_of("/\\:");
    return end == std::string::npos ? std::string() : name.substr(0, end + 1);
}

// A new file that may be deleted while it is open, as the interrupt handler does.
std::FILE* open_new(const std::wstring& name, DWORD flags, DWORD& error)
{
    const HANDLE handle = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL | flags, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        error = GetLastError();
        return nullptr;
    }
    const int fd = _open_osfhandle(reinterpret_cast<std::intptr_t>(handle), _O_BINARY);
    std::FILE* file = fd < 0 ? nullptr : _fdopen(fd, "w+b");
    if (!file) {
        error = ERROR_NOT_ENOUGH_MEMORY;
        if (fd < 0)
            CloseHandle(handle);
        else
            _close(fd);
        DeleteFileW(name.c_str());
    }
    return file;
}

} // namespace

bool find_destination(const std::string& name, Destination& destination, std::string&)
{
    const HANDLE handle = CreateFileW(wide_name(name).c_str(), 0,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        destination = {Way::rename, name, ""};
        return true;
    }
    BY_HANDLE_FILE_INFORMATION file{};
    const bool on_disk = GetFileType(handle) == FILE_TYPE_DISK &&
                         GetFileInformationByHandle(handle, &file) &&
                         !(file.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    CloseHandle(handle);
    if (!on_disk)
        destination = {Way::write_through, name, ""};
    else if (file.nNumberOfLinks > 1)
        destination = {Way::rewrite, name,
                       "it has " + std::to_string(file.nNumberOfLinks) + " hard links"};
    else
        destination = {Way::rename, name, ""};
    return true;
}

bool write_protected(const std::string& target, std::string& reason)
{
    const DWORD attributes = GetFileAttributesW(wide_name(target).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) ||
        !(attributes & FILE_ATTRIBUTE_READONLY))
        return false;
    reason = "it is write-protected: it has the read-only attribute";
    return true;
}

std::FILE* create_beside(const std::string& target, std::string& temporary, std::string& reason)
{
    set_handlers();
    const std::string folder = folder_of(target);
    const std::string entry = target.substr(folder.size());
    std::FILE* file = nullptr;
    DWORD error = ERROR_FILE_EXISTS;
    for (int attempt = 0; !file && error == ERROR_FILE_EXISTS && attempt < 100; ++attempt) {
        std::string name = "." + entry + "." + unforeseen_digits() + ".tmp";
        if (wide_name(name).size() > max_entry_name)
            name = name.substr(entry.size() + 1);
        temporary = folder + name;
        const std::wstring wide = wide_name(temporary);
        if (wide.size() >= sizeof pending / sizeof pending[0]) {
            error = ERROR_FILENAME_EXCED_RANGE;
            break;
        }
        file = open_new(wide, 0, error);
        if (file)
            std::memcpy(pending, wide.c_str(), (wide.size() + 1) * sizeof pending[0]);
    }
    if (!file) {
        temporary.clear();
        reason = "cannot create a file beside it: " + windows_reason(error);
    }
    return file;
}

std::FILE* create_anonymous(std::string& reason)
{
    wchar_t folder[MAX_PATH + 1];
    const DWORD n = GetTempPathW(MAX_PATH + 1, folder);
    DWORD error = n == 0 || n > MAX_PATH + 1 ? GetLastError() : ERROR_FILE_EXISTS;
    std::FILE* file = nullptr;
    for (int attempt = 0; !file && error == ERROR_FILE_EXISTS && attempt < 100; ++attempt)
        file = open_new(std::wstring(folder) + wide_name("fontpack-" + unforeseen_digits() +
                                                         ".tmp"),
                        FILE_FLAG_DELETE_ON_CLOSE, error);
    if (!file)
        reason = "cannot create a temporary file: " + windows_reason(error);
    return file;
}

// The attributes a user sets on a file and a new one would not have; the read-only one is
// put back by rename_over, as the new file must be written first.
constexpr DWORD kept_attributes = FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN |
                                  FILE_ATTRIBUTE_NOT_CONTENT_INDEXED | FILE_ATTRIBUTE_SYSTEM;

// A new file has the access rights that its folder gives, as the old one had unless they
// were set on it alone; Windows has no owner that a user could not give. The attributes are
// set on the open file, so that it never stands in the old one's place without them.
bool take_attributes(std::FILE* file, const std::string& target)
{
    const DWORD attributes = GetFileAttributesW(wide_name(target).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & kept_attributes))
        return true;
    FILE_BASIC_INFO basic{}; // times of zero are left as they are
    basic.FileAttributes = attributes & kept_attributes;
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
    // Attributes that cannot be set leave the new file's; they guard nothing.
    SetFileInformationByHandle(handle, FileBasicInfo, &basic, sizeof basic);
    return true;
}

bool sync(std::FILE* file, std::string& reason)
{
    if (_commit(_fileno(file)) == 0)
        return true;
    reason = system_reason(errno);
    return false;
}

// Whether another program holds the file open without letting it be removed, which a
// rename over it meets as a denied access.
static bool held_by_another(const std::wstring& name)
{
    const HANDLE handle =
        CreateFileW(name.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        CloseHandle(handle);
        return false;
    }
    return GetLastError() == ERROR_SHARING_VIOLATION;
}

// A read-only target, which the user chose to replace all the same, is not replaced by
// MoveFileEx: the attribute comes off for the move and goes back on the new file.
bool rename_over(const std::string& temporary, const std::string& target, std::string& reason)
{
    const std::wstring wide_target = wide_name(target);
    const DWORD attributes = GetFileAttributesW(wide_target.c_str());
    const bool read_only =
        attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
    if (read_only &&
        !SetFileAttributesW(wide_target.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY)) {
        reason = windows_reason(GetLastError());
        return false;
    }
    if (!MoveFileExW(wide_name(temporary).c_str(), wide_target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DWORD error = GetLastError();
        if (error == ERROR_ACCESS_DENIED && held_by_another(wide_target))
            error = ERROR_SHARING_VIOLATION;
        reason = windows_reason(error);
        if (read_only)
            SetFileAttributesW(wide_target.c_str(), attributes);
        return false;
    }
    pending[0] = L'\0';
    if (read_only) {
        const DWORD now = GetFileAttributesW(wide_target.c_str());
        if (now != INVALID_FILE_ATTRIBUTES)
            SetFileAttributesW(wide_target.c_str(), now | FILE_ATTRIBUTE_READONLY);
    }
    return true;
}

void remove_temporary(const std::string& temporary)
{
    pending[0] = L'\0';
    DeleteFileW(wide_name(temporary).c_str());
}

void forget_temporary(std::string& /*temporary*/) { pending[0] = L'\0'; }

InterruptsHeld::InterruptsHeld() { InterlockedIncrement(&holds); }
InterruptsHeld::~InterruptsHeld() { InterlockedDecrement(&holds); }

} // namespace fontpack::file_system

#include "scratch.h"

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#ifdef _WIN32
#include <process.h>
#include <windows.h>
#else
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "common/named_file.h"

namespace fs = std::filesystem;

static fs::path unique_folder()
{
    static std::atomic<unsigned> counter{0};
#ifdef _WIN32
    const unsigned long process = static_cast<unsigned long>(_getpid());
#else
    const unsigned long process = static_cast<unsigned long>(getpid());
#endif
    for (;;) {
        fs::path candidate = fs::temp_directory_path() /
                             ("fontpack-" + std::to_string(process) + "-" +
                              std::to_string(counter++));
        if (fs::create_directory(candidate))
            return candidate;
    }
}

Scratch::Scratch() : root_(unique_folder()), work_(root_ / "work")
{
    fs::create_directory(work_);
}

Scratch::~Scratch()
{
    std::error_code ignored;
    fs::current_path(fs::temp_directory_path(), ignored);
    fs::remove_all(root_, ignored);
}

void Scratch::write(const std::string& name, const std::string& bytes) const
{
    std::ofstream file(path(name), std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file.flush())
        throw std::runtime_error("cannot write " + path(name).string());
}

std::string Scratch::read(const std::string& name) const
{
    std::ifstream file(path(name), std::ios::binary);
    if (!file)
        throw std::runtime_error("cannot read " + path(name).string());
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

bool Scratch::exists(const std::string& name) const
{
    std::error_code ignored;
    return fs::exists(fs::symlink_status(path(name), ignored));
}

bool Scratch::make_pipe(const std::string& name) const
{
#ifdef _WIN32
    (void)name;
    return false;
#else
    return mkfifo(path(name).c_str(), 0600) == 0;
#endif
}

std::string line_feeds_only(const std::string& text)
{
    std::string lf;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            lf += text[i];
    return lf;
}

std::string read_whole(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

RunResult Scratch::run(const std::string& program, const RunOptions& options) const
{
    const fs::path out = root_ / "stdout";
    const fs::path err = root_ / "stderr";
    fs::current_path(work_);
    std::string command = "\"" + program + "\" > \"" + out.string() + "\" 2> \"" +
                          err.string() + "\"";
    if (!options.redirections.empty())
        command += " " + options.redirections;
    // exec: the assignments reach the program, and not the shell that starts it.
    if (!options.environment.empty())
        command = options.environment + " exec " + command;
#ifdef _WIN32
    // cmd.exe drops the outer quotes of a command line that starts with one. The wide call
    // passes on names outside the ANSI code page; bytes that are no UTF-8 go as they are.
    const std::string line = "\"" + command + "\"";
    const std::wstring wide = fontpack::wide_name(line);
    const int status = wide.empty() ? std::system(line.c_str()) : _wsystem(wide.c_str());
#else
    const int raw = std::system(command.c_str());
    const int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 1000 + raw;
#endif
    fs::current_path(root_);
    return {status, read_whole(out), read_whole(err)};
}

// Scratch::run quotes the program it is given: the words are joined so that the quotes it
// adds around them close the first and open the last, on a POSIX shell and on cmd alike.
RunResult run_words(const Scratch& scratch, const std::vector<std::string>& words,
                    const std::string& input)
{
    std::string command;
    for (std::size_t i = 0; i < words.size(); ++i)
        command += (i ? "\" \"" : "") + words[i];
    if (!input.empty())
        command += "\" <\"" + scratch.path(input).string();
    RunResult run = scratch.run(command);
    run.err = printed_text(run.err);
    return run;
}

std::string file_identity(const fs::path& path)
{
#ifdef _WIN32
    // FILE_FLAG_BACKUP_SEMANTICS opens folders too; no access is asked beyond the attributes.
    HANDLE file = CreateFileW(path.wstring().c_str(), 0,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return "";
    BY_HANDLE_FILE_INFORMATION info;
    const bool known = GetFileInformationByHandle(file, &info);
    CloseHandle(file);
    if (!known)
        return "";
    return std::to_string(info.dwVolumeSerialNumber) + ":" +
           std::to_string(info.nFileIndexHigh) + ":" + std::to_string(info.nFileIndexLow);
#else
    struct stat status;
    if (stat(path.c_str(), &status) != 0)
        return "";
    return std::to_string(status.st_dev) + ":" + std::to_string(status.st_ino);
#endif
}

const char* full_disk_device()
{
#ifdef _WIN32
    // Its nearest stand-in, a byte-range lock that denies other handles' writes, is not
    // enforced by wine, where the Windows build is tested.
    return nullptr;
#else
    return "/dev/full";
#endif
}

std::string console_text(const std::string& printed)
{
#ifdef _WIN32
    std::string shown;
    for (char c : printed) {
        if (c == '\n')
            shown += '\r';
        shown += c;
    }
    return shown;
#else
    return printed;
#endif
}

std::string printed_text(const std::string& shown)
{
#ifdef _WIN32
    std::string printed;
    for (std::size_t i = 0; i < shown.size(); ++i)
        if (!(shown[i] == '\r' && i + 1 < shown.size() && shown[i + 1] == '\n'))
            printed += shown[i];
    return printed;
#else
    return shown;
#endif
}

/*
 * Starts a server program as a child, reads the port and token from the first line it prints, and
 * lets a test signal it, wait for it and collect its output. Standard output comes through a pipe,
 * standard error goes to a file beside the folder. The constructor blocks until that first line is
 * complete or the output ends. The later calls share the process handle, the pipe and the recorded
 * exit status, and the destructor kills a child not yet seen to end.
 */
#include "server_process.h"

#include <chrono>
#include <regex>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#else
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "scratch.h"
#include "common/named_file.h"

namespace fs = std::filesystem;

namespace {

#ifdef _WIN32
// Windows hands a program one command line, not a list of words: quotes keep a word with blanks
// whole, and a quote inside it gets a backslash, so a"b becomes "a\"b".
std::string quoted(const std::string& word)
{
    std::string q = "\"";
    for (char c : word) {
        if (c == '"')
            q += '\\';
        q += c;
    }
    return q + "\"";
}
#endif

// The file for the standard error of a program run in folder: beside the folder, not in it,
// whether or not the folder's name ends in a slash.
fs::path error_file_beside(const fs::path& folder)
{
    // A path ending in a slash has an empty filename, so its parent is the folder itself: both
    // x/work and x/work/ lead to x/stderr-work.
    const fs::path named = folder.has_filename() ? folder : folder.parent_path();
    return named.parent_path() / ("stderr-" + named.filename().string());
}

} // namespace

ServerProcess::ServerProcess(const std::string& program, const std::vector<std::string>& words,
                             const fs::path& folder, const std::vector<std::string>& environment)
    : error_file_(error_file_beside(folder))
{
#ifdef _WIN32
    (void)environment;
    // The TRUE makes handles created with these attributes inheritable, which the child needs for
    // its output and error.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE read_end = nullptr, write_end = nullptr;
    CreatePipe(&read_end, &write_end, &inherit, 0);
    // The child gets the write end alone; the read end stays with this process.
    SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);
    HANDLE error = CreateFileW(error_file_.wstring().c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                               &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = write_end;
    startup.hStdError = error;
    std::string command = quoted(program);
    for (const std::string& word : words)
        command += " " + quoted(word);
    PROCESS_INFORMATION info{};
    // Wide, so that a FILE outside the ANSI code page reaches the program as it is.
    std::wstring wide_command = fontpack::wide_name(command);
    const std::wstring directory = folder.wstring();
    // A process group of its own, so that Ctrl+C can be sent to it alone. The group starts
    // with the console's Ctrl+C ignored, as a program does that a waiting shell started.
    if (CreateProcessW(nullptr, &wide_command[0], nullptr, nullptr, TRUE,
                       CREATE_NEW_PROCESS_GROUP, nullptr, directory.c_str(), &startup, &info)) {
        CloseHandle(info.hThread);
        process_ = info.hProcess;
    }
    // While this process held a write end of its own, reading the pipe would never come to an end,
    // even after the child had gone.
    CloseHandle(write_end);
    CloseHandle(error);
    output_ = read_end;
    auto read_byte = [this](char& c) {
        DWORD got = 0;
        return ReadFile(static_cast<HANDLE>(output_), &c, 1, &got, nullptr) && got == 1;
    };
#else
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0)
        return;
    pid_ = fork();
    if (pid_ == 0) {
        dup2(pipe_ends[1], 1);
        // Opened before chdir, so that a relative path still counts from the parent's directory.
        const int error = ::open(error_file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(error, 2);
        close(pipe_ends[0]);
        close(pipe_ends[1]);
        if (chdir(folder.c_str()) != 0)
            _exit(127);
        // putenv keeps the pointer rather than a copy; the strings live in the child's copy of
        // memory until execv, and the parent's environment is untouched.
        for (const std::string& assignment : environment)
            putenv(const_cast<char*>(assignment.c_str()));
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& word : words)
            argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        // No search through PATH, and a relative program path counts from folder, since chdir came
        // first.
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    // As long as the parent kept this end open, its reads would never see the end of the output.
    close(pipe_ends[1]);
    output_ = pipe_ends[0];
    auto read_byte = [this](char& c) { return read(output_, &c, 1) == 1; };
#endif
    char c;
    // One byte at a time, so that nothing after the line feed is taken from the pipe:
    // rest_of_output finds it there.
    while (read_byte(c) && c != '\n')
        first_line_ += c;
    if (!first_line_.empty() && first_line_.back() == '\r')
        first_line_.pop_back();
    // The whole line has to match, with a token of exactly 32 lowercase hexadecimal digits;
    // otherwise port_ and token_ keep their initial values.
    static const std::regex address(".* at http://127\\.0\\.0\\.1:([0-9]+)/#([0-9a-f]{32})");
    std::smatch match;
    if (std::regex_match(first_line_, match, address)) {
        port_ = std::stoi(match[1]);
        token_ = match[2];
    }
}

ServerProcess::~ServerProcess()
{
    // A child already reaped is not signalled again, as its pid may belong to another process by
    // then. The wait after the kill reaps the child.
    if (!ended_) {
        kill();
        wait(10);
    }
#ifdef _WIN32
    if (process_)
        CloseHandle(static_cast<HANDLE>(process_));
    if (output_)
        CloseHandle(static_cast<HANDLE>(output_));
#else
    if (output_ >= 0)
        close(output_);
#endif
    std::error_code ignored;
    fs::remove(error_file_, ignored);
}

// Gives the exit status once the child has ended, and remembers it for later calls. When the time
// runs out, ended_ stays false and status_ is returned as it stood, so the call can be repeated.
int ServerProcess::wait(int seconds)
{
    if (ended_)
        return status_;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
#ifdef _WIN32
    if (!process_)
        return status_;
    if (WaitForSingleObject(static_cast<HANDLE>(process_), 1000u * seconds) != WAIT_OBJECT_0)
        return status_;
    DWORD code = 0;
    GetExitCodeProcess(static_cast<HANDLE>(process_), &code);
    status_ = static_cast<int>(code);
    ended_ = true;
#else
    if (pid_ <= 0)
        return status_;
    for (;;) {
        int raw = 0;
        const pid_t done = waitpid(pid_, &raw, WNOHANG);
        if (done == pid_) {
            // Death by a signal is set apart from exit statuses, which stop at 255: SIGKILL, 9,
            // gives 1009.
            status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 1000 + WTERMSIG(raw);
            ended_ = true;
            break;
        }
        // Checked after waitpid, so even a wait of 0 seconds looks at the child once.
        if (done < 0 || std::chrono::steady_clock::now() > deadline)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
#endif
    (void)deadline;
    return status_;
}

void ServerProcess::kill()
{
#ifdef _WIN32
    if (process_)
        TerminateProcess(static_cast<HANDLE>(process_), 137);
#else
    // A pid of 0 or -1 would send the signal to the caller's own process group or to every process
    // it may signal.
    if (pid_ > 0)
        ::kill(pid_, SIGKILL);
#endif
}

bool ServerProcess::interrupt(int signal)
{
#ifdef _WIN32
    // The group's id is its first process's.
    (void)signal;
    return process_ &&
           GenerateConsoleCtrlEvent(CTRL_C_EVENT, GetProcessId(static_cast<HANDLE>(process_)));
#else
    // Signal 0 stands for the default, SIGINT.
    return pid_ > 0 && ::kill(pid_, signal == 0 ? SIGINT : signal) == 0;
#endif
}

std::string ServerProcess::errors() const
{
    return printed_text(read_whole(error_file_));
}

// Reads until every write end of the pipe is closed, so it blocks while the server still runs.
std::string ServerProcess::rest_of_output()
{
    std::string rest;
    char chunk[4096];
#ifdef _WIN32
    DWORD got = 0;
    while (ReadFile(static_cast<HANDLE>(output_), chunk, sizeof chunk, &got, nullptr) && got > 0)
        rest.append(chunk, got);
#else
    ssize_t got;
    while ((got = read(output_, chunk, sizeof chunk)) > 0)
        rest.append(chunk, static_cast<std::size_t>(got));
#endif
    // Converted in one go at the end, so a CR LF split between two chunks is still seen as a pair.
    return printed_text(rest);
}

/*
 * Runs the folder reader as user and group 65534 with its output going to a report file, then ends
 * it and hands back what it reported. The constructor returns once the report has text, or after
 * about five seconds without any. stop ends and reaps the child, and the destructor calls it if
 * nobody has. Built without FOLDER_READER, no process is started and unavailable gives the reason.
 */
#include "other_user.h"

#include <cstdlib>
#include <string>

#ifdef FOLDER_READER
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "scratch.h"

std::string OtherUser::unavailable()
{
#ifndef FOLDER_READER
    return "the folder reader is built for Linux alone";
#else
    if (geteuid() != 0)
        return "reading as another user needs root, to become nobody";
    if (std::system("setpriv --version >/dev/null 2>&1") != 0)
        return "setpriv is not installed (Debian: util-linux)";
    return "";
#endif
}

OtherUser::OtherUser(const std::filesystem::path& folder, const std::filesystem::path& report)
    : report_(report)
{
#ifdef FOLDER_READER
    // Opened before the change of user, so the reader needs no right to the report's path.
    // O_CLOEXEC drops this descriptor at exec, while the copy that dup2 makes stays open.
    const int out = open(report.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0)
        return;
    pid_ = fork();
    if (pid_ == 0) {
        dup2(out, STDOUT_FILENO);
        execlp("setpriv", "setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--",
               FOLDER_READER, folder.c_str(), static_cast<char*>(nullptr));
        // Reached only when setpriv could not be started; _exit leaves alone the exit handlers and
        // stdio buffers copied from the parent.
        _exit(127);
    }
    close(out);
    // Until it has begun.
    for (int waited = 0; waited < 500 && read_whole(report_).empty(); ++waited)
        usleep(10000);
#else
    (void)folder;
#endif
}

OtherUser::~OtherUser()
{
    if (pid_ > 0)
        stop();
}

std::string OtherUser::stop()
{
#ifndef FOLDER_READER
    return "";
#else
    if (pid_ <= 0)
        return "the reader did not start";
    // setpriv replaces itself with the reader, so this pid is the reader's own.
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    // Keeps the destructor, or a second stop, from signalling a pid already reaped.
    pid_ = -1;
    const std::string report = read_whole(report_);
    // The first line only announces the start; the result is what follows it.
    const std::size_t begun = report.find('\n');
    if (report.compare(0, 8, "reading ") != 0 || begun == std::string::npos ||
        !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "the reader failed (status " + std::to_string(status) + "): " + report;
    return report.substr(begun + 1);
#endif
}

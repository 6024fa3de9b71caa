#include "browser.h"

#include <cstdio>
#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#else
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
extern char** environ;
#endif

namespace fontpack {

#ifdef _WIN32

BrowserLaunch::~BrowserLaunch() = default;

bool BrowserLaunch::open(const std::string& url)
{
    // The address is plain ASCII; ShellExecute hands it to the registered browser.
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteA(nullptr, "open", url.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    return result > 32;
}

#else

BrowserLaunch::~BrowserLaunch()
{
    if (!page_.empty())
        unlink(page_.c_str());
    if (!folder_.empty())
        rmdir(folder_.c_str());
}

bool BrowserLaunch::open(const std::string& url)
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const char* temporary = std::getenv("TMPDIR");
    std::string pattern = runtime && *runtime ? runtime : temporary && *temporary ? temporary
                                                                                  : "/tmp";
    pattern += "/fontedit-XXXXXX";
    // A folder that only this user may enter, so that no one else reads the token in it.
    if (mkdtemp(&pattern[0]) == nullptr)
        return false;
    folder_ = pattern;
    page_ = folder_ + "/open.html";
    const int fd = ::open(page_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const std::string html = "<!DOCTYPE html><meta charset=\"utf-8\"><title>fontedit</title>"
                             "<meta http-equiv=\"refresh\" content=\"0; url=" + url +
                             "\"><a href=\"" + url + "\">fontedit</a>\n";
    const bool written = write(fd, html.data(), html.size()) == static_cast<ssize_t>(html.size());
    if (close(fd) != 0 || !written)
        return false;

    const std::string target = "file://" + page_;
    char program[] = "xdg-open";
    char* argv[] = {program, const_cast<char*>(target.c_str()), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, program, nullptr, nullptr, argv, environ) != 0)
        return false;
    // Reaped when it ends, so that no zombie is left while the editor runs.
    std::thread([child] {
        int status = 0;
        waitpid(child, &status, 0);
    }).detach();
    return true;
}

#endif

} // namespace fontpack

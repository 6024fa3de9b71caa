#include "replace_file_system.h"

#include <cerrno>
#include <climits>
#include <cstring>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/magic.h>
#include <sys/vfs.h>
#endif

namespace fontpack::file_system {

namespace {

using Way = FileReplacement::Way;

// As many links as the system itself follows in one name.
constexpr int max_links = 40;
// The longest name of one folder entry on the usual file systems.
constexpr std::size_t max_entry_name = 255;

// The temporary file that an interrupt removes, if any. Only changed while the interrupts
// are held.
char pending[PATH_MAX + 1];
constexpr int interrupts[] = {SIGINT, SIGTERM, SIGHUP};

void remove_pending(int signal)
{
    if (pending[0] != '\0')
        unlink(pending);
    // The handler was set for one call: the signal now ends the run as it would have.
    raise(signal);
}

void set_handlers()
{
    static bool set = false;
    if (set)
        return;
    set = true;
    struct sigaction action {};
    action.sa_handler = remove_pending;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int signal : interrupts)
        sigaddset(&action.sa_mask, signal);
    for (int signal : interrupts) {
        struct sigaction old {};
        if (sigaction(signal, nullptr, &old) == 0 && !(old.sa_flags & SA_SIGINFO) &&
            old.sa_handler == SIG_DFL)
            sigaction(signal, &action, nullptr);
    }
}

// The part of a name up to its last slash, slash included; empty for a name in the current
// folder.
std::string folder_of(const std::string& name)
{
    const std::size_t slash = name.rfind('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

// A link in /proc stands for an open file of a process (/proc/self/fd/1, where /dev/stdout
// leads) and may name a pipe or a file that has no name left: it is written as it is.
bool is_process_link(const std::string& link)
{
#ifdef __linux__
    const std::string folder = folder_of(link);
    struct statfs system {};
    return statfs(folder.empty() ? "." : folder.c_str(), &system) == 0 &&
           system.f_type == PROC_SUPER_MAGIC;
#else
    // Elsewhere /dev/fd/N is a device.
    (void)link;
    return false;
#endif
}

} // namespace

bool find_destination(const std::string& name, Destination& destination, std::string& reason)
{
    std::string at = name;
    for (int links = 0;; ++links) {
        struct stat status {};
        // Nothing there (or nothing that can be seen): the file is made new, and making it
        // tells what is wrong.
        if (lstat(at.c_str(), &status) != 0) {
            destination = {Way::rename, at, ""};
            return true;
        }
        if (S_ISREG(status.st_mode)) {
            if (status.st_nlink > 1)
                destination = {Way::rewrite, at,
                               "it has " + std::to_string(status.st_nlink) + " hard links"};
            else
                destination = {Way::rename, at, ""};
            return true;
        }
        if (!S_ISLNK(status.st_mode) || is_process_link(at)) {
            destination = {Way::write_through, at, ""};
            return true;
        }
        if (links == max_links) {
            reason = "cannot follow its links: " + system_reason(ELOOP);
            return false;
        }
        char link[PATH_MAX];
        const ssize_t n = readlink(at.c_str(), link, sizeof link);
        if (n < 0 || static_cast<std::size_t>(n) == sizeof link) {
            reason = "cannot follow its link: " + system_reason(n < 0 ? errno : ENAMETOOLONG);
            return false;
        }
        // A relative link is read from the folder it is in.
        at = link[0] == '/' ? std::string(link, static_cast<std::size_t>(n))
                            : folder_of(at) + std::string(link, static_cast<std::size_t>(n));
    }
}

std::FILE* create_beside(const std::string& target, std::string& temporary, std::string& reason)
{
    set_handlers();
    const std::string folder = folder_of(target);
    const std::string entry = target.substr(folder.size());
    const std::string process = std::to_string(static_cast<unsigned long>(getpid()));
    int fd = -1;
    int error = EEXIST;
    for (int attempt = 0; fd < 0 && error == EEXIST && attempt < 100; ++attempt) {
        // ".font.txt.4711.0.tmp", or ".4711.0.tmp" where the target's name is too long.
        std::string name = "." + entry + "." + process + "." + std::to_string(attempt) + ".tmp";
        if (name.size() > max_entry_name)
            name = name.substr(entry.size() + 1);
        temporary = folder + name;
        if (temporary.size() >= sizeof pending) {
            error = ENAMETOOLONG;
            break;
        }
        InterruptsHeld held;
        fd = ::open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL, 0666);
        error = errno;
        if (fd >= 0)
            std::memcpy(pending, temporary.c_str(), temporary.size() + 1);
    }
    std::FILE* file = fd < 0 ? nullptr : fdopen(fd, "w+b");
    if (fd >= 0 && !file) {
        error = errno;
        close(fd);
        remove_temporary(temporary);
    }
    if (!file) {
        temporary.clear();
        reason = "cannot create a file beside it: " + system_reason(error);
    }
    return file;
}

std::FILE* create_anonymous(std::string& reason)
{
    std::FILE* file = std::tmpfile();
    if (!file)
        reason = "cannot create a temporary file: " + system_reason(errno);
    return file;
}

bool take_attributes(std::FILE* file, const std::string& target)
{
    struct stat status {};
    if (stat(target.c_str(), &status) != 0)
        return true;
    const int fd = fileno(file);
    if (fchown(fd, status.st_uid, status.st_gid) != 0)
        return false;
    // After the owner, whose change clears the set-user-ID and set-group-ID bits. A mode
    // that cannot be set leaves the new file's, which the umask made.
    fchmod(fd, status.st_mode & 07777);
    return true;
}

bool sync(std::FILE* file, std::string& reason)
{
    if (fsync(fileno(file)) == 0)
        return true;
    reason = system_reason(errno);
    return false;
}

bool rename_over(const std::string& temporary, const std::string& target, std::string& reason)
{
    {
        InterruptsHeld held;
        if (rename(temporary.c_str(), target.c_str()) != 0) {
            reason = system_reason(errno);
            return false;
        }
        pending[0] = '\0';
    }
    // The new entry on the disk too; a folder that cannot be synced has been seen on network
    // file systems, and the file's own content is there already.
    const std::string folder = folder_of(target);
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
    return true;
}

void remove_temporary(const std::string& temporary)
{
    InterruptsHeld held;
    unlink(temporary.c_str());
    pending[0] = '\0';
}

void forget_temporary()
{
    InterruptsHeld held;
    pending[0] = '\0';
}

InterruptsHeld::InterruptsHeld()
{
    sigset_t held;
    sigemptyset(&held);
    for (int signal : interrupts)
        sigaddset(&held, signal);
    sigprocmask(SIG_BLOCK, &held, &saved_);
}

InterruptsHeld::~InterruptsHeld() { sigprocmask(SIG_SETMASK, &saved_, nullptr); }

} // namespace fontpack::file_system

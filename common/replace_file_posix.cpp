#include "replace_file_system.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <exception>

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

// How many taken names a temporary file passes over before it gives up: with names that no
// one can guess, only a folder full of them.
constexpr int max_name_attempts = 100;

// A hidden name beside target for its temporary file: ".font.txt.0123456789abcdef.tmp", or
// ".0123456789abcdef.tmp" where the target's name is too long.
std::string temporary_name(const std::string& target)
{
    const std::string folder = folder_of(target);
    const std::string entry = target.substr(folder.size());
    std::string name = "." + entry + "." + unforeseen_digits() + ".tmp";
    if (name.size() > max_entry_name)
        name = name.substr(entry.size() + 1);
    return folder + name;
}

// The temporary file of the replacement under way, through a descriptor of its own that
// outlives the stream's: for the mode that it is given just before the rename and, while it
// has no name (Linux's O_TMPFILE), for the link that gives it one.
struct Temporary {
    int fd = -1;
    std::string name;   // the name it has, or takes when it is given one
    std::string target; // the file it is made beside
    bool unnamed = false;
    bool mode_wanted = false;
    mode_t mode = 0;
};
Temporary current;

void release_current()
{
    if (current.fd >= 0)
        close(current.fd);
    current = Temporary();
}

std::string descriptor_path(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// A file in the folder that has no name, and so leaves nothing behind if the run is killed;
// -1 where the system or the folder's file system has none, or the link through /proc that
// names it later is missing.
int create_unnamed(const std::string& folder, mode_t mode)
{
#ifdef O_TMPFILE
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC,
                          mode);
    if (fd < 0)
        return -1;
    struct stat linkable {};
    if (stat(descriptor_path(fd).c_str(), &linkable) == 0)
        return fd;
    close(fd);
#else
    (void)folder;
    (void)mode;
#endif
    return -1;
}

// Links the unnamed file to its name, from then on removed on an interrupt; with the
// interrupts held. A name taken since it was chosen gives way to another one. False, with
// errno, if it cannot be.
bool give_name()
{
    for (int attempt = 0;; ++attempt) {
        if (linkat(AT_FDCWD, descriptor_path(current.fd).c_str(), AT_FDCWD,
                   current.name.c_str(), AT_SYMLINK_FOLLOW) == 0)
            break;
        if (errno != EEXIST || attempt == max_name_attempts)
            return false;
        current.name = temporary_name(current.target);
    }
    std::memcpy(pending, current.name.c_str(), current.name.size() + 1);
    current.unnamed = false;
    return true;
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

// Whether the link at, whose status is given, is one that another user may have made to
// lead this one's write astray: in a folder that all may write, with the sticky bit, made by
// neither this user nor the folder's owner.
bool untrusted_link(const std::string& at, const struct stat& link)
{
    const std::string folder = folder_of(at);
    struct stat status {};
    if (stat(folder.empty() ? "." : folder.c_str(), &status) != 0)
        return false;
    const bool shared = (status.st_mode & S_ISVTX) && (status.st_mode & S_IWOTH);
    return shared && link.st_uid != geteuid() && link.st_uid != status.st_uid;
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
        if (untrusted_link(at, status)) {
            reason = "it is a link of another user's in a folder that all may write (sticky): "
                     "not followed, as it could lead the write to a file of this user's";
            return false;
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

bool write_protected(const std::string& target, std::string& reason)
{
    // A file that is not there, or cannot be seen, is made, and making it says what is wrong.
    struct stat status {};
    if (stat(target.c_str(), &status) != 0)
        return false;
    // The effective user and groups, by which the rename that follows is judged; root passes.
    // Only the file's own permissions count here: any other fault (a read-only file system,
    // an immutable file) comes out where the file is written.
    if (faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) == 0 || errno != EACCES)
        return false;
    reason = "it is write-protected: this user has no write permission on it";
    return true;
}

std::FILE* create_beside(const std::string& target, std::string& temporary, std::string& reason)
{
    set_handlers();
    release_current();
    const std::string folder = folder_of(target);
    // Private from the first byte: no other user reads the content of a file that is not
    // theirs to read, whatever they opened while it was being written. A file made new may
    // take the umask's mode at once, as it is no more readable than what it becomes.
    struct stat status {};
    const bool exists = stat(target.c_str(), &status) == 0;
    const mode_t mode = exists ? status.st_mode & 0600 : 0666;
    // A file rewritten in place keeps this one under its name when the rewrite fails.
    const bool unnamed_wanted = !(exists && status.st_nlink > 1);
    int fd = -1;
    int error = EEXIST;
    temporary = temporary_name(target);
    if (temporary.size() >= sizeof pending) {
        error = ENAMETOOLONG;
    } else if (unnamed_wanted && (fd = create_unnamed(folder, mode)) >= 0) {
        // The name is only a first choice: it is taken when the file is linked (give_name).
        current.unnamed = true;
    } else {
        for (int attempt = 0; fd < 0 && error == EEXIST && attempt < max_name_attempts;
             ++attempt) {
            if (attempt > 0)
                temporary = temporary_name(target);
            InterruptsHeld held;
            fd = ::open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
            error = errno;
            if (fd >= 0)
                std::memcpy(pending, temporary.c_str(), temporary.size() + 1);
        }
    }
    std::FILE* file = nullptr;
    if (fd >= 0) {
        current.fd = fcntl(fd, F_DUPFD_CLOEXEC, 0);
        current.name = temporary;
        current.target = target;
        file = current.fd < 0 ? nullptr : fdopen(fd, "w+b");
        if (!file) {
            error = errno;
            close(fd);
            remove_temporary(temporary);
        }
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
    // The owner at once, which decides how the file is replaced; as the file can be read by
    // its owner alone until the rename, giving it the target's owner shows nothing to anyone
    // who cannot read the target.
    if (fchown(fileno(file), status.st_uid, status.st_gid) != 0) {
        // It is rewritten in place, and keeps its content under its name if that fails.
        if (current.unnamed) {
            InterruptsHeld held;
            give_name();
        }
        return false;
    }
    // The mode only before the rename, as it may let others read it.
    current.mode = status.st_mode & 07777;
    current.mode_wanted = true;
    return true;
}

bool sync(std::FILE* file, std::string& reason)
{
    if (fsync(fileno(file)) == 0)
        return true;
    reason = system_reason(errno);
    return false;
}

// The file's own name rather than temporary, which an unnamed file may not have taken.
bool rename_over(const std::string& /*temporary*/, const std::string& target,
                 std::string& reason)
{
    {
        InterruptsHeld held;
        // After the owner, whose change clears the set-user-ID and set-group-ID bits. A mode
        // that cannot be set leaves the file private. The target's mode as it is now, not as
        // it was at the start: one changed during a long write is the one its owner wants.
        if (current.mode_wanted) {
            struct stat now {};
            if (stat(target.c_str(), &now) == 0)
                current.mode = now.st_mode & 07777;
            fchmod(current.fd, current.mode);
        }
        // Named only now, so that nothing of it stays should the run be killed before.
        if (current.unnamed && !give_name()) {
            reason = system_reason(errno);
            return false;
        }
        if (rename(current.name.c_str(), target.c_str()) != 0) {
            reason = system_reason(errno);
            return false;
        }
        pending[0] = '\0';
    }
    release_current();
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
    // An unnamed file goes with its last descriptor; the name it was to take is not its own,
    // nor is the first choice of one that took another.
    if (!current.unnamed)
        unlink((current.name.empty() ? temporary : current.name).c_str());
    pending[0] = '\0';
    release_current();
}

void forget_temporary(std::string& temporary)
{
    InterruptsHeld held;
    if (current.unnamed)
        give_name();
    if (!current.name.empty())
        temporary = current.name;
    pending[0] = '\0';
    release_current();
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

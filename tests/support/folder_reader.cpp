// What another user of the machine can read of the files that appear in a folder while a
// program writes there (Linux; the tests start it as the user nobody):
//
//   folder_reader FOLDER
//
// Until SIGTERM it lists FOLDER over and over and tries, again and again, to open the last few
// names it has seen there, as a reader does who expects a name to come back, and the names
// that the latest of them would have if its first number counted up by 1 to 8, as process
// numbers do. A file it opens it keeps open (once) and reads again on every round, as a
// descriptor opened once goes on reading what is written later. It prints "reading FOLDER"
// once it has begun, and at SIGTERM a line "NAME BYTES" for each of the first 10 files it
// opened, BYTES being the most it read of it, and how many more it opened; then it ends with
// status 0. Nothing printed after the first line means that it opened nothing.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

namespace {

volatile sig_atomic_t stopped = 0;

void stop(int) { stopped = 1; }

struct Opened {
    std::string name;
    int fd;
    dev_t device;
    ino_t file;
    long long most; // the most bytes read in one pass
};

long long bytes_in(int fd)
{
    char buffer[64 * 1024];
    long long total = 0;
    for (off_t at = 0;;) {
        const ssize_t n = pread(fd, buffer, sizeof buffer, at);
        if (n <= 0)
            return total;
        total += n;
        at += n;
    }
}

// The names in the folder now, but for "." and "..".
std::vector<std::string> listing(const char* folder)
{
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder)) {
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        closedir(dir);
    }
    return names;
}

// The names that name would have with its first number raised by 1 to 8.
std::vector<std::string> counted_up(const std::string& name)
{
    const std::size_t from = name.find_first_of("0123456789");
    if (from == std::string::npos)
        return {};
    const std::size_t to = std::min(name.find_first_not_of("0123456789", from), name.size());
    if (to - from > 9)
        return {};
    const long number = std::stol(name.substr(from, to - from));
    std::vector<std::string> names;
    for (long step = 1; step <= 8; ++step)
        names.push_back(name.substr(0, from) + std::to_string(number + step) + name.substr(to));
    return names;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: folder_reader FOLDER\n");
        return 2;
    }
    struct sigaction action {};
    action.sa_handler = stop;
    sigaction(SIGTERM, &action, nullptr);
    const std::string folder = argv[1];
    std::printf("reading %s\n", folder.c_str());
    std::fflush(stdout);
    constexpr std::size_t remembered = 8;
    constexpr std::size_t most_open = 512;
    constexpr int tries_a_round = 64;
    std::deque<std::string> recent;
    std::vector<Opened> opened;
    std::size_t first_open = 0;
    const auto try_open = [&](const std::string& name) {
        const int fd = open((folder + "/" + name).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0)
            return;
        struct stat status {};
        fstat(fd, &status);
        for (std::size_t i = first_open; i < opened.size(); ++i)
            if (opened[i].device == status.st_dev && opened[i].file == status.st_ino) {
                close(fd);
                return;
            }
        if (opened.size() - first_open == most_open) {
            close(opened[first_open].fd);
            opened[first_open++].fd = -1;
        }
        opened.push_back({name, fd, status.st_dev, status.st_ino, bytes_in(fd)});
    };
    std::vector<std::string> guessed;
    while (!stopped) {
        for (const std::string& name : listing(folder.c_str())) {
            if (std::find(recent.begin(), recent.end(), name) == recent.end()) {
                recent.push_back(name);
                if (recent.size() > remembered)
                    recent.pop_front();
                guessed = counted_up(name);
            }
        }
        for (int round = 0; round < tries_a_round && !stopped; ++round) {
            for (const std::string& name : recent)
                try_open(name);
            for (const std::string& name : guessed)
                try_open(name);
        }
        for (Opened& file : opened)
            if (file.fd >= 0)
                file.most = std::max(file.most, bytes_in(file.fd));
    }
    constexpr std::size_t shown = 10;
    for (std::size_t i = 0; i < opened.size() && i < shown; ++i)
        std::printf("%s %lld\n", opened[i].name.c_str(), opened[i].most);
    if (opened.size() > shown)
        std::printf("and %zu files more\n", opened.size() - shown);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

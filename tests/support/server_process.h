// fontedit started in the background, as a user starts it: its first line read from its
// standard output for the port and the token, its standard error kept in a file, and its end
// awaited, or forced as by kill -9.
#ifndef TESTS_SUPPORT_SERVER_PROCESS_H
#define TESTS_SUPPORT_SERVER_PROCESS_H

#include <filesystem>
#include <string>
#include <vector>

class ServerProcess {
public:
    // Runs program with the words in folder; environment is "NAME=value" assignments for it
    // alone (POSIX only). The first line is read at once; started() tells whether it came.
    ServerProcess(const std::string& program, const std::vector<std::string>& words,
                  const std::filesystem::path& folder,
                  const std::vector<std::string>& environment = {});
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    bool started() const { return port_ > 0; }
    const std::string& first_line() const { return first_line_; }
    int port() const { return port_; }
    const std::string& token() const { return token_; }
#ifndef _WIN32
    int pid() const { return pid_; }
#endif

    // Waits up to seconds for the end; its exit status, or -1000 when it did not end.
    int wait(int seconds);
    // Sends it Ctrl+C (SIGINT), or the POSIX signal given (a closed terminal's SIGHUP); on
    // Windows the console's Ctrl+C. False where it cannot be sent (Windows without a console).
    bool interrupt(int signal = 0);
    // Ends it at once, with no chance to tidy up (SIGKILL, TerminateProcess).
    void kill();
    // Everything it printed on standard error, once it has ended.
    std::string errors() const;
    // The rest of its standard output, once it has ended.
    std::string rest_of_output();

private:
    std::filesystem::path error_file_;
    std::string first_line_;
    int port_ = 0;
    std::string token_;
    bool ended_ = false;
    int status_ = -1000;
#ifdef _WIN32
    void* process_ = nullptr;
    void* output_ = nullptr;
#else
    int pid_ = -1;
    int output_ = -1;
#endif
};

#endif

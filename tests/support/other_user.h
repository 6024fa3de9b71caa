// Another user of the machine, nobody, reading a folder while a program writes there
// (tests/support/folder_reader.cpp): Linux, where the tests run as root and setpriv is
// installed.
#ifndef TESTS_SUPPORT_OTHER_USER_H
#define TESTS_SUPPORT_OTHER_USER_H

#include <filesystem>
#include <string>

class OtherUser {
public:
    // Why no other user can be had here, or empty if one can.
    static std::string unavailable();

    // Starts reading folder; report is a file it prints to, outside the folder.
    OtherUser(const std::filesystem::path& folder, const std::filesystem::path& report);
    ~OtherUser();
    OtherUser(const OtherUser&) = delete;
    OtherUser& operator=(const OtherUser&) = delete;

    // Stops the reader: a line "NAME BYTES" for every file of the folder that it could open,
    // with the most bytes it read of it; empty if it opened none, and a complaint if it never
    // began or did not end well.
    std::string stop();

private:
    std::filesystem::path report_;
    int pid_ = -1;
};

#endif

// What another user of the machine, without the token, or a page with a bug, with it, can
// send to fontedit: hundreds of idle connections opened again as they close, which must not
// keep the page's requests waiting, and bodies of every framing far past the cap, which must
// be refused without the server growing.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/fontedit_session.h"
#include "tests/support/raw_socket.h"

#ifndef _WIN32
#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace {

using Clock = std::chrono::steady_clock;

// The save cap: 65,536 records of 13 bytes.
constexpr std::size_t save_cap = 851968;

// Connections that send nothing, each opened again as soon as the server closes it, until
// the flood is stopped.
class IdleFlood {
public:
    IdleFlood(int port, std::size_t count) : port_(port), sockets_(count, INVALID_SOCKET)
    {
#ifndef _WIN32
        rlimit files{};
        getrlimit(RLIMIT_NOFILE, &files);
        if (files.rlim_cur < count + 256 && files.rlim_max >= count + 256) {
            files.rlim_cur = count + 256;
            setrlimit(RLIMIT_NOFILE, &files);
        }
#endif
        for (socket_t& s : sockets_)
            s = connect_to(port_);
        thread_ = std::thread([this] { keep_open(); });
    }
    ~IdleFlood()
    {
        stop_ = true;
        thread_.join();
        for (socket_t s : sockets_)
            if (s != INVALID_SOCKET)
                close_socket(s);
    }

    std::size_t open() const
    {
        std::size_t n = 0;
        for (socket_t s : sockets_)
            n += s != INVALID_SOCKET;
        return n;
    }
    std::size_t reopened() const { return reopened_; }

private:
    void keep_open()
    {
        std::vector<pollfd> waits;
        while (!stop_) {
            waits.clear();
            for (socket_t& s : sockets_) {
                if (s == INVALID_SOCKET)
                    s = connect_to(port_);
                waits.push_back(pollfd{s, POLLIN, 0});
            }
#ifdef _WIN32
            WSAPoll(waits.data(), static_cast<ULONG>(waits.size()), 50);
#else
            poll(waits.data(), waits.size(), 50);
#endif
            char byte;
            for (std::size_t i = 0; i < waits.size(); ++i)
                if (waits[i].revents != 0 && recv(sockets_[i], &byte, 1, 0) <= 0) {
                    close_socket(sockets_[i]);
                    sockets_[i] = connect_to(port_);
                    ++reopened_;
                }
        }
    }

    const int port_;
    std::vector<socket_t> sockets_;
    std::atomic<bool> stop_{false};
    std::atomic<std::size_t> reopened_{0};
    std::thread thread_;
};

class IdleFloods : public testing::TestWithParam<std::size_t> {};

// 600 is more than the page could ever open and less than the connections that may wait for
// their heads; 1,500 is more, so that the newest push the oldest out.
TEST_P(IdleFloods, LeaveThePageAnswered)
{
#ifdef _WIN32
    // Under wine, every socket is an object of its wineserver, which the flood of 1,500
    // reopened in one process and the server share: on a loaded machine the page's requests
    // then wait on wine itself (seen in a full parallel run, not alone).
    if (GetParam() > 1024)
        GTEST_SKIP() << "more connections than the gate holds are not tried under wine";
#endif
    Session session("font.txt", sample_font());
    ASSERT_TRUE(session.server().started());
    IdleFlood flood(session.server().port(), GetParam());
    ASSERT_EQ(flood.open(), GetParam());
    // Past the deadline of the first connections, so that they are being opened again.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    session.client().set_connection_timeout(5, 0);
    session.client().set_read_timeout(5, 0);
    session.client().set_write_timeout(5, 0);
    for (int round = 0; round < 10; ++round) {
        const auto asked = Clock::now();
        const json loaded = session.load();
        ASSERT_FALSE(loaded.is_null()) << "load " << round;
        const httplib::Result saved = session.save(records_of(loaded), loaded.at("version"));
        ASSERT_TRUE(saved) << "save " << round;
        EXPECT_EQ(saved->status, 200);
        EXPECT_LT(Clock::now() - asked, std::chrono::seconds(5));
    }
    EXPECT_GT(flood.reopened(), 0u);
    EXPECT_EQ(session.file(), sample_font());
    EXPECT_EQ(session.quit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Server, IdleFloods, testing::Values(600, 1500));

#ifndef _WIN32

// Loads and saves the sample thirty times, each within a few seconds.
void expect_loads_and_saves(Session& session)
{
    session.client().set_connection_timeout(5, 0);
    session.client().set_read_timeout(5, 0);
    session.client().set_write_timeout(5, 0);
    for (int round = 0; round < 30; ++round) {
        const json loaded = session.load();
        ASSERT_FALSE(loaded.is_null()) << "load " << round;
        const httplib::Result saved = session.save(records_of(loaded), loaded.at("version"));
        ASSERT_TRUE(saved) << "save " << round;
        ASSERT_EQ(saved->status, 200) << "save " << round << ": " << saved->body;
    }
    EXPECT_EQ(session.file(), sample_font());
}

// The soft limit of open files that the server runs under, from /proc; 0 where unknown.
rlim_t soft_file_limit(int pid)
{
    std::ifstream limits("/proc/" + std::to_string(pid) + "/limits");
    for (std::string line; std::getline(limits, line);)
        if (line.rfind("Max open files", 0) == 0)
            return std::stoull(line.substr(std::strlen("Max open files")));
    return 0;
}

struct FileLimit {
    const char* name;
    rlim_t soft;
    rlim_t hard; // 0: the tests' own hard limit
};

std::ostream& operator<<(std::ostream& os, const FileLimit& l) { return os << l.name; }

class FileLimits : public testing::TestWithParam<FileLimit> {};

// Far more idle connections than the server could hold open at its smallest limit, as another
// user can open: the server keeps enough files for its own work whatever its limit, raising
// the soft one to the hard, and holding only as many waiting connections as its limit leaves.
TEST_P(FileLimits, LeaveFilesForTheLoadsAndSaves)
{
    const FileLimit& l = GetParam();
    if (access("/usr/bin/prlimit", X_OK) != 0)
        GTEST_SKIP() << "no prlimit to start the server under a limit";
    constexpr std::size_t flood_size = 2000;
    constexpr int floods_at_once = 4;
    rlimit own{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &own), 0);
    const rlim_t hard = l.hard != 0 ? l.hard : own.rlim_max;
    const rlim_t needed = floods_at_once * flood_size + 256;
    if (own.rlim_max < needed || own.rlim_max < hard)
        GTEST_SKIP() << "the tests' hard limit of open files is too low for the flood";
    if (own.rlim_cur < needed) {
        own.rlim_cur = needed;
        ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &own), 0);
    }
    Session session("font.txt", sample_font(), {},
                    {"/usr/bin/prlimit",
                     "--nofile=" + std::to_string(l.soft) + ":" + std::to_string(hard), "--"});
    ASSERT_TRUE(session.server().started()) << session.server().first_line();
    EXPECT_EQ(soft_file_limit(session.server().pid()), hard);
    // Each opens its connections again on its own thread, as fast as the server closes them.
    std::vector<std::unique_ptr<IdleFlood>> floods;
    for (int i = 0; i < floods_at_once; ++i) {
        floods.push_back(std::make_unique<IdleFlood>(session.server().port(), flood_size));
        ASSERT_EQ(floods.back()->open(), flood_size);
    }
    std::this_thread::sleep_for(std::chrono::seconds(3));
    expect_loads_and_saves(session);
    EXPECT_GT(floods.front()->reopened(), 0u);
    EXPECT_EQ(session.quit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Server, FileLimits,
                         testing::Values(FileLimit{"soft_below_a_high_hard", 1024, 0},
                                         FileLimit{"soft_at_a_low_hard", 1152, 1152}),
                         testing::PrintToStringParamName());

// The largest the server's resident memory has been, in bytes.
std::size_t peak_memory(int pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string word;
    while (status >> word)
        if (word == "VmHWM:") {
            std::size_t kib = 0;
            status >> kib;
            return kib * 1024;
        }
    return 0;
}

const std::size_t huge = 64u << 20;

std::string gzip_of_zeros()
{
    const std::string command = "head -c " + std::to_string(huge) + " /dev/zero | gzip -9";
    FILE* pipe = popen(command.c_str(), "r");
    std::string packed;
    char chunk[4096];
    for (std::size_t got; pipe && (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;)
        packed.append(chunk, got);
    if (pipe)
        pclose(pipe);
    return packed;
}

struct HugeBody {
    const char* name;
    const char* headers; // after the token, the version and the type; each ends in CR LF
    std::string (*body)(); // made when the case runs, not for every test of the program
    const char* status;
};

std::ostream& operator<<(std::ostream& os, const HugeBody& b) { return os << b.name; }

std::string plain() { return std::string(huge, 'A'); }

std::string chunked()
{
    const std::string chunk = "100000\r\n" + std::string(0x100000, 'A') + "\r\n";
    std::string body;
    for (std::size_t sent = 0; sent < huge; sent += 0x100000)
        body += chunk;
    return body + "0\r\n\r\n";
}

class HugeBodies : public testing::TestWithParam<HugeBody> {};

// Each body is sent whole, or until the server stops reading it; the server answers, keeps
// the file, and its memory has never grown by more than a few times the cap.
TEST_P(HugeBodies, AreRefusedWithinTheCap)
{
    const HugeBody& b = GetParam();
    Session session("font.txt", sample_font());
    ASSERT_TRUE(session.server().started());
    // The memory of a load and a save is in the peak already.
    const json loaded = session.load();
    const httplib::Result saved = session.save(records_of(loaded), loaded.at("version"));
    ASSERT_TRUE(saved && saved->status == 200);
    const std::string version = json::parse(saved->body).at("version").dump();
    const std::size_t memory_before = peak_memory(session.server().pid());
    ASSERT_GT(memory_before, 0u);

    const std::string port = std::to_string(session.server().port());
    const std::string body = b.body();
    std::string headers = b.headers;
    const std::size_t packed = headers.find("PACKED");
    if (packed != std::string::npos)
        headers.replace(packed, 6, std::to_string(body.size()));
    const socket_t s = connect_to(session.server().port());
    ASSERT_NE(s, INVALID_SOCKET);
    send_all(s, "PUT /api/font HTTP/1.1\r\nHost: 127.0.0.1:" + port + "\r\n" + token_header +
                    ": " + session.server().token() + "\r\nX-Font-Version: " + version +
                    "\r\nContent-Type: application/octet-stream\r\n" + headers + "\r\n");
    send_all(s, body);
    shutdown(s, SHUT_WR);
    const std::string reply = receive_all(s);
    close_socket(s);

    EXPECT_EQ(reply.substr(0, 12), std::string("HTTP/1.1 ") + b.status) << reply.substr(0, 200);
    EXPECT_LT(peak_memory(session.server().pid()), memory_before + 4 * save_cap);
    EXPECT_EQ(session.file(), sample_font());
    EXPECT_EQ(session.quit(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Server, HugeBodies,
    testing::Values(
        HugeBody{"chunked", "Transfer-Encoding: chunked\r\n", chunked, "400"},
        HugeBody{"no_length", "", plain, "413"},
        HugeBody{"gzip_bomb", "Content-Encoding: gzip\r\nContent-Length: PACKED\r\n",
                 gzip_of_zeros, "415"},
        HugeBody{"length_past_the_cap", "Content-Length: 67108864\r\n", plain, "413"}),
    testing::PrintToStringParamName());

#endif

} // namespace

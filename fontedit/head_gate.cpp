#include "head_gate.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#ifndef _WIN32
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace fontpack {

namespace {

// More waiting heads than the page could ever need, few enough that their bytes stay small.
constexpr std::size_t most_waiting = 1024;
// The connections that the gate holds open for each place of its bound: up to the bound
// watched, as many again admitted before the watcher's turn trims the oldest out; past
// that, accepting waits for the turn, and new connections wait in the system's queue,
// which costs no open file.
constexpr std::size_t waiting_files_per_place = 2;
// The open files that the rest of the program may need at once: its standard streams, the
// listening socket, the font being read or written, the connections being served.
constexpr std::size_t other_files = 128;

// Without a wake socket the watcher looks for new connections this often.
constexpr int unwoken_wait_ms = 10;

void close_connection(socket_t sock)
{
#ifdef _WIN32
    closesocket(sock);
#else
    close(sock);
#endif
}

int wait_for_sockets(std::vector<pollfd>& sockets, int timeout_ms)
{
#ifdef _WIN32
    return WSAPoll(sockets.data(), static_cast<ULONG>(sockets.size()), timeout_ms);
#else
    return poll(sockets.data(), sockets.size(), timeout_ms);
#endif
}

socket_t self_connected_datagram_socket()
{
    socket_t sock = socket(AF_INET, SOCK_DGRAM, 0);
    if (sock == INVALID_SOCKET)
        return sock;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    sockaddr* where = reinterpret_cast<sockaddr*>(&address);
    if (bind(sock, where, length) != 0 || getsockname(sock, where, &length) != 0 ||
        connect(sock, where, length) != 0) {
        close_connection(sock);
        return INVALID_SOCKET;
    }
    return sock;
}

// Where the head ends: after the first empty line, a line feed then CR LF, which is where
// cpp-httplib stops reading it; 0 while it has not come. from is where to look on from.
std::size_t head_end(const std::string& bytes, std::size_t from)
{
    const std::size_t at = bytes.find("\n\r\n", from);
    return at == std::string::npos ? 0 : at + 3;
}

} // namespace

HeadGate::HeadGate(std::size_t capacity, std::size_t workers, Serve serve)
    : capacity_(std::max<std::size_t>(capacity, 1)), serve_(std::move(serve)), workers_(workers),
      wake_socket_(self_connected_datagram_socket())
{
    watcher_ = std::thread([this] { watch(); });
}

HeadGate::~HeadGate()
{
    shutdown();
}

void HeadGate::shutdown()
{
    {
        std::lock_guard<std::mutex> hold(lock_);
        if (stopping_)
            return;
        stopping_ = true;
    }
    room_.notify_all();
    wake();
    watcher_.join();
    workers_.shutdown();
    if (wake_socket_ != INVALID_SOCKET)
        close_connection(wake_socket_);
}

void HeadGate::admit(socket_t sock)
{
    {
        std::unique_lock<std::mutex> hold(lock_);
        while (!stopping_ && watched_ + admitted_.size() >= waiting_files_per_place * capacity_) {
            wake();
            room_.wait(hold);
        }
        if (stopping_) {
            close_connection(sock);
            return;
        }
        admitted_.push_back(Waiting{sock, Clock::now() + head_deadline, {}});
    }
    wake();
}

void HeadGate::wake()
{
    if (wake_socket_ != INVALID_SOCKET)
        send(wake_socket_, "", 1, 0);
}

bool HeadGate::take_bytes(Waiting& waiting)
{
    char chunk[4096];
    const std::size_t room = head_limit + 1 - std::min(waiting.bytes.size(), head_limit);
    const auto got = recv(waiting.sock, chunk, static_cast<int>(std::min(room, sizeof chunk)), 0);
    if (got <= 0) {
        close_connection(waiting.sock);
        return true;
    }
    const std::size_t before = waiting.bytes.size();
    waiting.bytes.append(chunk, static_cast<std::size_t>(got));
    const std::size_t end = head_end(waiting.bytes, before < 2 ? 0 : before - 2);
    if (end == 0 || end > head_limit) {
        if (waiting.bytes.size() <= head_limit)
            return false;
        close_connection(waiting.sock);
        return true;
    }
    ArrivedRequest request{waiting.sock, std::move(waiting.bytes), end};
    workers_.enqueue([this, request]() mutable { serve_(request); });
    return true;
}

void HeadGate::watch()
{
    std::vector<pollfd> sockets;
    for (;;) {
        {
            std::lock_guard<std::mutex> hold(lock_);
            if (stopping_)
                break;
            for (Waiting& waiting : admitted_)
                waiting_.push_back(std::move(waiting));
            admitted_.clear();
            watched_ = waiting_.size();
        }
        const Clock::time_point now = Clock::now();
        while (!waiting_.empty() && waiting_.front().deadline <= now) {
            close_connection(waiting_.front().sock);
            waiting_.pop_front();
        }

        sockets.clear();
        sockets.push_back(pollfd{wake_socket_, POLLIN, 0});
        for (const Waiting& waiting : waiting_)
            sockets.push_back(pollfd{waiting.sock, POLLIN, 0});
        int timeout_ms = -1;
        if (!waiting_.empty())
            timeout_ms = static_cast<int>(
                std::chrono::duration_cast<std::chrono::milliseconds>(waiting_.front().deadline -
                                                                      now)
                    .count() +
                1);
        if (wake_socket_ == INVALID_SOCKET) {
            sockets.erase(sockets.begin());
            timeout_ms = timeout_ms < 0 ? unwoken_wait_ms : std::min(timeout_ms, unwoken_wait_ms);
        }
        const int ready = wait_for_sockets(sockets, timeout_ms);
        if (ready > 0)
            take_ready(sockets);
        // Over the bound, the oldest make room, once what came is read: a head that is in
        // when its connection is polled is served, however many connections came with it.
        while (waiting_.size() > capacity_) {
            close_connection(waiting_.front().sock);
            waiting_.pop_front();
        }
        {
            std::lock_guard<std::mutex> hold(lock_);
            watched_ = waiting_.size();
        }
        room_.notify_all();
    }
    for (Waiting& waiting : waiting_)
        close_connection(waiting.sock);
    waiting_.clear();
    std::lock_guard<std::mutex> hold(lock_);
    for (Waiting& waiting : admitted_)
        close_connection(waiting.sock);
    admitted_.clear();
}

void HeadGate::take_ready(const std::vector<pollfd>& sockets)
{
    std::size_t first = 0;
    if (wake_socket_ != INVALID_SOCKET) {
        if (sockets[0].revents != 0) {
            char byte;
            recv(wake_socket_, &byte, 1, 0);
        }
        first = 1;
    }
    // sockets[first + i] is waiting_[i]; the done are taken out once all are read.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < waiting_.size(); ++i) {
        const bool done = sockets[first + i].revents != 0 && take_bytes(waiting_[i]);
        if (!done) {
            if (kept != i)
                waiting_[kept] = std::move(waiting_[i]);
            ++kept;
        }
    }
    waiting_.resize(kept);
}

std::size_t waiting_capacity()
{
#ifdef _WIN32
    return most_waiting;
#else
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) != 0)
        return 1;
    const rlim_t wanted = waiting_files_per_place * most_waiting + other_files;
    // As far as the hard limit allows, not just to what is wanted: the headroom of other
    // files is then all the larger.
    if (files.rlim_cur != RLIM_INFINITY && files.rlim_cur < files.rlim_max) {
        rlimit raised = files;
        // No system takes an unlimited soft limit of open files.
        raised.rlim_cur = files.rlim_max == RLIM_INFINITY ? std::max(files.rlim_cur, wanted)
                                                          : files.rlim_max;
        if (setrlimit(RLIMIT_NOFILE, &raised) == 0)
            files = raised;
    }
    if (files.rlim_cur == RLIM_INFINITY || files.rlim_cur >= wanted)
        return most_waiting;
    const rlim_t room = files.rlim_cur > 2 * other_files ? files.rlim_cur - other_files
                                                          : files.rlim_cur / 2;
    return std::max<rlim_t>(room / waiting_files_per_place, 1);
#endif
}

} // namespace fontpack

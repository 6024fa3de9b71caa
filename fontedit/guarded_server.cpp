#include "guarded_server.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#ifndef _WIN32
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace fontpack {

namespace {

using Clock = std::chrono::steady_clock;

// Seconds for each wait once the head is in: for the body, and for the response to go out.
constexpr std::chrono::seconds transfer_timeout{5};

bool socket_ready(socket_t sock, bool for_writing, Clock::duration timeout)
{
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(timeout).count();
    if (ms <= 0)
        return false;
#ifdef _WIN32
    fd_set set;
    FD_ZERO(&set);
    FD_SET(sock, &set);
    timeval tv{static_cast<long>(ms / 1000), static_cast<long>(ms % 1000 * 1000)};
    const int ready = select(0, for_writing ? nullptr : &set, for_writing ? &set : nullptr,
                             nullptr, &tv);
#else
    pollfd one{sock, static_cast<short>(for_writing ? POLLOUT : POLLIN), 0};
    int ready;
    do
        ready = poll(&one, 1, static_cast<int>(ms));
    while (ready < 0 && errno == EINTR);
#endif
    return ready > 0;
}

void address_of(socket_t sock, bool peer, std::string& ip, int& port)
{
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    sockaddr* where = reinterpret_cast<sockaddr*>(&address);
    if ((peer ? getpeername(sock, where, &length) : getsockname(sock, where, &length)) != 0)
        return;
    char host[NI_MAXHOST], service[NI_MAXSERV];
    if (getnameinfo(where, length, host, sizeof host, service, sizeof service,
                    NI_NUMERICHOST | NI_NUMERICSERV) != 0)
        return;
    ip = host;
    port = std::atoi(service);
}

// A connection whose head is in: the bytes already read, then the socket's. No more than
// body_limit + 1 bytes past the head are ever read: a body of any framing is seen to pass
// the limit, and no more of it is taken in.
class GuardedStream : public httplib::Stream {
public:
    GuardedStream(ArrivedRequest& request, std::size_t body_limit)
        : sock_(request.sock), read_(std::move(request.bytes)),
          left_(body_limit < SIZE_MAX - request.head_size - 1
                    ? request.head_size + body_limit + 1
                    : SIZE_MAX)
    {
    }

    bool is_readable() const override
    {
        return begin_ < read_.size() || socket_ready(sock_, false, transfer_timeout);
    }
    bool is_writable() const override { return socket_ready(sock_, true, transfer_timeout); }

    ssize_t read(char* ptr, std::size_t size) override
    {
        if (left_ == 0)
            return -1;
        if (begin_ == read_.size()) {
            const ssize_t got = fill();
            if (got <= 0)
                return got;
        }
        const std::size_t n = std::min({size, read_.size() - begin_, left_});
        std::memcpy(ptr, read_.data() + begin_, n);
        begin_ += n;
        left_ -= n;
        return static_cast<ssize_t>(n);
    }

    ssize_t write(const char* ptr, std::size_t size) override
    {
        if (!is_writable())
            return -1;
#ifdef _WIN32
        return send(sock_, ptr, static_cast<int>(std::min<std::size_t>(size, 1 << 20)), 0);
#else
        return send(sock_, ptr, size, MSG_NOSIGNAL);
#endif
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override
    {
        address_of(sock_, true, ip, port);
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override
    {
        address_of(sock_, false, ip, port);
    }
    socket_t socket() const override { return sock_; }

private:
    ssize_t fill()
    {
        if (!socket_ready(sock_, false, transfer_timeout))
            return -1;
        char chunk[4096];
        const auto got = recv(sock_, chunk, static_cast<int>(std::min(sizeof chunk, left_)), 0);
        if (got <= 0)
            return got;
        read_.assign(chunk, static_cast<std::size_t>(got));
        begin_ = 0;
        return got;
    }

    socket_t sock_;
    std::string read_;
    std::size_t begin_ = 0;
    // How many more bytes may be read.
    std::size_t left_;
};

} // namespace

GuardedServer::GuardedServer()
{
    new_task_queue = [this] {
        // A burst of connections waits in the system's queue rather than being refused;
        // cpp-httplib asks for a queue of 5, and on Linux a second listen sets it anew (the
        // Windows build has cpp-httplib ask for the longest itself).
        ::listen(svr_sock_, SOMAXCONN);
        gate_ = new HeadGate(waiting_capacity(), connection_threads,
                             [this](ArrivedRequest& request) { serve(request); });
        return gate_;
    };
}

bool GuardedServer::process_and_close_socket(socket_t sock)
{
    gate_->admit(sock);
    return true;
}

void GuardedServer::serve(ArrivedRequest& request)
{
    const socket_t sock = request.sock;
    {
        GuardedStream stream(request, payload_max_length_);
        bool closed = false;
        process_request(stream, true, closed, nullptr);
    }
#ifdef _WIN32
    shutdown(sock, SD_BOTH);
    closesocket(sock);
#else
    shutdown(sock, SHUT_RDWR);
    close(sock);
#endif
}

} // namespace fontpack

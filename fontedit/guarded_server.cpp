#include "guarded_server.h"

#include <algorithm>
#include <cerrno>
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

// The connection's bytes, through a buffer, with the head's bounds kept as they arrive.
class GuardedStream : public httplib::Stream {
public:
    explicit GuardedStream(socket_t sock) : sock_(sock), head_ends_(Clock::now() + head_deadline)
    {
    }

    bool is_readable() const override
    {
        return begin_ < end_ || socket_ready(sock_, false, read_wait());
    }
    bool is_writable() const override { return socket_ready(sock_, true, transfer_timeout); }

    ssize_t read(char* ptr, std::size_t size) override
    {
        if (begin_ == end_) {
            const ssize_t got = fill();
            if (got <= 0)
                return got;
        }
        const std::size_t n = std::min(size, end_ - begin_);
        std::memcpy(ptr, buffer_ + begin_, n);
        begin_ += n;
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
    Clock::duration read_wait() const
    {
        return head_seen_ ? Clock::duration(transfer_timeout) : head_ends_ - Clock::now();
    }

    ssize_t fill()
    {
        if (!socket_ready(sock_, false, read_wait()))
            return -1;
        const ssize_t got = recv(sock_, buffer_, static_cast<int>(sizeof buffer_), 0);
        if (got <= 0)
            return got;
        begin_ = 0;
        end_ = static_cast<std::size_t>(got);
        if (!head_seen_ && !follow_head())
            return -1;
        return got;
    }

    // Counts the head's bytes up to the empty line that ends it; false past head_limit.
    bool follow_head()
    {
        static const char end_of_head[] = "\r\n\r\n";
        for (std::size_t i = begin_; i < end_ && !head_seen_; ++i) {
            ++head_bytes_;
            matched_ = buffer_[i] == end_of_head[matched_] ? matched_ + 1
                                                           : (buffer_[i] == '\r' ? 1 : 0);
            head_seen_ = matched_ == 4;
        }
        return head_seen_ || head_bytes_ <= head_limit;
    }

    socket_t sock_;
    Clock::time_point head_ends_;
    bool head_seen_ = false;
    std::size_t head_bytes_ = 0;
    std::size_t matched_ = 0;
    char buffer_[4096];
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
};

} // namespace

GuardedServer::GuardedServer()
{
    new_task_queue = [] { return new httplib::ThreadPool(connection_threads); };
}

bool GuardedServer::process_and_close_socket(socket_t sock)
{
    bool closed = false;
    bool served;
    {
        GuardedStream stream(sock);
        served = process_request(stream, true, closed, nullptr);
    }
#ifdef _WIN32
    shutdown(sock, SD_BOTH);
    closesocket(sock);
#else
    shutdown(sock, SHUT_RDWR);
    close(sock);
#endif
    return served;
}

} // namespace fontpack

// A connection to fontedit as bytes on a socket, for what cpp-httplib's client never sends.
#ifndef TESTS_SUPPORT_RAW_SOCKET_H
#define TESTS_SUPPORT_RAW_SOCKET_H

#include <string>

#include <httplib.h>

#ifndef _WIN32
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#ifdef _WIN32
inline constexpr int send_flags = 0;
inline void close_socket(socket_t s) { closesocket(s); }
#else
inline constexpr int send_flags = MSG_NOSIGNAL;
inline void close_socket(socket_t s) { close(s); }
#endif

// A connection to the server with a receive timeout; INVALID_SOCKET when refused.
inline socket_t connect_to(int port)
{
    socket_t s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<unsigned short>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close_socket(s);
        return INVALID_SOCKET;
    }
#ifdef _WIN32
    DWORD wait = 10000;
#else
    timeval wait{10, 0};
#endif
    setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&wait), sizeof wait);
    return s;
}

inline bool send_all(socket_t s, const std::string& bytes)
{
    for (std::size_t sent = 0; sent < bytes.size();) {
        const auto n = send(s, bytes.data() + sent, static_cast<int>(bytes.size() - sent),
                            send_flags);
        if (n <= 0)
            return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

// What came back until the server closed; "" when nothing came within the timeout.
inline std::string receive_all(socket_t s)
{
    std::string reply;
    char chunk[4096];
    for (;;) {
        const auto n = recv(s, chunk, sizeof chunk, 0);
        if (n <= 0)
            return reply;
        reply.append(chunk, static_cast<std::size_t>(n));
    }
}

inline std::string exchange(int port, const std::string& request)
{
    const socket_t s = connect_to(port);
    if (s == INVALID_SOCKET)
        return "";
    send_all(s, request);
    std::string reply = receive_all(s);
    close_socket(s);
    return reply;
}

#endif

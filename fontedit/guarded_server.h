// cpp-httplib's server with each connection held to bounds that the library alone leaves
// open: one request a connection; the request's line and headers whole within
// head_deadline and at most head_limit bytes, or the connection ends; a pool of threads
// larger than a few slow connections. Without them any user of the machine could, without
// the token, fill the server's memory with header lines or hold every thread with a line
// every few seconds.
#ifndef FONTEDIT_GUARDED_SERVER_H
#define FONTEDIT_GUARDED_SERVER_H

#include <chrono>
#include <cstddef>

#include <httplib.h>

namespace fontpack {

// The page's own requests have a head of well under 2 KiB, sent at once.
constexpr std::size_t head_limit = 16 * 1024;
constexpr std::chrono::seconds head_deadline{2};
constexpr std::size_t connection_threads = 32;

class GuardedServer : public httplib::Server {
public:
    GuardedServer();

private:
    bool process_and_close_socket(socket_t sock) override;
};

} // namespace fontpack

#endif

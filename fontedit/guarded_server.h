// cpp-httplib's server with each connection held to bounds that the library alone leaves
// open: one request a connection; the request's line and headers whole within
// head_deadline of its accept and at most head_limit bytes, or the connection ends; the
// connections still sending their heads watched by one thread, bounded in number, the
// oldest dropped first (head_gate.h); a pool of threads only for requests whose head is in;
// and no body read past the payload limit, whatever its framing. Without them any user of
// the machine could, without the token, fill the server's memory with header lines, hold
// every thread with a line every few seconds, or keep the page waiting behind idle
// connections; and a page with a bug could fill it with a body of no length.
#ifndef FONTEDIT_GUARDED_SERVER_H
#define FONTEDIT_GUARDED_SERVER_H

#include <cstddef>

#include <httplib.h>

#include "head_gate.h"

namespace fontpack {

constexpr std::size_t connection_threads = 32;

class GuardedServer : public httplib::Server {
public:
    GuardedServer();

private:
    bool process_and_close_socket(socket_t sock) override;
    void serve(ArrivedRequest& request);

    // The task queue of the listening loop under way, which owns it.
    HeadGate* gate_ = nullptr;
};

} // namespace fontpack

#endif

// The connections whose request head has not all come, watched by one thread, so that a
// connection takes a worker thread only once its head is in: an idle or dribbling connection
// costs a socket and a few bytes, never a thread, and the page's own requests, whose heads
// come whole at once, go straight to a worker however many others wait. The waiting are
// bounded in number, the oldest dropped to make room for a new one, and each is dropped
// head_deadline after its accept or past head_limit bytes without an end. The accepted but
// not yet watched count towards the bound: past it, accepting waits for the watcher.
#ifndef FONTEDIT_HEAD_GATE_H
#define FONTEDIT_HEAD_GATE_H

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

#ifndef _WIN32
#include <poll.h>
#endif

namespace fontpack {

// The page's own requests have a head of well under 2 KiB, sent at once.
constexpr std::size_t head_limit = 16 * 1024;
constexpr std::chrono::seconds head_deadline{2};

// A connection whose head is in: the bytes read from it so far, of which the first head_size
// are the head; the rest are the start of its body.
struct ArrivedRequest {
    socket_t sock;
    std::string bytes;
    std::size_t head_size;
};

// As cpp-httplib's task queue: the server hands it each connection as it accepts it.
class HeadGate : public httplib::TaskQueue {
public:
    using Serve = std::function<void(ArrivedRequest&)>;

    // At most capacity connections wait for their heads; serve runs on one of workers
    // threads for each whose head came, and closes its socket.
    HeadGate(std::size_t capacity, std::size_t workers, Serve serve);
    ~HeadGate() override;
    HeadGate(const HeadGate&) = delete;
    HeadGate& operator=(const HeadGate&) = delete;

    // cpp-httplib's task for an accepted connection only passes its socket to admit, so it
    // runs at once, on the accepting thread.
    void enqueue(std::function<void()> task) override { task(); }
    // Closes every connection still waiting, and ends the threads once the requests handed
    // on are served.
    void shutdown() override;

    // A connection just accepted: its deadline runs from now.
    void admit(socket_t sock);

private:
    using Clock = std::chrono::steady_clock;

    struct Waiting {
        socket_t sock;
        Clock::time_point deadline;
        std::string bytes;
    };

    void watch();
    // Reads the connections that poll found ready, and takes out those done with.
    void take_ready(const std::vector<pollfd>& sockets);
    void wake();
    // Reads what came on one connection; true when it is done with, handed on or dropped.
    bool take_bytes(Waiting& waiting);

    const std::size_t capacity_;
    const Serve serve_;
    httplib::ThreadPool workers_;

    std::mutex lock_;
    // Admitted, not yet watched; the watching thread alone closes or hands on a socket.
    std::vector<Waiting> admitted_;
    // How many the watcher holds, as of its last take or trim: the open connections of the
    // gate are this and admitted_, which admit keeps to twice capacity_.
    std::size_t watched_ = 0;
    // Signalled when the watcher has taken in and trimmed, or when stopping.
    std::condition_variable room_;
    bool stopping_ = false;

    // A datagram socket connected to itself: a byte sent on it wakes the watching thread.
    socket_t wake_socket_ = INVALID_SOCKET;
    std::deque<Waiting> waiting_;
    std::thread watcher_;
};

// How many connections may wait for their heads: what the process's limit of open files
// leaves beside the rest of the program, having raised that limit as far as it may.
std::size_t waiting_capacity();

} // namespace fontpack

#endif

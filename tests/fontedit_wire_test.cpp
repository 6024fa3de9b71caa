// fontedit's server as bytes on a socket, for what cpp-httplib's client never sends: a save
// in another encoding, a request whose framing two readers could take differently, a head
// that never ends and connections that dribble it. Each refusal leaves FILE as it was.
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/fontedit_session.h"
#include "tests/support/raw_socket.h"

namespace {

struct WireRefusal {
    const char* name;
    const char* headers; // after the token and the version; ends each line with CR LF
    std::string body;
    const char* status;
};

std::ostream& operator<<(std::ostream& os, const WireRefusal& r) { return os << r.name; }

class WireRefusals : public testing::TestWithParam<WireRefusal> {};

TEST_P(WireRefusals, AreRefusedAndLeaveTheFile)
{
    const WireRefusal& r = GetParam();
    Session session("font.txt", sample_font());
    ASSERT_TRUE(session.server().started());
    const json before = session.load();
    const std::string port = std::to_string(session.server().port());
    std::string headers = r.headers;
    for (std::size_t at; (at = headers.find("PORT")) != std::string::npos;)
        headers.replace(at, 4, port);
    const std::string request = "PUT /api/font HTTP/1.1\r\nHost: 127.0.0.1:" + port +
                                "\r\n" + token_header + ": " + session.server().token() +
                                "\r\nX-Font-Version: " +
                                std::to_string(before.at("version").get<int>()) + "\r\n" +
                                headers + "\r\n" + r.body;
    const std::string reply = exchange(session.server().port(), request);
    EXPECT_EQ(reply.substr(0, 12), std::string("HTTP/1.1 ") + r.status) << reply;
    EXPECT_EQ(session.file(), sample_font());
    EXPECT_EQ(session.load().at("version"), before.at("version"));
    EXPECT_EQ(session.quit(), 0);
}

std::string multipart_body()
{
    return "--b\r\nContent-Disposition: form-data; name=\"f\"; filename=\"font.txt\"\r\n"
           "Content-Type: application/octet-stream\r\n\r\n" + one_glyph + "\r\n--b--\r\n";
}

INSTANTIATE_TEST_SUITE_P(
    Server, WireRefusals,
    testing::Values(
        WireRefusal{"multipart", "Content-Type: multipart/form-data; boundary=b\r\n"
                    "Content-Length: 132\r\n", multipart_body(), "415"},
        WireRefusal{"form", "Content-Type: application/x-www-form-urlencoded\r\n"
                    "Content-Length: 13\r\n", one_glyph, "415"},
        WireRefusal{"form_past_its_own_cap", "Content-Type: application/x-www-form-urlencoded\r\n"
                    "Content-Length: 9009\r\n", std::string(9009, 'A'), "415"},
        WireRefusal{"no_type", "Content-Length: 13\r\n", one_glyph, "415"},
        WireRefusal{"length_not_a_number", "Content-Type: application/octet-stream\r\n"
                    "Content-Length: 13abc\r\n", one_glyph, "400"},
        WireRefusal{"two_lengths", "Content-Type: application/octet-stream\r\n"
                    "Content-Length: 13\r\nContent-Length: 13\r\n", one_glyph, "400"},
        WireRefusal{"two_hosts", "Host: 127.0.0.1:PORT\r\nContent-Type: application/octet-stream\r\n"
                    "Content-Length: 13\r\n", one_glyph, "400"}),
    testing::PrintToStringParamName());

// Header lines without end, and without the token: the server stops reading long before the
// client stops sending, and serves on.
TEST(FonteditWire, AHeadThatNeverEndsIsCutOff)
{
    Session session("font.txt", sample_font());
    ASSERT_TRUE(session.server().started());
    const socket_t s = connect_to(session.server().port());
    ASSERT_NE(s, INVALID_SOCKET);
    const std::string line = "X-a: " + std::string(1000, 'b') + "\r\n";
    std::size_t sent = 0;
    send_all(s, "GET / HTTP/1.1\r\n");
    while (sent < 64u << 20 && send_all(s, line))
        sent += line.size();
    receive_all(s);
    close_socket(s);
    EXPECT_LT(sent, 64u << 20);
    EXPECT_FALSE(session.load().is_null());
    EXPECT_EQ(session.quit(), 0);
}

// Many connections that each send a header line every half second hold no thread past a
// short deadline: the page's load is answered while they go on.
TEST(FonteditWire, SlowConnectionsDoNotHoldThePage)
{
    Session session("font.txt", sample_font());
    ASSERT_TRUE(session.server().started());
    std::vector<socket_t> slow;
    for (int i = 0; i < 48; ++i) {
        slow.push_back(connect_to(session.server().port()));
        send_all(slow.back(), "GET / HTTP/1.1\r\n");
    }
    std::atomic<bool> done{false};
    std::thread dribble([&] {
        for (int round = 0; round < 60 && !done; ++round) {
            for (socket_t s : slow)
                send_all(s, "X-a: b\r\n");
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
    });
    std::this_thread::sleep_for(std::chrono::seconds(1));
    session.client().set_read_timeout(10, 0);
    const auto asked = std::chrono::steady_clock::now();
    const bool loaded = !session.load().is_null();
    const auto waited = std::chrono::steady_clock::now() - asked;
    done = true;
    dribble.join();
    for (socket_t s : slow)
        close_socket(s);
    EXPECT_TRUE(loaded);
    EXPECT_LT(waited, std::chrono::seconds(10));
    EXPECT_EQ(session.quit(), 0);
}

} // namespace

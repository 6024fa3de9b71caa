// Who may use the server: the secret that the page's URL carries, and the names by which a
// request may reach it. Apart from the server, so that tests and the fuzzer can call them.
#ifndef FONTEDIT_ACCESS_H
#define FONTEDIT_ACCESS_H

#include <string>

namespace fontpack {

// 128 bits from the system's random source, as 32 lowercase hexadecimal digits; empty when
// the source cannot be read.
std::string make_token();

// Whether given equals expected, in a time that does not depend on where they differ.
bool same_secret(const std::string& given, const std::string& expected);

// Whether a Host header names this server: 127.0.0.1:PORT or localhost:PORT. Any other
// name may be one that a foreign page had its DNS point at the loopback address.
bool host_allowed(const std::string& host, int port);

// Whether an Origin header is the page's own: http:// and an allowed host.
bool origin_allowed(const std::string& origin, int port);

} // namespace fontpack

#endif

/*
 * Creates the server's random token and judges what a request presents: its secret, its Host and
 * its Origin. The Origin check strips the scheme and leaves the rest to the Host check, so both
 * accept the same names and port.
 */
#include "access.h"

#include "common/ignoring_case.h"

#include <cstdio>

#ifdef _WIN32
#include <windows.h>
#include <bcrypt.h>
#else
#include <fcntl.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/random.h>
#endif
#endif

namespace fontpack {

namespace {

constexpr std::size_t token_bytes = 16;

bool random_bytes(unsigned char* bytes, std::size_t n)
{
#ifdef _WIN32
    return BCryptGenRandom(nullptr, bytes, static_cast<ULONG>(n),
                           BCRYPT_USE_SYSTEM_PREFERRED_RNG) == 0;
#else
#if defined(__linux__)
    // getrandom blocks only until the kernel's pool is first seeded.
    if (getrandom(bytes, n, 0) == static_cast<ssize_t>(n))
        return true;
#endif
    // Reached when getrandom is absent or did not fill the request; the buffer is then filled
    // again from its start.
    const int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    std::size_t got = 0;
    // A read may return fewer bytes than asked, so it repeats; an error or end of file leaves got
    // below n and the result false.
    while (got < n) {
        const ssize_t r = ::read(fd, bytes + got, n - got);
        if (r <= 0)
            break;
        got += static_cast<std::size_t>(r);
    }
    ::close(fd);
    return got == n;
#endif
}

} // namespace

std::string make_token()
{
    unsigned char bytes[token_bytes];
    if (!random_bytes(bytes, sizeof bytes))
        return std::string();
    static const char digits[] = "0123456789abcdef";
    std::string token;
    for (unsigned char b : bytes) {
        // High half first: 0xA7 becomes "a7".
        token += digits[b >> 4];
        token += digits[b & 15];
    }
    return token;
}

bool same_secret(const std::string& given, const std::string& expected)
{
    // Every byte of expected is looked at whatever given holds; only the length, which is
    // no secret, ends the comparison early.
    unsigned char difference = given.size() == expected.size() ? 0 : 1;
    // Differences are gathered with OR, so a later match cannot clear an earlier mismatch. A
    // missing byte of given counts as 0, and the length bit set above keeps that padding from
    // passing as equal.
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const unsigned char g = i < given.size() ? static_cast<unsigned char>(given[i]) : 0;
        difference |= static_cast<unsigned char>(g ^ static_cast<unsigned char>(expected[i]));
    }
    return difference == 0;
}

bool host_allowed(const std::string& host, int port)
{
    // The port is required: for 8080, "LOCALHOST:8080" passes and "localhost" does not.
    const std::string suffix = ":" + std::to_string(port);
    return host == "127.0.0.1" + suffix || equal_ignoring_case(host, "localhost" + suffix);
}

bool origin_allowed(const std::string& origin, int port)
{
    const std::string scheme = "http://";
    // The scheme test must come first: substr would throw on an origin shorter than the scheme.
    // Whatever follows the host and port, even a final slash, makes the match fail.
    return origin.compare(0, scheme.size(), scheme) == 0 &&
           host_allowed(origin.substr(scheme.size()), port);
}

} // namespace fontpack

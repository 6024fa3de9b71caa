// How a reader or writer refuses from deep inside its helpers: `refuse` unwinds to the
// reader's or writer's own top, where `unless_refused` turns it into the library's one shape,
// nothing with the reason in `why`. Refused is no std::exception and never leaves the
// library: every reader and writer in formats/ catches it at its top, and only there.
#ifndef REFUSAL_H
#define REFUSAL_H

#include <optional>
#include <string>
#include <type_traits>
#include <utility>

namespace fontpack {

struct Refused {
    std::string why;
};

// The input is bad, or the font does not fit the format: `why` says what, in plain words.
[[noreturn]] inline void refuse(std::string why)
{
    throw Refused{std::move(why)};
}

// What make() gives, or nothing with the reason in `why` when it refuses.
template <class Make>
auto unless_refused(std::string& why, const Make& make) -> std::optional<decltype(make())>
{
    try {
        return make();
    } catch (Refused& refused) {
        why = std::move(refused.why);
        return std::nullopt;
    }
}

// Whether act() ran to its end, with the reason in `why` when it refuses.
template <class Act>
bool done_unless_refused(std::string& why, const Act& act)
{
    static_assert(std::is_void_v<decltype(act())>, "for what gives no result");
    try {
        act();
        return true;
    } catch (Refused& refused) {
        why = std::move(refused.why);
        return false;
    }
}

} // namespace fontpack

#endif

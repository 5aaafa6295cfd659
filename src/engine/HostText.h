#pragma once
// Text that comes from outside the game (host-message objects, methods and
// arguments, Java class names and exception texts, paths a host passes) as it
// may appear inside one log line: every byte outside printable ASCII (NUL,
// newline, escape, UTF-8) shown as \xHH, so nothing can end the line early or
// forge another, and at most `max` characters shown (escapes included), the rest counted
// ("...(200000 bytes)"). Every log line that carries such text passes it
// through here. Any thread.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

class HostText {
public:
    static constexpr std::size_t kMaxShown = 120;

    static std::string Printable(std::string_view text, std::size_t max = kMaxShown);
};

}  // namespace engine

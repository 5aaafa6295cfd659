#include "engine/HostText.h"

#include <fmt/format.h>

#include <algorithm>

namespace engine {

std::string HostText::Printable(std::string_view text, std::size_t max) {
    // `max` bounds what the line shows, escapes included, so a text of control
    // bytes cannot make a line four times longer than a plain one.
    std::string out;
    out.reserve(std::min(text.size(), max) + 24);
    std::size_t used = 0;
    for (; used < text.size(); ++used) {
        const auto byte = static_cast<unsigned char>(text[used]);
        const bool plain = byte >= 0x20 && byte < 0x7f && byte != '\\';
        if (out.size() + (plain ? 1 : 4) > max) break;
        if (plain) out.push_back(static_cast<char>(byte));
        else fmt::format_to(std::back_inserter(out), "\\x{:02x}", byte);
    }
    if (used < text.size()) fmt::format_to(std::back_inserter(out), "...({} bytes)", text.size());
    return out;
}

}  // namespace engine

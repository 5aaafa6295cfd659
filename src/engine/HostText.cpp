#include "engine/HostText.h"

#include <fmt/format.h>

namespace engine {

std::string HostText::Printable(std::string_view text, std::size_t max) {
    std::string out;
    const std::string_view shown = text.substr(0, max);
    out.reserve(shown.size() + 24);
    for (const char c : shown) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f && c != '\\') out.push_back(c);
        else fmt::format_to(std::back_inserter(out), "\\x{:02x}", byte);
    }
    if (text.size() > max) fmt::format_to(std::back_inserter(out), "...({} bytes)", text.size());
    return out;
}

}  // namespace engine

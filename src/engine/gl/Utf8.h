#pragma once
// UTF-8 decoding for text layout. A malformed byte decodes as U+FFFD and
// consumes one byte, so bad text still lays out.
#include <string_view>

namespace engine::gl {

// Decodes the code point at `i` and moves `i` past it.
char32_t NextCodepoint(std::string_view text, std::size_t& i);

}  // namespace engine::gl

// UTF-8 decoding for text layout: every well-formed length, and malformed
// input that still lays out (one U+FFFD per bad byte, never a read past the end).
#include "engine/gl/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<char32_t> Decode(std::string_view s) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < s.size();) out.push_back(engine::gl::NextCodepoint(s, i));
    return out;
}

struct Case {
    const char* name;
    std::string bytes;
    std::vector<char32_t> codepoints;
};

TEST(Utf8, DecodesCodepoints) {
    const std::vector<Case> cases = {
        {"ascii", "Best: 0", {U'B', U'e', U's', U't', U':', U' ', U'0'}},
        {"two bytes", "\xC3\xA9", {U'é'}},
        {"three bytes (katakana)", "\xE3\x83\x99\xE3\x82\xB9", {U'ベ', U'ス'}},
        {"four bytes", "\xF0\x9F\x8F\x80", {U'\U0001F3C0'}},
        {"stray continuation byte", "a\x80" "b", {U'a', 0xFFFD, U'b'}},
        {"sequence cut by the end", "a\xE3\x83", {U'a', 0xFFFD, 0xFFFD}},
        {"lead byte without continuation", "\xE3" "ab", {0xFFFD, U'a', U'b'}},
        {"invalid lead byte", "\xFF" "a", {0xFFFD, U'a'}},
    };
    for (const Case& c : cases) EXPECT_EQ(Decode(c.bytes), c.codepoints) << c.name;
}

}  // namespace

// UTF-8 <-> UTF-16 as text crosses into and out of Java: what modified
// UTF-8 (JNI's *StringUTF calls) would get wrong, and invalid input.
#include "engine/jni/JavaString.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// One text in both encodings. Each row is checked in both directions, so the two strings must be
// exact counterparts.
struct Conversion {
    const char* name;
    std::string utf8;
    std::u16string utf16;
};

// GoogleTest finds this overload by argument-dependent lookup. Without it, a failure would show
// the raw bytes of the struct in place of the case name.
void PrintTo(const Conversion& c, std::ostream* os) { *os << c.name; }

class JavaStringRoundTripTest : public ::testing::TestWithParam<Conversion> {};

TEST_P(JavaStringRoundTripTest, ConvertsBothWays) {
    EXPECT_EQ(engine::jni::JavaString::FromUtf8(GetParam().utf8), GetParam().utf16);
    EXPECT_EQ(engine::jni::JavaString::ToUtf8(GetParam().utf16), GetParam().utf8);
}

// U+1F48E takes four bytes in UTF-8. In UTF-16, 0x1F48E - 0x10000 = 0xF48E splits into 0xD800 +
// 0x3D = 0xD83D and 0xDC00 + 0x8E = 0xDC8E. EmbeddedNul passes the length 3 because a string built
// from the bare literal would end at the NUL and hold just "a".
INSTANTIATE_TEST_SUITE_P(
    Texts, JavaStringRoundTripTest,
    ::testing::Values(Conversion{"Empty", "", u""}, Conversion{"Ascii", "setGems", u"setGems"},
                      Conversion{"TwoBytes", "\xC3\xA9", u"\u00E9"},
                      Conversion{"ThreeBytes", "\xE6\x97\xA5", u"\u65E5"},
                      Conversion{"OutsideTheBmpAsASurrogatePair", "\xF0\x9F\x92\x8E", u"\U0001F48E"},
                      Conversion{"EmbeddedNul", std::string("a\0b", 3), std::u16string(u"a\0b", 3)}),
    [](const auto& info) { return std::string(info.param.name); });

struct Invalid {
    const char* name;
    std::string utf8;
    std::u16string utf16;  // what it reads as
};

void PrintTo(const Invalid& c, std::ostream* os) { *os << c.name; }

class JavaStringInvalidUtf8Test : public ::testing::TestWithParam<Invalid> {};

// Checked in one direction only: the replacement character has a valid encoding of its own, so the
// invalid bytes cannot be had back.
TEST_P(JavaStringInvalidUtf8Test, BecomesReplacementCharacters) {
    EXPECT_EQ(engine::jni::JavaString::FromUtf8(GetParam().utf8), GetParam().utf16);
}

// A rejected sequence yields one U+FFFD, not one for each byte, and reading resumes at the first
// byte outside it, so the z after E6 97 survives. C0 AF would decode to 0x2F, which fits in one
// byte, ED A0 80 to the surrogate 0xD800, and F4 90 80 80 to 0x110000, one past the last code
// point.
INSTANTIATE_TEST_SUITE_P(
    Texts, JavaStringInvalidUtf8Test,
    ::testing::Values(Invalid{"StrayContinuation", "a\x80z", u"a\uFFFDz"},
                      Invalid{"CutShortAtTheEnd", "a\xE6\x97", u"a\uFFFD"},
                      Invalid{"CutShortBeforeAscii", "\xE6\x97z", u"\uFFFDz"},
                      Invalid{"Overlong", "\xC0\xAF", u"\uFFFD"},
                      Invalid{"EncodedSurrogate", "\xED\xA0\x80", u"\uFFFD"},
                      Invalid{"BeyondUnicode", "\xF4\x90\x80\x80", u"\uFFFD"},
                      Invalid{"InvalidLeadByte", "\xFF", u"\uFFFD"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JavaStringTest, UnpairedSurrogatesFromJavaBecomeReplacementCharacters) {
    // The high surrogate is followed by b, not by a low one, and b must not be swallowed with it.
    // The expected literal is split because b is a hex digit and would otherwise become part of
    // the \xBD escape.
    EXPECT_EQ(engine::jni::JavaString::ToUtf8(std::u16string(u"a") + char16_t(0xD83D) + u"b"), "a\xEF\xBF\xBD" "b");
    EXPECT_EQ(engine::jni::JavaString::ToUtf8(std::u16string(1, char16_t(0xDC8E))), "\xEF\xBF\xBD");
}

}  // namespace

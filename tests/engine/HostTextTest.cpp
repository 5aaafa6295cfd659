// Outside text made fit for one log line.
#include "engine/HostText.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct TextCase {
    const char* name;
    std::string text;
    std::size_t max;
    std::string shown;
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of
// TextCase. It keeps the long texts out of test listings.
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class HostTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(HostTextTest, ShowsPrintableAsciiAndEscapesTheRest) {
    EXPECT_EQ(engine::HostText::Printable(GetParam().text, GetParam().max), GetParam().shown);
}

// The backslash is escaped too, so a literal "\x0a" in the text cannot be mistaken for an escaped
// newline. An escape takes four characters and is never split: with a bound of 10, two fit in 8
// and a third would need 12. The "..." and the original byte count come on top of the bound.
INSTANTIATE_TEST_SUITE_P(
    Texts, HostTextTest,
    ::testing::Values(TextCase{"Plain", "setGems 12", 120, "setGems 12"},
                      TextCase{"Newline", "a\nerror: forged", 120, "a\\x0aerror: forged"},
                      TextCase{"Nul", std::string("a\0b", 3), 120, "a\\x00b"},
                      TextCase{"Backslash", "a\\x0a", 120, "a\\x5cx0a"},
                      TextCase{"Utf8", "\xe6\x97\xa5", 120, "\\xe6\\x97\\xa5"},
                      TextCase{"Long", std::string(200000, 'z'), 4, "zzzz...(200000 bytes)"},
                      TextCase{"EscapesCountTowardsTheBound", std::string(1000, '\x07'), 10,
                               "\\x07\\x07...(1000 bytes)"},
                      TextCase{"Empty", "", 120, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

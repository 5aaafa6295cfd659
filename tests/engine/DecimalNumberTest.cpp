// Decimal numbers read the same whatever the locale and the C++ library.
#include "engine/DecimalNumber.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <locale>
#include <optional>
#include <string>

namespace {

using engine::DecimalNumber;

// An empty value means that the text must be refused.
struct Case {
    const char* text;
    std::optional<double> value;
};

// Overflow and underflow differ: 1e400 is refused, while 1e-400, too small for a double, reads as
// 0.
const Case kCases[] = {
    {"0", 0.0},
    {"2.5", 2.5},
    {"-2.5", -2.5},
    {".5", 0.5},
    {"5.", 5.0},
    {"1e3", 1000.0},
    {"1E+3", 1000.0},
    {"2.5e-1", 0.25},
    {"0.1", 0.1},
    {"123456789.125", 123456789.125},
    {"1.7976931348623157e308", std::numeric_limits<double>::max()},
    {"1e-400", 0.0},
    {"1e400", std::nullopt},
    {"-1e400", std::nullopt},
    {"", std::nullopt},
    {"-", std::nullopt},
    {".", std::nullopt},
    {"+1", std::nullopt},
    {" 1", std::nullopt},
    {"1 ", std::nullopt},
    {"1e", std::nullopt},
    {"1e+", std::nullopt},
    {"2,5", std::nullopt},
    {"0x10", std::nullopt},
    {"inf", std::nullopt},
    {"nan", std::nullopt},
    {"1.5abc", std::nullopt},
};

// A locale whose decimal mark is a comma and that groups thousands, as a host app may run under.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The character with value 3, not the digit: groups of three, so this locale writes 1234567 as
    // 1.234.567. The point in "2.5" is then its thousands mark, which would mislead a reader that
    // follows the locale.
    std::string do_grouping() const override { return "\3"; }
};

void ExpectTheTable() {
    for (const Case& c : kCases) {
        const auto got = DecimalNumber::Parse(c.text);
        // A failed ASSERT leaves only this function, so the locale test still goes on to put the
        // old locale back.
        ASSERT_EQ(got.has_value(), c.value.has_value()) << '"' << c.text << '"';
        if (got) {
            EXPECT_EQ(*got, *c.value) << '"' << c.text << '"';
        }
    }
}

TEST(DecimalNumber, ReadsTheWholeTextOrNothing) { ExpectTheTable(); }

TEST(DecimalNumber, ReadsTheSameUnderALocaleWithADecimalComma) {
    // The locale takes ownership of the facet, so nothing here deletes it. The returned locale is
    // kept because the change is process-wide and would reach later tests.
    const std::locale before = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    ExpectTheTable();
    std::locale::global(before);
}

TEST(DecimalNumber, FloatsOutOfTheirRangeAreRefusedAndTheRestRounded) {
    EXPECT_EQ(DecimalNumber::ParseFloat("0.1"), 0.1f);
    EXPECT_EQ(DecimalNumber::ParseFloat("-3.25"), -3.25f);
    // 1e39 fits a double but lies above the largest float, about 3.4e38.
    EXPECT_FALSE(DecimalNumber::ParseFloat("1e39").has_value());
    EXPECT_FALSE(DecimalNumber::ParseFloat("x").has_value());
}

}  // namespace

#include "engine/DecimalNumber.h"

#include <cmath>
#include <limits>
#include <locale>
#include <sstream>
#include <string>

namespace engine {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool WellFormed(std::string_view text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    auto digits = [&] {
        const std::size_t from = i;
        while (i < n && IsDigit(text[i])) ++i;
        return i - from;
    };
    if (i < n && text[i] == '-') ++i;
    std::size_t mantissa = digits();
    if (i < n && text[i] == '.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0) return false;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
        if (digits() == 0) return false;
    }
    return i == n;
}

}  // namespace

std::optional<double> DecimalNumber::Parse(std::string_view text) {
    if (!WellFormed(text)) return std::nullopt;
    // The classic locale's stream reads with the C library's correctly rounded conversion.
    std::istringstream in{std::string(text)};
    in.imbue(std::locale::classic());
    double value = 0;
    in >> value;
    // Out of range, the libraries differ: libstdc++ gives the largest finite value and fails,
    // libc++ gives infinity and fails, and for a number too small libc++ fails where libstdc++
    // does not; both give the conversion's own result then, which is kept.
    if (std::isinf(value) || (in.fail() && std::fabs(value) >= 1)) return std::nullopt;
    return value;
}

std::optional<float> DecimalNumber::ParseFloat(std::string_view text) {
    const auto value = Parse(text);
    if (!value || std::fabs(*value) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(*value);
}

}  // namespace engine

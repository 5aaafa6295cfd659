#pragma once
// Decimal numbers written by people and scripts ("2.5", "-.5", "1e3"): the same on every machine,
// whatever the process's locale (a host app may run under one whose decimal mark is a comma) and
// whatever the C++ library (LLVM's, as Android builds use, has no floating-point std::from_chars).
#include <optional>
#include <string_view>

namespace engine {

class DecimalNumber {
public:
    // The whole of `text` as an optional minus, digits with an optional point (at least one digit
    // in all) and an optional exponent (e or E, an optional sign, digits): no spaces, no plus
    // sign, no "inf" or "nan". Empty when the text is anything else or too large for the type;
    // a number too small for it reads as the nearest the type holds (down to zero).
    static std::optional<double> Parse(std::string_view text);
    static std::optional<float> ParseFloat(std::string_view text);
};

}  // namespace engine

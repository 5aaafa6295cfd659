#pragma once
// The country as the host emulator holds it; it sends the value's name ("US"
// or "JP") as the argument of setCountry.
#include <cstdint>
#include <string_view>

enum class CountryIndex : std::int32_t {
    US = 0,
    JP = 1,
};

constexpr std::string_view CountryName(CountryIndex country) {
    return country == CountryIndex::JP ? "JP" : "US";
}

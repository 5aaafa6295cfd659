#pragma once
// The localized string slots. Values are fixed: the strings files and the
// scene's arrays hold one text per slot in this order, and there is no slot
// after Claim.
#include <cstdint>

enum class StringMapping : std::int32_t {
    NoHpLeft = 0,     // only ever shown by a TextToBeLocalized placed in the scene
    Score = 1,        // spinner: caption of the score
    BonusPeriod = 2,  // the double-reward marquee
    BestRecord = 3,   // prefix of the best-score line; the digits follow directly
    Spin = 4,
    Skip = 5,
    SpinnerDscp = 6,
    NewRecord = 7,    // result panel titles, best first
    Awesome = 8,
    Nice = 9,
    NotBad = 10,
    Claim = 11,
};

inline constexpr int kStringSlotCount = 12;

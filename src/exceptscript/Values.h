#pragma once
// Integer constants of the ExceptScript framework: its language numbers and
// the rewarded-video type codes (the same codes as the court's VidType).
namespace ExceptScript {

struct Values {
    static constexpr int LANGUAGE_EN = 0;
    static constexpr int LANGUAGE_JP = 1;
    static constexpr int VID_SPINNER = 44;
    static constexpr int VID_REFILL_HP = 40;
};

}  // namespace ExceptScript

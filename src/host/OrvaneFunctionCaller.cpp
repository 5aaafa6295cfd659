/*
 * Turns the host app's text messages into calls on the game's flags and managers. Awake claims the
 * singleton slot and registers with the router; ReceiveHostMessage then matches the method name,
 * passes number arguments through IntArg and ParseInt, and hands the result to the manager. Its
 * return value tells only whether the name is known, not whether a manager was there or the
 * argument was valid.
 */
#include "host/OrvaneFunctionCaller.h"

#include "engine/Engine.h"
#include "engine/HostMessageRouter.h"
#include "engine/HostText.h"
#include "host/AdManager.h"
#include "host/GemManager.h"
#include "host/LifeManager.h"
#include "hostflags/SystemState.h"
#include "presentation/Localization.h"

#include <climits>
#include <cstdint>

namespace quillfern::core {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

}  // namespace

void OrvaneFunctionCaller::Awake() {
    // A duplicate stops here with registered_ still false, so its OnDestroy leaves the router
    // alone.
    if (!slot_.RegisterUnique(this)) return;
    ctx().host().Register(gameObject().name(), this);
    registered_ = true;
}

void OrvaneFunctionCaller::OnDestroy() {
    if (registered_) ctx().host().Unregister(this);
    registered_ = false;
}

// Trims both ends, takes one sign, then requires digits up to the end: " -42 " gives -42, while
// "+" and "- 5" give nullopt.
std::optional<int> OrvaneFunctionCaller::ParseInt(std::string_view text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && IsSpace(text[begin])) ++begin;
    while (end > begin && IsSpace(text[end - 1])) --end;
    bool negative = false;
    if (begin < end && (text[begin] == '+' || text[begin] == '-')) {
        negative = text[begin] == '-';
        ++begin;
    }
    if (begin == end) return std::nullopt;
    std::int64_t magnitude = 0;
    for (std::size_t i = begin; i < end; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return std::nullopt;
        magnitude = magnitude * 10 + (c - '0');
        // Checked per digit so that a long run of digits cannot overflow the 64-bit sum. The extra
        // 1 lets 2147483648 through, which is valid only as -2147483648; the range check after the
        // loop rejects it without the minus.
        if (magnitude > std::int64_t{INT_MAX} + 1) return std::nullopt;
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value > INT_MAX || value < INT_MIN) return std::nullopt;
    return static_cast<int>(value);
}

// Callers cannot tell a bad argument from a real "0".
int OrvaneFunctionCaller::IntArg(std::string_view method, const std::string& arg) {
    if (auto value = ParseInt(arg)) return *value;
    ctx().log().RepeatedError(std::string(method) + " not an integer",
                              std::string(method) + ": not an integer \"" + engine::HostText::Printable(arg) + "\", using 0");
    return 0;
}

// Names must match exactly, including case. Numbers are parsed before the manager is looked up, so
// a bad one is logged even when no manager exists.
bool OrvaneFunctionCaller::ReceiveHostMessage(std::string_view method, const std::string& arg) {
    if (method == "setRewardedVideo") {
        SystemState::SetRewardedVideo(true);
    } else if (method == "clearRewardedVideo") {
        SystemState::SetRewardedVideo(false);
    } else if (method == "setDoubleReward") {
        SystemState::SetDoubleReward(true);
    } else if (method == "clearDoubleReward") {
        SystemState::SetDoubleReward(false);
    } else if (method == "setAutoRefill") {
        SystemState::SetAutoRefill(true);
    } else if (method == "gamePause") {
        SystemState::SetPause(true);
    } else if (method == "gameResume") {
        SystemState::SetPause(false);
        // Runs after the pause flag is cleared, so OnGameResume already sees the game as running.
        if (auto* ads = AdManager::Instance()) ads->OnGameResume();
    } else if (method == "setGems") {
        const int n = IntArg(method, arg);
        if (auto* gems = GemManager::Instance()) gems->SetAmount(n);
    } else if (method == "updateGemUI") {
        if (auto* gems = GemManager::Instance()) gems->UpdateGemPanel();
    } else if (method == "hpNumSync") {
        const int n = IntArg(method, arg);
        if (auto* lives = LifeManager::Instance()) lives->HpNumSync(n);
    } else if (method == "hpTimeSync") {
        const int n = IntArg(method, arg);
        // With 0 the refill is due now, and LivesMirror's next Update adds one HP if the count is
        // below the maximum.
        if (auto* lives = LifeManager::Instance()) lives->HpTimeSync(n);
    } else if (method == "setMaxHp") {
        const int n = IntArg(method, arg);
        if (auto* lives = LifeManager::Instance()) lives->SetMaxHp(n);
    } else if (method == "setRefillPeriod") {
        const int n = IntArg(method, arg);
        if (auto* lives = LifeManager::Instance()) lives->SetRefillPeriod(n);
    } else if (method == "setCountry") {
        // Anything but exactly "JP" selects English, even "jp" or an empty argument.
        if (auto* localization = Localization::Instance())
            localization->SetLanguage(arg == "JP" ? Localization::JP : Localization::EN);
    } else if (method == "onRewardedVideoCompleted") {
        const int n = IntArg(method, arg);
        if (auto* ads = AdManager::Instance()) ads->OnRewardedVideoCompleted(n);
    } else if (method == "onConsumeResultReceived") {
        if (auto* gems = GemManager::Instance()) gems->ConsumeCallback();
    } else {
        return false;
    }
    return true;
}

}  // namespace quillfern::core

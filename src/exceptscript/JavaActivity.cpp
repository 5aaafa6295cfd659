/*
 * Records each outbound operation in the trace and passes it to the emulator when one is to
 * answer. The public operations are thin wrappers: each gives Outbound its wire method and
 * argument, then calls the emulator only if a pointer comes back. Start separately acquires the
 * host activity, which no operation here uses.
 */
#include "exceptscript/JavaActivity.h"

#include "engine/Engine.h"
#include "exceptscript/JavaActivityEmulator.h"
#include "exceptscript/Parameters.h"
#include "exceptscript/Signals.h"

#include <nlohmann/json.hpp>

namespace ExceptScript {

namespace {

constexpr std::string_view kBridge = "ExceptScript.JavaActivity";

}  // namespace

void JavaActivity::Awake() { slot_.RegisterUnique(this); }

void JavaActivity::Start() {
    // Only the instance held by the slot acquires the activity and emits the trace; another copy
    // in the scene stays silent.
    if (slot_.get() != this) return;
    // Stand-alone, nothing needs the activity; it is acquired all the same,
    // so a host app sees the framework's start as it would embedded.
    if (engine::JavaInterop* java = ctx().java()) {
        engine::JavaRef creator = java->NewObject(Parameters::ACTIVITY_PATH);
        // A null creator skips the static call and leaves mActivityInstance empty, so both
        // failures end in the same log line.
        if (creator) mActivityInstance = java->CallStaticObject(creator, Parameters::FUNC_GET_ACTIVITY);
        if (!mActivityInstance) ctx().log().Write("ExceptScript.JavaActivity: host activity not acquired");
    }
    ctx().trace().Emit("host_activity", {{"bridge", kBridge}, {"acquired", hasActivity()}});
}

// The trace is emitted before any check, so an operation dropped for want of Signals or the
// emulator still appears there. A null return means there is nothing more for the caller to do;
// the log line, if one is due, has already been written.
JavaActivityEmulator* JavaActivity::Outbound(std::string_view op, std::string_view method,
                                             std::optional<std::string> arg, bool needsEmulator) {
    auto args = engine::Trace::Json::array();
    if (arg) args.push_back(std::move(*arg));
    ctx().trace().Emit("host_call", {{"op", "ExceptScript." + std::string(op)}, {"method", method}, {"args", std::move(args)}});
    const Signals* signals = Signals::Instance();
    if (!signals) {
        ctx().log().Error("ExceptScript.JavaActivity: no Signals; " + std::string(op) + " dropped");
        return nullptr;
    }
    // An embedded build would call Java here; this framework has none.
    if (!signals->isOrvaneStandAlone() || !needsEmulator) return nullptr;
    JavaActivityEmulator* emulator = JavaActivityEmulator::Instance();
    if (!emulator) ctx().log().Error("ExceptScript.JavaActivity: no emulator; " + std::string(op) + " dropped");
    return emulator;
}

void JavaActivity::showAdIfNecessary() {
    // The pause must be set before the hand-over, because the emulator sends gameResume inside
    // that call. Set afterwards, the pause would follow the resume message.
    if (Signals* signals = Signals::Instance()) signals->setPause(true);
    if (auto* emulator = Outbound("showAdIfNecessary", Parameters::FUNC_SHOW_INTERSTITIAL, std::nullopt))
        emulator->showAdIfNecessary();
}

void JavaActivity::queryForCoin(int num) {
    if (auto* emulator = Outbound("queryForCoin", Parameters::FUNC_QUERY_FOR_COIN, std::to_string(num)))
        emulator->queryCoins(num);
}

void JavaActivity::showRewardedVideoWithType(int type) {
    if (auto* emulator =
            Outbound("showRewardedVideoWithType", Parameters::FUNC_SHOW_REWARDED_VIDEO_WITH_TYPE, std::to_string(type)))
        emulator->showRewardedVideoWithType(type);
}

void JavaActivity::useOneHp() {
    if (auto* emulator = Outbound("useOneHp", Parameters::FUNC_SPEND_HP, std::string("1"))) emulator->useOneHp();
}

void JavaActivity::showLuckyDialog() {
    if (auto* emulator = Outbound("showLuckyDialog", Parameters::FUNC_SHOW_LUCKY_DIALOG, std::nullopt))
        emulator->showLuckyDialog();
}

// Passing false for needsEmulator ends the operation after its trace, though missing Signals is
// still logged.
void JavaActivity::debugLog(std::string_view s) { Outbound("debugLog", Parameters::FUNC_DEBUG_LOG, std::string(s), false); }

void JavaActivity::earnHp(int num) { Outbound("earnHp", Parameters::FUNC_EARN_HP, std::to_string(num), false); }

}  // namespace ExceptScript

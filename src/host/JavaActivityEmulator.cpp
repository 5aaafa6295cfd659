/*
 * Plays the host app's part with a gem count, an HP count and a refill clock. Requests change
 * these counts and answer through Send, which traces a message and delivers it directly to
 * OrvaneFunctionCaller. HP changes are reported within the request itself, while gem and video
 * answers come from routines that wait first. HP regained in Update reaches the game only with the
 * next SendHpSync.
 */
#include "host/JavaActivityEmulator.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "host/GameConfig.h"
#include "host/OrvaneFunctionCaller.h"
#include "hostflags/SystemState.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace quillfern::core {

void JavaActivityEmulator::Awake() { slot_.RegisterUnique(this); }

void JavaActivityEmulator::Start() {
    if (slot_.get() != this || !SystemState::IsOrvaneStandAlone()) return;
    // What a host app reports when the game starts.
    Send("setMaxHp", std::to_string(GameConfig::MAX_HP));
    Send("setRefillPeriod", std::to_string(GameConfig::HP_RECOVER_TIME));
    // At full HP no refill is running, and "-1" stands in for the time. Otherwise whole seconds
    // are sent, rounded down: 179.6 goes out as "179".
    SendHpSync(numHp_ >= GameConfig::MAX_HP ? "-1" : std::to_string(static_cast<int>(std::floor(recoverTime_))));
    Send("setGems", std::to_string(numGem_));
    Send(hasRewardedVideo ? "setRewardedVideo" : "clearRewardedVideo");
    Send(isDoubleRewardPeriod ? "setDoubleReward" : "clearDoubleReward");
    Send("setCountry", std::string(CountryName(country)));
}

void JavaActivityEmulator::Update() {
    if (numHp_ >= GameConfig::MAX_HP) return;
    recoverTime_ -= ctx().time().deltaTime;
    // A frame adds at most one HP, and the clock restarts from the full 180 seconds.
    if (recoverTime_ <= 0.0f) {
        numHp_ += 1;
        recoverTime_ = static_cast<float>(GameConfig::HP_RECOVER_TIME);
    }
}

void JavaActivityEmulator::Send(std::string_view method, const std::string& arg) {
    OrvaneFunctionCaller* caller = OrvaneFunctionCaller::Instance();
    if (!caller) {
        ctx().log().Error("host emulator: no OrvaneFunctionCaller for " + std::string(method));
        return;
    }
    // Traced before delivery, so that anything the receiver triggers in turn appears after its
    // cause.
    if (engine::Trace& trace = ctx().trace(); trace.enabled())
        trace.Emit("host_msg", {{"to", caller->gameObject().name()}, {"method", method}, {"arg", arg}});
    caller->ReceiveHostMessage(method, arg);
}

void JavaActivityEmulator::SendHpSync(const std::string& timeArg) {
    Send("hpNumSync", std::to_string(numHp_));
    Send("hpTimeSync", timeArg);
}

engine::Routine JavaActivityEmulator::AnswerGems(int change, bool confirmConsume) {
    if (serverDelay_ > 0.0f) co_await engine::WaitSeconds(serverDelay_);
    // The balance changes after the wait, not at the request, so overlapping requests each apply
    // their own change to the current count. With 20 gems, ConsumeGems(5) sends setGems "15" first
    // and the confirmation second, so the new balance is known by then.
    numGem_ += change;
    Send("setGems", std::to_string(numGem_));
    if (confirmConsume) Send("onConsumeResultReceived");
}

engine::Routine JavaActivityEmulator::AnswerVideo(int type) {
    if (serverDelay_ > 0.0f) co_await engine::WaitSeconds(serverDelay_);
    Send("onRewardedVideoCompleted", std::to_string(type));
}

void JavaActivityEmulator::AskForGem(int i) { StartRoutine(AnswerGems(i, false)); }

void JavaActivityEmulator::ConsumeGems(int i) { StartRoutine(AnswerGems(-i, true)); }

void JavaActivityEmulator::ShowAdIfNecessary() {
    ctx().log().Write("showAdIfNecessary");
    // No advert in the emulator: the game may go on at once.
    Send("gameResume");
}

void JavaActivityEmulator::UseOneHp() {
    ctx().log().Write("UseOneHp: " + std::to_string(numHp_));
    AddGamePlayHp();
}

// Spending from 10 HP sends "9" and "180". Spending from 9 with 100.5 seconds left sends "8" and
// "100", and the clock keeps running.
void JavaActivityEmulator::AddGamePlayHp() {
    // The refill clock restarts only when the count leaves the maximum.
    if (numHp_ == GameConfig::MAX_HP) recoverTime_ = static_cast<float>(GameConfig::HP_RECOVER_TIME);
    numHp_ -= 1;
    SendHpSync(std::to_string(static_cast<int>(std::floor(recoverTime_))));
}

void JavaActivityEmulator::ShowRewardedVideoWithType(int type) {
    ctx().log().Write("ShowRewardedVideo: " + std::to_string(type));
    // Refill videos have codes that are multiples of 10.
    if (type % 10 == 0) {
        numHp_ = GameConfig::MAX_HP;
        SendHpSync("-1");
    }
    StartRoutine(AnswerVideo(type));
}

void JavaActivityEmulator::ShowLuckyDialog() {
    numHp_ = GameConfig::MAX_HP;
    SendHpSync("-1");
}

}  // namespace quillfern::core

/*
 * Keeps a coin and HP account and reports its changes as host messages through Send. Requests that
 * change HP are answered before they return, while coin credits and video completions wait in
 * routines. Update refills HP over time on its own. recoverTime_ ties spending to refilling:
 * useOneHp starts it when HP leaves the maximum, and Update counts it down until HP is full again.
 */
#include "exceptscript/JavaActivityEmulator.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "exceptscript/OrvaneFunctionCaller.h"
#include "exceptscript/Parameters.h"
#include "exceptscript/Signals.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace ExceptScript {

namespace {

constexpr float kRecoverTime = static_cast<float>(Parameters::RECOVER_TIME);

}  // namespace

void JavaActivityEmulator::Awake() { slot_.RegisterUnique(this); }

void JavaActivityEmulator::Start() {
    if (slot_.get() != this) return;
    const Signals* signals = Signals::Instance();
    if (!signals || !signals->isOrvaneStandAlone()) return;
    // The account is reset before the first message, since setGems and hpNumSync below report
    // these values.
    numCoin_ = 0;
    numHp_ = Parameters::MAX_LIFE;
    // What a host app reports when the framework starts.
    Send("setGems", std::to_string(numCoin_));
    Send("setCountry", "JP");
    Send("setRewardedVideo");
    Send("setMaxHp", std::to_string(Parameters::MAX_LIFE));
    Send("setRefillPeriod", std::to_string(Parameters::RECOVER_TIME));
    Send("hpNumSync", std::to_string(numHp_));
    Send("hpTimeSync", "-1");
    Send("setTestGroup", "1");
}

void JavaActivityEmulator::Update() {
    // At full HP the countdown stands still. Below it, each expiry adds one HP and starts a new
    // period, so going from 8 to 10 takes two full periods.
    if (numHp_ > Parameters::MAX_LIFE - 1) return;
    recoverTime_ -= ctx().time().deltaTime;
    // The game's lives component refills on its own countdown; the counts
    // meet again at the next hpNumSync, so nothing is sent.
    if (recoverTime_ <= 0.0f) {
        numHp_ += 1;
        recoverTime_ = kRecoverTime;
    }
}

void JavaActivityEmulator::Send(std::string_view method, const std::string& arg) {
    OrvaneFunctionCaller* caller = OrvaneFunctionCaller::Instance();
    if (!caller) {
        ctx().log().Error("ExceptScript emulator: no receiver for " + std::string(method));
        return;
    }
    // Traced before delivery, so anything the receiver emits while handling the message comes
    // after it.
    ctx().trace().Emit("host_msg", {{"to", caller->gameObject().name()}, {"method", method}, {"arg", arg}});
    caller->ReceiveHostMessage(method, arg);
}

void JavaActivityEmulator::FullRefill() {
    numHp_ = Parameters::MAX_LIFE;
    Send("hpNumSync", std::to_string(numHp_));
    Send("hpTimeSync", "-1");
}

// The balance changes only after the wait, and setGems carries the whole balance, not the
// increment. From 0, requests for 5 and then 3 coins report 5 and then 8.
engine::Routine JavaActivityEmulator::CreditCoins(int i) {
    co_await engine::WaitSeconds(serverDelay_);
    numCoin_ += i;
    Send("setGems", std::to_string(numCoin_));
}

engine::Routine JavaActivityEmulator::CompleteVideo(int type) {
    co_await engine::WaitSeconds(kVideoDelay);
    Send("onRewardedVideoCompleted", std::to_string(type));
}

void JavaActivityEmulator::showAdIfNecessary() {
    ctx().log().Write("showAdIfNecessary");
    Send("gameResume");
}

void JavaActivityEmulator::queryCoins(int i) { StartRoutine(CreditCoins(i)); }

void JavaActivityEmulator::showRewardedVideoWithType(int type) {
    ctx().log().Write("ShowRewardedVideo: " + std::to_string(type));
    // Refill videos have codes that are multiples of 10.
    if (type % 10 == 0) FullRefill();
    // For a refill type the HP messages have already gone out, so the completion message always
    // comes after them.
    StartRoutine(CompleteVideo(type));
}

void JavaActivityEmulator::showRewardedVideo() {
    ctx().log().Write("showRewardedVideo");
    FullRefill();
}

void JavaActivityEmulator::useOneHp() {
    // The old count tells whether a countdown is already running. Going from 10 to 9 starts a
    // period and reports 180 seconds; spending again with 100.7 seconds left keeps that countdown
    // and reports 8 HP and 100.
    const int old = numHp_;
    numHp_ = old - 1;
    // The refill countdown starts when the first HP is spent.
    if (old == Parameters::MAX_LIFE) recoverTime_ = kRecoverTime;
    Send("hpNumSync", std::to_string(numHp_));
    Send("hpTimeSync", std::to_string(static_cast<int>(std::floor(recoverTime_))));
}

void JavaActivityEmulator::showLuckyDialog() {
    ctx().log().Write("showLuckyDialog");
    FullRefill();
}

}  // namespace ExceptScript

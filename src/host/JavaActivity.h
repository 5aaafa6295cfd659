#pragma once
// The game's outbound calls into the host app (scene-wide singleton).
//
// Start() acquires the host app's activity object once through the Java
// interop (no retry). Each outbound operation then invokes the Java method of
// the same row in JavaConfig synchronously, with no argument or one string
// (integers as decimal text), and returns; answers come later as host
// messages to OrvaneFunctionCaller.
//
// Stand-alone (SystemState::IsOrvaneStandAlone) nothing reaches Java: the
// seven operations the host emulator offers are handed to
// JavaActivityEmulator::Instance(), the others write a debug-log line.
// Embedded without a Java backend or activity object, a call is skipped with
// one log line per method. A ShowAdIfNecessary that does not reach the host
// app (no Java backend, no activity, no such method) resumes the game at
// once, as a gameResume would: no answer will come. One that reached the host
// and threw is logged (by the interop) and waits for gameResume like any other.
//
// Every call emits trace "host_call" {"op", "method", "args"} with the
// arguments as they would go on the wire, whichever way it is answered.
// Main thread only.
#include "engine/Component.h"
#include "engine/JavaInterop.h"
#include "engine/SingletonSlot.h"

#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace quillfern::core {

class JavaActivityEmulator;

class JavaActivity : public engine::Behaviour<JavaActivity> {
public:
    static JavaActivity* Instance() { return slot_.get(); }

    // "showInterstitialAd"; sets SystemState IsPause first.
    void ShowAdIfNecessary();
    // "showRewardedVideoWithType" with the type code.
    void ShowRewardedVideoWithType(int type);
    // "earnGemFromReward".
    void AskForGem(int num);
    // "consumeGems".
    void ConsumeGems(int num);
    // "addGamePlayHP": one play that costs one HP.
    void AddGamePlayHp();
    // "showLuckyRefillHPDialog".
    void ShowLuckyDialog();
    // "earnHP".
    void EarnHp(int num);
    // "sendFirebaseLogEvent" with "orvane_" + eventLog.
    void FirebaseEvent(std::string_view eventLog);
    // "spendHP" with "1".
    void UseOneHp();
    // "addGamePlay".
    void AddGamePlay();
    // "addGameRecord"; always sends the empty string.
    void AddGameRecord(std::string_view result);
    // "sendDebugLogEvent" with s + "(in orvane)".
    void DebugLog(std::string_view s);

protected:
    void Awake() override;
    void Start() override;

private:
    // Emits "host_call"; embedded, makes the Java call. True when the game
    // runs stand-alone and the caller has to answer in the host app's place.
    bool Outbound(std::string_view op, std::string_view method, std::optional<std::string_view> arg);
    // The emulator, or null with a log line.
    JavaActivityEmulator* Emulator();

    engine::JavaRef mActivityInstance;
    // Embedded: the last outbound call ran the host app's method (whether it
    // returned or threw).
    bool lastCallReachedHost_ = false;
    std::set<std::string, std::less<>> skippedMethods_;  // each logged once
    // The analytics event's argument and log line, built here so that a
    // frequent event reuses the storage.
    std::string eventText_;

    static inline engine::SingletonSlot<JavaActivity> slot_;
};

}  // namespace quillfern::core

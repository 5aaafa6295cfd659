#pragma once
// The ExceptScript framework's outbound bridge (scene-wide singleton).
//
// Start() acquires the host app's activity object once, as the court's
// bridge does (a Java object of Parameters::ACTIVITY_PATH, its static
// FUNC_GET_ACTIVITY, the result kept; no retry), through the engine's Java
// interop when there is one, and emits trace "host_activity" {"bridge",
// "acquired"}. Nothing uses the result: the framework is stand-alone
// (Signals::isOrvaneStandAlone), so every outbound operation is handed to
// JavaActivityEmulator::Instance() and none reaches Java.
//
// Every operation emits trace "host_call" {"op", "method", "args"}, with op
// "ExceptScript.<operation>" and the wire method and arguments it would send
// (Parameters' method names; integers as decimal text). Without Signals or
// the emulator an operation is dropped with one log line. Main thread only;
// answers arrive through the framework's receiver, at once or from the
// emulator's routines on a later frame.
#include "engine/Component.h"
#include "engine/JavaInterop.h"
#include "engine/SingletonSlot.h"

#include <optional>
#include <string>
#include <string_view>

namespace ExceptScript {

class JavaActivityEmulator;

class JavaActivity : public engine::Behaviour<JavaActivity> {
public:
    static JavaActivity* Instance() { return slot_.get(); }

    // Sets the pause flag, then the emulator answers with gameResume.
    void showAdIfNecessary();
    // The emulator credits num coins after its server delay (setGems).
    void queryForCoin(int num);
    // The emulator plays the video (Values::VID_*), answering onRewardedVideoCompleted.
    void showRewardedVideoWithType(int type);
    // The emulator spends one HP (hpNumSync, hpTimeSync).
    void useOneHp();
    // The emulator refills HP (hpNumSync, hpTimeSync -1).
    void showLuckyDialog();
    // No effect in this build.
    void debugLog(std::string_view s);
    // No effect in this build.
    void earnHp(int num);

    // Whether Start() got the host app's activity object.
    bool hasActivity() const { return static_cast<bool>(mActivityInstance); }

protected:
    void Awake() override;
    void Start() override;

private:
    // Emits "host_call"; then, when the operation is answered by the
    // emulator, the emulator (null with one log line when it is missing).
    JavaActivityEmulator* Outbound(std::string_view op, std::string_view method, std::optional<std::string> arg,
                                   bool needsEmulator = true);

    engine::JavaRef mActivityInstance;

    static inline engine::SingletonSlot<JavaActivity> slot_;
};

}  // namespace ExceptScript

/*
 * Turns each game operation into one outbound host call and chooses who answers it. An operation
 * hands its trace name, Java method and text argument to Outbound, whose result steers the rest:
 * false means the embedded path has been dealt with and the operation ends, true means a
 * stand-alone run, where the operation goes on to the emulator or a log line. The embedded path
 * depends on the activity object that Start acquires, so calls made before it are skipped.
 * ShowAdIfNecessary also reads lastCallReachedHost_, which Outbound leaves behind.
 */
#include "host/JavaActivity.h"

#include "engine/Engine.h"
#include "host/JavaActivityEmulator.h"
#include "hostflags/JavaConfig.h"
#include "host/OrvaneFunctionCaller.h"
#include "hostflags/SystemState.h"

#include <nlohmann/json.hpp>
#include <string>

namespace quillfern::core {

namespace {

// Names of the operations as the trace reports them.
constexpr std::string_view kShowAd = "ShowAdIfNecessary";
constexpr std::string_view kShowVideo = "ShowRewardedVideoWithType";
constexpr std::string_view kAskForGem = "AskForGem";
constexpr std::string_view kConsumeGems = "ConsumeGems";
constexpr std::string_view kAddGamePlayHp = "AddGamePlayHp";
constexpr std::string_view kShowLucky = "ShowLuckyDialog";
constexpr std::string_view kEarnHp = "EarnHp";
constexpr std::string_view kFirebase = "FirebaseEvent";
constexpr std::string_view kUseOneHp = "UseOneHp";
constexpr std::string_view kAddGamePlay = "AddGamePlay";
constexpr std::string_view kAddGameRecord = "AddGameRecord";
constexpr std::string_view kDebugLog = "DebugLog";

}  // namespace

void JavaActivity::Awake() { slot_.RegisterUnique(this); }

void JavaActivity::Start() {
    // An instance the slot does not hold stops here, so it acquires no activity of its own.
    if (slot_.get() != this) return;
    if (SystemState::IsOrvaneStandAlone()) return;
    engine::JavaInterop* java = ctx().java();
    if (!java) {
        ctx().log().Error("JavaActivity: no Java backend; host calls are skipped");
        return;
    }
    // The constructed object only reaches the static getter; it is not kept.
    engine::JavaRef creator = java->NewObject(JavaConfig::ACTIVITY_PATH);
    // A failed construction skips the getter, so both failures end in the one error below.
    // mActivityInstance then stays empty, which Outbound tests on each embedded call.
    if (creator) mActivityInstance = java->CallStaticObject(creator, JavaConfig::FUNC_GET_ACTIVITY);
    if (!mActivityInstance) ctx().log().Error("JavaActivity: host activity not acquired; host calls are skipped");
}

// An absent argument and an empty one differ: nullopt is traced as [], an empty string as [""].
bool JavaActivity::Outbound(std::string_view op, std::string_view method, std::optional<std::string_view> arg) {
    if (engine::Trace& trace = ctx().trace(); trace.enabled()) {
        auto args = engine::Trace::Json::array();
        if (arg) args.push_back(*arg);
        trace.Emit("host_call", {{"op", op}, {"method", method}, {"args", std::move(args)}});
    }
    // Leaves before lastCallReachedHost_ is touched, so that field describes the latest call only
    // after a false return.
    if (SystemState::IsOrvaneStandAlone()) return true;

    engine::JavaInterop* java = ctx().java();
    // Cleared ahead of the early return below; otherwise a skipped call would keep the result of
    // an earlier one that did reach the host.
    lastCallReachedHost_ = false;
    if (!java || !mActivityInstance) {
        // insert().second is true only the first time a method name is added, which limits the log
        // to one line per method.
        if (skippedMethods_.insert(std::string(method)).second)
            ctx().log().Error("JavaActivity: no host activity, skipped " + std::string(method));
        return false;
    }
    // A call that threw still ran the host's code, which may have answered.
    lastCallReachedHost_ =
        java->CallVoid(mActivityInstance, method, arg).outcome() != engine::JavaCallOutcome::NotReached;
    // False even after a successful call: the host app has the request, and true would make the
    // caller answer it a second time.
    return false;
}

// Looks the emulator up on each call instead of keeping a pointer; callers must test the result
// for null.
JavaActivityEmulator* JavaActivity::Emulator() {
    JavaActivityEmulator* emulator = JavaActivityEmulator::Instance();
    if (!emulator) ctx().log().Error("JavaActivity: stand-alone without a host emulator; call dropped");
    return emulator;
}

void JavaActivity::ShowAdIfNecessary() {
    // Set before the call because the resume can arrive inside it: the emulator sends gameResume
    // before its ShowAdIfNecessary returns. Setting the flag afterwards would pause a game that
    // had already been resumed.
    SystemState::SetPause(true);
    if (!Outbound(kShowAd, JavaConfig::FUNC_SHOW_INTERSTITIAL, std::nullopt)) {
        // A host app that never got the call will never send gameResume. One
        // that got it and threw is treated like one that answered late: it
        // may have sent gameResume already, and a second resume would place
        // a second ball.
        if (!lastCallReachedHost_)
            if (auto* caller = OrvaneFunctionCaller::Instance()) caller->ReceiveHostMessage("gameResume", "");
        return;
    }
    if (auto* emulator = Emulator()) emulator->ShowAdIfNecessary();
}

void JavaActivity::ShowRewardedVideoWithType(int type) {
    if (!Outbound(kShowVideo, JavaConfig::FUNC_SHOW_REWARDED_VIDEO_WITH_TYPE, std::to_string(type))) return;
    if (auto* emulator = Emulator()) emulator->ShowRewardedVideoWithType(type);
}

void JavaActivity::AskForGem(int num) {
    if (!Outbound(kAskForGem, JavaConfig::FUNC_ASK_FOR_GEM, std::to_string(num))) return;
    if (auto* emulator = Emulator()) emulator->AskForGem(num);
}

void JavaActivity::ConsumeGems(int num) {
    if (!Outbound(kConsumeGems, JavaConfig::FUNC_CONSUME_GEMS, std::to_string(num))) return;
    if (auto* emulator = Emulator()) emulator->ConsumeGems(num);
}

void JavaActivity::AddGamePlayHp() {
    if (!Outbound(kAddGamePlayHp, JavaConfig::FUNC_ADD_GAME_PLAY_HP, std::nullopt)) return;
    ctx().log().Write("One game with HP");
    if (auto* emulator = Emulator()) emulator->AddGamePlayHp();
}

void JavaActivity::ShowLuckyDialog() {
    if (!Outbound(kShowLucky, JavaConfig::FUNC_SHOW_LUCKY_DIALOG, std::nullopt)) return;
    if (auto* emulator = Emulator()) emulator->ShowLuckyDialog();
}

void JavaActivity::UseOneHp() {
    if (!Outbound(kUseOneHp, JavaConfig::FUNC_SPEND_HP, std::string_view("1"))) return;
    if (auto* emulator = Emulator()) emulator->UseOneHp();
}

void JavaActivity::EarnHp(int num) {
    const std::string arg = std::to_string(num);
    if (!Outbound(kEarnHp, JavaConfig::FUNC_EARN_HP, arg)) return;
    ctx().log().Write("Earn HP: " + arg);
}

// eventText_ serves twice: "level" becomes "orvane_level" for the call and then "FirebaseEvent:
// level" for the log. Outbound receives only a view of it, so the second assign has to wait until
// Outbound has returned.
void JavaActivity::FirebaseEvent(std::string_view eventLog) {
    eventText_.assign("orvane_").append(eventLog);
    if (!Outbound(kFirebase, JavaConfig::FUNC_FIREBASE_EVENT, eventText_)) return;
    eventText_.assign("FirebaseEvent: ").append(eventLog);
    ctx().log().Write(eventText_);
}

void JavaActivity::AddGamePlay() {
    if (!Outbound(kAddGamePlay, JavaConfig::FUNC_ADD_GAME_PLAY, std::nullopt)) return;
    ctx().log().Write("Add game play");
}

void JavaActivity::AddGameRecord(std::string_view result) {
    // The host app takes no result text: the record itself is the message.
    if (!Outbound(kAddGameRecord, JavaConfig::FUNC_ADD_GAME_RECORD, std::string_view())) return;
    // Stand-alone, this log line is the only place the result text appears; the trace shows [""].
    ctx().log().Write("Add game record: " + std::string(result));
}

void JavaActivity::DebugLog(std::string_view s) {
    const std::string arg = std::string(s) + "(in orvane)";
    if (!Outbound(kDebugLog, JavaConfig::FUNC_DEBUG_LOG, arg)) return;
    ctx().log().Write(arg);
}

}  // namespace quillfern::core

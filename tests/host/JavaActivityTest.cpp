/*
 * Checks how JavaActivity passes the game's requests to its host in three settings: embedded with
 * Java present, embedded with no activity to call, and stand-alone. RecordingJava takes the place
 * of the engine's Java layer, notes the calls made through it and returns an outcome the test
 * picks. The bridge acquires its activity in Start, so the embedded flag and the Java object have
 * to be in place before the first step. After that the tests compare the recorded calls, the
 * host_call trace, the log and the pause flag.
 */
#include "engine/JavaInterop.h"
#include "host/AdManager.h"
#include "host/JavaActivity.h"
#include "host/JavaActivityEmulator.h"
#include "host/OrvaneFunctionCaller.h"
#include "hostflags/SystemState.h"
#include "HostFixture.h"

#include <functional>
#include <memory>
#include <optional>
#include <ostream>

using quillfern::core::JavaActivity;
using quillfern::core::JavaActivityEmulator;
using quillfern::core::JavaConfig;
using quillfern::core::SystemState;

namespace {

// Records what the bridge asks of Java; the activity is handed out only when
// its getter is called through an object of the activity class.
class RecordingJava : public engine::JavaInterop {
public:
    // The name tells a plain instance of the activity class (named by its class path) from the
    // activity itself (named "activity"), so a recorded call shows which of the two it went to.
    struct Object : engine::JavaObject {
        explicit Object(std::string n) : name(std::move(n)) {}
        std::string name;
    };
    // An empty optional means the call had no argument, which differs from passing an empty
    // string.
    struct VoidCall {
        std::string target, method;
        std::optional<std::string> arg;
    };

    engine::JavaRef NewObject(std::string_view className) override {
        constructed.emplace_back(className);
        return std::make_shared<Object>(std::string(className));
    }
    engine::JavaRef CallStaticObject(const engine::JavaRef& through, std::string_view method) override {
        auto* object = dynamic_cast<Object*>(through.get());
        // A wrong class, a wrong getter name and noActivity all end in null, so a bridge that asks
        // in the wrong way gets no activity.
        if (noActivity || !object || object->name != JavaConfig::ACTIVITY_PATH || method != JavaConfig::FUNC_GET_ACTIVITY)
            return nullptr;
        return std::make_shared<Object>("activity");
    }
    engine::JavaCallResult CallVoid(const engine::JavaRef& target, std::string_view method,
                                    std::optional<std::string_view> arg) override {
        auto* object = dynamic_cast<Object*>(target.get());
        // A null or foreign target is recorded as "?", so a test comparing it with "activity"
        // fails instead of crashing here.
        calls.push_back({object ? object->name : "?", std::string(method),
                         arg ? std::optional<std::string>(std::string(*arg)) : std::nullopt});
        // Runs after the call is recorded and before the outcome is returned, which lets a test
        // act as a host that answers while the call is still in progress.
        if (onCall) onCall(method);
        return outcome;
    }

    engine::JavaCallOutcome outcome = engine::JavaCallOutcome::Done;  // of every call
    std::function<void(std::string_view method)> onCall;              // runs inside each call

    bool noActivity = false;  // the host app is not running: the getter returns null
    std::vector<std::string> constructed;
    std::vector<VoidCall> calls;
};

// One bridge operation with the Java method name and the argument text expected to reach the host.
struct WireCase {
    const char* name;
    std::function<void(JavaActivity&)> call;
    const char* method;
    std::optional<std::string> arg;
};

const std::vector<WireCase>& WireCases() {
    // Built once and kept for the whole run, so the returned reference stays valid. Numbers travel
    // as text: AskForGem(30) becomes "30", and UseOneHp, which takes no parameter, sends "1".
    // FirebaseEvent puts "orvane_" in front of its name, and DebugLog appends "(in orvane)" even
    // to an empty text.
    static const std::vector<WireCase> cases = {
        {"ShowAdIfNecessary", [](JavaActivity& j) { j.ShowAdIfNecessary(); }, "showInterstitialAd", std::nullopt},
        {"ShowRewardedVideoWithType", [](JavaActivity& j) { j.ShowRewardedVideoWithType(44); }, "showRewardedVideoWithType", "44"},
        {"AskForGem", [](JavaActivity& j) { j.AskForGem(30); }, "earnGemFromReward", "30"},
        {"ConsumeGems", [](JavaActivity& j) { j.ConsumeGems(5); }, "consumeGems", "5"},
        {"AddGamePlayHp", [](JavaActivity& j) { j.AddGamePlayHp(); }, "addGamePlayHP", std::nullopt},
        {"ShowLuckyDialog", [](JavaActivity& j) { j.ShowLuckyDialog(); }, "showLuckyRefillHPDialog", std::nullopt},
        {"EarnHp", [](JavaActivity& j) { j.EarnHp(-3); }, "earnHP", "-3"},
        {"FirebaseEvent", [](JavaActivity& j) { j.FirebaseEvent("interstitial_call"); }, "sendFirebaseLogEvent", "orvane_interstitial_call"},
        {"UseOneHp", [](JavaActivity& j) { j.UseOneHp(); }, "spendHP", "1"},
        {"AddGamePlay", [](JavaActivity& j) { j.AddGamePlay(); }, "addGamePlay", std::nullopt},
        {"AddGameRecord", [](JavaActivity& j) { j.AddGameRecord("won 3:1"); }, "addGameRecord", ""},
        {"DebugLog", [](JavaActivity& j) { j.DebugLog(""); }, "sendDebugLogEvent", "(in orvane)"},
        {"DebugLogText", [](JavaActivity& j) { j.DebugLog("hello"); }, "sendDebugLogEvent", "hello(in orvane)"},
    };
    return cases;
}

class EmbeddedBridgeTest : public HostFixture {
protected:
    EmbeddedBridgeTest() {
        JavaConfig::EMBEDDED_IN_JAVA = true;
        auto java = std::make_unique<RecordingJava>();
        // Taken before the move: the engine owns the object from the next line on, and this
        // pointer only looks at it.
        recorder = java.get();
        engine().SetJava(std::move(java));
        auto [o, bridge] = make<JavaActivity>("JavaActivity");
        activity = &bridge;
        step();  // Start: acquisition
    }
    RecordingJava* recorder = nullptr;
    JavaActivity* activity = nullptr;
};

TEST_F(EmbeddedBridgeTest, AcquiresTheActivityThroughItsClassOnce) {
    EXPECT_EQ(recorder->constructed, std::vector<std::string>{std::string(JavaConfig::ACTIVITY_PATH)});
    // Further steps must not construct the class again, so acquisition is not repeated per frame.
    steps(3);
    EXPECT_EQ(recorder->constructed.size(), 1u);
}

TEST_F(EmbeddedBridgeTest, EveryOperationCallsItsMethodWithTheWireArgument) {
    for (const WireCase& c : WireCases()) {
        // Both records are emptied for each case, so a size of 1 below means this operation made
        // exactly one call.
        recorder->calls.clear();
        clearTrace();
        c.call(*activity);
        ASSERT_EQ(recorder->calls.size(), 1u) << c.name;
        EXPECT_EQ(recorder->calls[0].target, "activity") << c.name;
        EXPECT_EQ(recorder->calls[0].method, c.method) << c.name;
        EXPECT_EQ(recorder->calls[0].arg, c.arg) << c.name;

        // The trace has to agree with the call Java received; there a missing argument is an empty
        // list, not an empty string.
        const auto events = traceEvents("host_call");
        ASSERT_EQ(events.size(), 1u) << c.name;
        EXPECT_EQ(events[0]["method"], c.method) << c.name;
        const auto args = events[0]["args"].get<std::vector<std::string>>();
        EXPECT_EQ(args, c.arg ? std::vector<std::string>{*c.arg} : std::vector<std::string>{}) << c.name;
    }
}

TEST_F(EmbeddedBridgeTest, ShowAdIfNecessaryPausesUntilTheHostResumes) {
    activity->ShowAdIfNecessary();
    EXPECT_TRUE(SystemState::IsPause());
    // The recorder sends no gameResume, so the pause set by the bridge has to last through these
    // steps.
    steps(5);
    EXPECT_TRUE(SystemState::IsPause());
}

struct InterstitialCase {
    const char* name;
    engine::JavaCallOutcome outcome;
    bool hostAnswersInTheCall;  // sends gameResume before the call returns (or throws)
    int resumes;                // resume callbacks run once the answers are in
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const InterstitialCase& c, std::ostream* os) { *os << c.name; }

// EmbeddedBridgeTest is a plain fixture, so the parameter support is mixed in as a second base.
class InterstitialOutcomeTest : public EmbeddedBridgeTest, public ::testing::WithParamInterface<InterstitialCase> {};

// Only a call that never ran the host's method resumes at once; one that ran
// waits for the host's gameResume, even if it threw after sending it.
TEST_P(InterstitialOutcomeTest, ResumesOnceAndOnlyAtOnceWhenTheHostNeverGotTheCall) {
    const InterstitialCase& c = GetParam();
    // A gameResume travels by object name to this receiver and from there to the AdManager, which
    // runs the callbacks; both must exist before the call.
    make<quillfern::core::OrvaneFunctionCaller>("OrvaneFunctionCaller");
    auto [a, ads] = make<quillfern::core::AdManager>("AdManager");
    step();
    int resumes = 0;
    ads.AddOnResumeCallback([&resumes] { ++resumes; });
    recorder->outcome = c.outcome;
    if (c.hostAnswersInTheCall)
        recorder->onCall = [this](std::string_view) { post("OrvaneFunctionCaller", "gameResume"); };
    activity->ShowAdIfNecessary();
    // Gives a posted gameResume time to be delivered before the callbacks are counted.
    steps(3);
    EXPECT_EQ(resumes, c.resumes);
    // The pause may remain only where no resume ran.
    EXPECT_EQ(SystemState::IsPause(), c.resumes == 0);
}

// In NotReached the one resume comes from the bridge itself. In AnsweredThenThrew it comes from
// the host, and the count of 1 rather than 2 shows that the bridge adds none of its own after the
// exception.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, InterstitialOutcomeTest,
    ::testing::Values(InterstitialCase{"AnsweredLater", engine::JavaCallOutcome::Done, false, 0},
                      InterstitialCase{"AnsweredInTheCall", engine::JavaCallOutcome::Done, true, 1},
                      InterstitialCase{"NotReached", engine::JavaCallOutcome::NotReached, false, 1},
                      InterstitialCase{"ThrewWithoutAnswering", engine::JavaCallOutcome::Threw, false, 0},
                      InterstitialCase{"AnsweredThenThrew", engine::JavaCallOutcome::Threw, true, 1}),
    [](const auto& info) { return std::string(info.param.name); });

class BridgeWithoutJavaTest : public HostFixture {};

TEST_F(BridgeWithoutJavaTest, SkipsCallsWithOneLogLinePerMethod) {
    JavaConfig::EMBEDDED_IN_JAVA = true;
    auto [o, bridge] = make<JavaActivity>("JavaActivity");
    step();
    const std::size_t before = logLines().size();
    bridge.AskForGem(10);
    bridge.AskForGem(20);
    bridge.AddGamePlayHp();
    // Three skipped calls to two different methods: the second AskForGem adds no line, so the log
    // grows by 2.
    EXPECT_EQ(logLines().size(), before + 2);
    EXPECT_EQ(hostCalls().size(), 3u) << "skipped calls still appear in the trace";
}

TEST_F(BridgeWithoutJavaTest, AFailedAcquisitionSkipsCallsInsteadOfCallingANullActivity) {
    JavaConfig::EMBEDDED_IN_JAVA = true;
    auto java = std::make_unique<RecordingJava>();
    // Set before the engine takes the object and before the step that asks for the activity.
    java->noActivity = true;
    RecordingJava* recorder = java.get();
    engine().SetJava(std::move(java));
    auto [o, bridge] = make<JavaActivity>("JavaActivity");
    step();
    // Counted after the step, so lines logged during the acquisition do not count towards the one
    // expected below.
    const std::size_t before = logLines().size();
    bridge.ShowLuckyDialog();
    bridge.ShowLuckyDialog();
    EXPECT_TRUE(recorder->calls.empty());
    EXPECT_EQ(logLines().size(), before + 1);
}

// Leaves EMBEDDED_IN_JAVA alone and installs no Java, so the bridge takes its stand-alone path.
class StandAloneBridgeTest : public HostFixture {
protected:
    StandAloneBridgeTest() {
        auto [o, bridge] = make<JavaActivity>("JavaActivity");
        activity = &bridge;
        step();
    }
    JavaActivity* activity = nullptr;
};

TEST_F(StandAloneBridgeTest, CallsWithoutAnEmulatorCounterpartWriteTheirLogText) {
    struct Case {
        std::function<void(JavaActivity&)> call;
        const char* text;
    };
    // With no emulator in the scene, AddGamePlayHp, which can otherwise reach one, is also checked
    // by its log text.
    for (const Case& c : {Case{[](JavaActivity& j) { j.AddGamePlay(); }, "Add game play"},
                          Case{[](JavaActivity& j) { j.AddGameRecord("3"); }, "Add game record: 3"},
                          Case{[](JavaActivity& j) { j.FirebaseEvent("interstitial_call"); }, "FirebaseEvent: interstitial_call"},
                          Case{[](JavaActivity& j) { j.AddGamePlayHp(); }, "One game with HP"}}) {
        c.call(*activity);
        EXPECT_TRUE(logged(c.text)) << c.text;
    }
}

TEST_F(StandAloneBridgeTest, TheSevenOperationsReachTheEmulator) {
    auto [o, emulator] = make<JavaActivityEmulator>("JavaActivityEmulator");
    step();
    activity->AddGamePlayHp();
    activity->UseOneHp();
    // The emulator starts at 10, and each of the two calls takes one: 10 - 1 - 1 = 8.
    EXPECT_EQ(emulator.numHp(), 8);
    activity->AskForGem(30);
    activity->ConsumeGems(10);
    // Gem answers wait for the emulator's server delay; once it has passed, 30 - 10 = 20 remain.
    simulate(0.2);
    EXPECT_EQ(emulator.numGem(), 20);
    activity->ShowAdIfNecessary();
    EXPECT_TRUE(logged("showAdIfNecessary"));
    activity->ShowLuckyDialog();
    EXPECT_EQ(emulator.numHp(), 10);
    activity->ShowRewardedVideoWithType(44);
    EXPECT_TRUE(logged("ShowRewardedVideo: 44"));

    std::vector<std::string> methods;
    for (auto& c : hostCalls()) methods.push_back(c.method);
    // Stand-alone calls are traced in call order under the same Java method names as the embedded
    // ones.
    EXPECT_EQ(methods, (std::vector<std::string>{"addGamePlayHP", "spendHP", "earnGemFromReward", "consumeGems",
                                                 "showInterstitialAd", "showLuckyRefillHPDialog",
                                                 "showRewardedVideoWithType"}));
}

}  // namespace

// The framework's bridge: the activity object is acquired through the Java
// interop before the first frame, every operation is traced in its wire
// form, and none reaches Java, since the framework is stand-alone.
#include "FrameworkFixture.h"
#include "engine/JavaInterop.h"
#include "exceptscript/Parameters.h"

#include <functional>

namespace {

// A Java side that records what the game asks of it.
class RecordingJava : public engine::JavaInterop {
public:
    // Carries no data: the recorder's methods never look inside the references they are given,
    // they only hand out new ones.
    struct Object : engine::JavaObject {};
    // The log is borrowed, not owned, so the vector must stay alive for as long as calls can
    // arrive.
    explicit RecordingJava(std::vector<std::string>* log) : log_(log) {}
    engine::JavaRef NewObject(std::string_view className) override {
        log_->push_back("new " + std::string(className));
        return std::make_shared<Object>();
    }
    engine::JavaRef CallStaticObject(const engine::JavaRef&, std::string_view method) override {
        log_->push_back("static " + std::string(method));
        return std::make_shared<Object>();
    }
    // Each call is recorded by name and reported as done; the argument is ignored.
    engine::JavaCallResult CallVoid(const engine::JavaRef&, std::string_view method,
                                    std::optional<std::string_view>) override {
        log_->push_back("call " + std::string(method));
        return engine::JavaCallOutcome::Done;
    }

private:
    std::vector<std::string>* log_;
};

class ExceptScriptBridgeTest : public FrameworkFixture {
protected:
    void SetUp() override {
        // The Java side has to be in place before build, because the bridge acquires its activity
        // while the scene starts.
        engine().SetJava(std::make_unique<RecordingJava>(&java));
        FrameworkFixture::Options o;
        o.emulator = true;
        build(o);
        // Empties the trace but not the java vector, so the two acquisition calls stay available
        // to the tests.
        clearTrace();
    }
    std::vector<std::string> java;
};

TEST_F(ExceptScriptBridgeTest, AcquiresTheActivityBeforeItsFirstFrame) {
    // The order matters as well as the names: an object is created first, then the static method
    // is called.
    EXPECT_EQ(java, (std::vector<std::string>{"new app.quillfern.portal.sdk.MainPageV4Activity",
                                              "static getmForOrvaneActitviy"}));
    EXPECT_TRUE(bridge->hasActivity());
}

TEST_F(ExceptScriptBridgeTest, TracesEveryOperationInItsWireFormAndCallsNoJava) {
    struct Case {
        std::function<void(ExceptScript::JavaActivity&)> call;
        Call traced;
    };
    // Each row pairs a bridge call with the operation, the method and the arguments it must leave
    // in the trace. Numbers travel as decimal text, so 7 becomes "7" and -3 becomes "-3". The 1
    // sent by useOneHp is supplied by the bridge, as its caller passes nothing.
    const Case cases[] = {
        {[](auto& b) { b.showAdIfNecessary(); }, {"ExceptScript.showAdIfNecessary", "showInterstitialAd", {}}},
        {[](auto& b) { b.queryForCoin(7); }, {"ExceptScript.queryForCoin", "earnGemFromReward", {"7"}}},
        {[](auto& b) { b.showRewardedVideoWithType(44); },
         {"ExceptScript.showRewardedVideoWithType", "showRewardedVideoWithType", {"44"}}},
        {[](auto& b) { b.useOneHp(); }, {"ExceptScript.useOneHp", "spendHP", {"1"}}},
        {[](auto& b) { b.showLuckyDialog(); }, {"ExceptScript.showLuckyDialog", "showLuckyRefillHPDialog", {}}},
        {[](auto& b) { b.debugLog("hello"); }, {"ExceptScript.debugLog", "sendDebugLogEvent", {"hello"}}},
        {[](auto& b) { b.earnHp(-3); }, {"ExceptScript.earnHp", "earnHP", {"-3"}}},
    };
    for (const Case& c : cases) {
        // Clearing for each row lets the comparison demand exactly one traced call.
        clearTrace();
        c.call(*bridge);
        EXPECT_EQ(hostCalls(), std::vector<Call>{c.traced}) << c.traced.op;
    }
    // Both entries date from SetUp, so the seven operations above added none.
    EXPECT_EQ(java.size(), 2u) << "only the acquisition reached Java";
}

TEST_F(ExceptScriptBridgeTest, DebugLogAndEarnHpHaveNoEffect) {
    simulate(0.5);
    clearTrace();
    bridge->debugLog("x");
    bridge->earnHp(4);
    lives->addLife(2);
    // Three seconds outlast the emulator's longest delay, the two seconds of a coin request, so a
    // late answer would be seen too.
    simulate(3.0);
    EXPECT_TRUE(messages().empty());
    // Neither the 4 given to earnHp nor the 2 given to addLife is added: both counts stay at the
    // ten the emulator set at start-up.
    EXPECT_EQ(lives->getNumLife(), 10);
    EXPECT_EQ(emulator->numHp(), 10);
}

TEST_F(ExceptScriptBridgeTest, WithoutTheEmulatorAnOperationIsDroppedWithOneLine) {
    scene().Destroy(&emulator->gameObject());
    // The frame lets the destruction take effect before the trace is cleared, so the counts below
    // cover only the two calls that follow.
    step();
    clearTrace();
    bridge->queryForCoin(3);
    bridge->debugLog("no emulator needed");
    // Only queryForCoin needs the emulator and logs a line; debugLog logs none. Both are still
    // traced, which is why two host calls are expected.
    EXPECT_EQ(errors().size(), 1u) << ::testing::PrintToString(errors());
    EXPECT_EQ(hostCalls().size(), 2u);
}

class ExceptScriptBridgeWithoutJava : public FrameworkFixture {};

TEST_F(ExceptScriptBridgeWithoutJava, RunsStandAloneWithNoActivity) {
    // No Java side is set, so nothing can be acquired. The bridge still writes its acquisition
    // event once, with a false result, and does not treat this as an error.
    build();
    const auto acquired = traceEvents("host_activity");
    ASSERT_EQ(acquired.size(), 1u);
    EXPECT_EQ(acquired[0]["bridge"], "ExceptScript.JavaActivity");
    EXPECT_FALSE(acquired[0]["acquired"].get<bool>());
    EXPECT_TRUE(errors().empty());
}

}  // namespace

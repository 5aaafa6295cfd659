// The ExceptScript framework end to end through the executable: it plays
// scripts/scenarios/exceptscript-session.jsonl in the result-panel court
// with --framework exceptscript and reads the trace. The developer panel's
// buttons earn coins in two batches and with a count-up, ask for an
// interstitial and then a skipped one that places the next ball (the
// result panel is open, so none waits), spin the spinner that the run's
// result panel offers, and spend an HP whose countdown runs.
#include "support/ScriptedSessionTest.h"
#include "support/TraceQuery.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// The path starts from a compile-time macro, so the test finds the script whatever the working
// directory is.
const fs::path kSession = fs::path(SWISH_SOURCE_DIR) / "scripts/scenarios/exceptscript-session.jsonl";
constexpr const char* kReceiver = "ExceptScriptReceiver";

// The session is played once for the whole suite, and each test reads a different part of the same
// recorded trace. The tests only query it, so they can run in any order or alone.
class ExceptScriptScenarioTest : public ScriptedSessionTest<ExceptScriptScenarioTest> {
protected:
    static void SetUpTestSuite() {
        Play("ExceptScriptScenarioTest", kSession, {"--variant", "result-panel", "--framework", "exceptscript"});
    }

    // The framework's outbound operations (op without its "ExceptScript." prefix) and messages.
    static std::vector<Json> calls(const std::string& op) {
        return trace_query::FindWhere(events(), "host_call", "op", "ExceptScript." + op);
    }
    // Without a method name this returns all messages to the framework's receiver. The filter on
    // the object is needed because the court's receiver gets a setCountry of its own.
    static std::vector<Json> received(const std::string& method = {}) {
        return find("host_msg", [&](const Json& e) {
            return e.value("to", "") == kReceiver && (method.empty() || e.value("method", "") == method);
        });
    }
    // Outbound calls carry a list under "args", of which the first entry is taken, while messages
    // carry a single string under "arg". A call passed in here must have at least one argument,
    // since the first is read without a check.
    static std::vector<std::string> args(const std::vector<Json>& events) {
        std::vector<std::string> out;
        for (const auto& e : events) out.push_back(e.contains("args") ? e["args"][0].get<std::string>() : e["arg"].get<std::string>());
        return out;
    }
    // The texts come in trace order, so back() is what the object showed last.
    static std::vector<std::string> texts(const std::string& object) {
        std::vector<std::string> out;
        for (const auto& e : trace_query::FindWhere(events(), "text", "object", object)) out.push_back(e["text"]);
        return out;
    }
    static double t(const Json& e) { return trace_query::TimeOf(e); }
};

TEST_F(ExceptScriptScenarioTest, TheSessionRunsToItsEndWithoutErrors) {
    EXPECT_EQ(exitCode(), 0) << err();
    // rfind with position 0 returns 0 only when the line begins with "error: ", so a line that
    // merely contains the word passes.
    for (const auto& e : find("log"))
        EXPECT_NE(e.value("text", "").rfind("error: ", 0), 0u) << e.dump();
}

TEST_F(ExceptScriptScenarioTest, TheEmulatorStartsTheFrameworkInJapaneseBesideTheEnglishCourt) {
    // Everything the receiver got in the start-up, before the first line ran.
    const auto all = received();
    ASSERT_FALSE(all.empty());
    std::vector<std::string> startUp;
    // Start-up means the frame of the very first message; anything that arrives in a later frame
    // was caused by the session.
    for (const auto& e : all)
        if (trace_query::FrameOf(e) == trace_query::FrameOf(all.front()))
            startUp.push_back(e.value("method", "") + " " + e.value("arg", ""));
    EXPECT_LE(trace_query::FrameOf(all.front()), 1);
    // The comparison fixes the order as well as the content. "setRewardedVideo " ends in a space
    // because its argument is empty, and -1 is the time sent with a full 10 of 10 HP, when no
    // countdown runs.
    EXPECT_EQ(startUp, (std::vector<std::string>{"setGems 0", "setCountry JP", "setRewardedVideo ", "setMaxHp 10",
                                                 "setRefillPeriod 180", "hpNumSync 10", "hpTimeSync -1",
                                                 "setTestGroup 1"}));
    const auto usBadge = trace_query::FindWhere(events(), "active", "object", "UsOnlyBadge");
    ASSERT_FALSE(usBadge.empty());
    EXPECT_FALSE(usBadge.back()["value"].get<bool>());
    // This looks at setCountry messages to both receivers. The first must be the court's, so it is
    // checked by name before its argument is read.
    const auto court = trace_query::FindWhere(events(), "host_msg", "method", "setCountry");
    ASSERT_FALSE(court.empty());
    ASSERT_EQ(court.front().value("to", ""), "OrvaneFunctionCaller");
    EXPECT_EQ(court.front().value("arg", ""), "US");
    const auto description = texts("txDscp");
    ASSERT_FALSE(description.empty());
    EXPECT_EQ(description.back(), "Spin the wheel to multiply your gems!")
        << "the spinner's captions follow the court's language";
}

TEST_F(ExceptScriptScenarioTest, CoinsLeaveInBatchesAndTheHostConfirmsEach) {
    const auto asked = calls("queryForCoin");
    EXPECT_EQ(args(asked), (std::vector<std::string>{"10", "5", "3"}));
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_NEAR(t(asked[2]) - t(asked[1]), 3.0, 0.05) << "the 3 waited 3 s after the 5 and went alone";
    // The balances are running totals of the three requests: 0 at start-up, then 0 + 10, 10 + 5
    // and 15 + 3.
    EXPECT_EQ(args(received("setGems")), (std::vector<std::string>{"0", "10", "15", "18"}));
    const auto confirmed = received("setGems");
    ASSERT_EQ(confirmed.size(), asked.size() + 1);
    // The first balance belongs to the start-up and answers no request, so request i is confirmed
    // by entry i + 1, about 2 s after it was sent.
    for (std::size_t i = 0; i < asked.size(); ++i) EXPECT_NEAR(t(confirmed[i + 1]) - t(asked[i]), 2.0, 0.05);
    const auto shown = texts("ExceptScriptNumCoin");
    ASSERT_GE(shown.size(), 3u);
    // The count-up is followed by two changes only, to 15 and to 18, as the later earnings show at
    // once. Its last value is therefore third from the end, and the size check above keeps this
    // index from wrapping.
    EXPECT_EQ(shown[shown.size() - 3], "10") << "the count-up ends on exactly 10";
    EXPECT_EQ(shown.back(), "18");
}

TEST_F(ExceptScriptScenarioTest, AnInterstitialThenASkippedOneThatPlacesTheNextBall) {
    const auto adverts = calls("showAdIfNecessary");
    ASSERT_EQ(adverts.size(), 1u) << "the second is skipped, the third follows a spinner video";
    const auto resumed = received("gameResume");
    ASSERT_EQ(resumed.size(), 1u);
    // The emulator answers an interstitial at once, so the resume falls in the same frame as the
    // request.
    EXPECT_EQ(trace_query::FrameOf(resumed[0]), trace_query::FrameOf(adverts[0]));
    const auto miss = logs("Miss");
    ASSERT_EQ(miss.size(), 1u);
    // Only balls created after the advert count, which leaves out those of the run itself. The
    // first of them comes 1 s later, well inside the 15 s cooldown.
    const auto placed = find("create", [&](const Json& e) {
        return e.value("object", "") == "Ball" && t(e) > t(adverts[0]);
    });
    ASSERT_FALSE(placed.empty());
    EXPECT_NEAR(t(placed[0]) - t(adverts[0]), 1.0, 0.05) << "the skipped interstitial placed the ball";
    EXPECT_GT(t(adverts[0]), t(miss[0])) << "asked while the result panel was open";
}

TEST_F(ExceptScriptScenarioTest, ASpinnerVideoStartsTheSpinner) {
    const auto video = calls("showRewardedVideoWithType");
    ASSERT_EQ(args(video), std::vector<std::string>{"44"});
    const auto done = received("onRewardedVideoCompleted");
    // The type sent with the request comes back unchanged in the completion, about half a second
    // later, and the spin ends only after that.
    ASSERT_EQ(args(done), std::vector<std::string>{"44"});
    EXPECT_NEAR(t(done[0]) - t(video[0]), 0.5, 0.05);
    const auto spun = logs("AfterSpin");
    ASSERT_EQ(spun.size(), 1u);
    EXPECT_GT(t(spun[0]), t(done[0]));
    // The court's own advert manager was not asked for the video.
    EXPECT_TRUE(trace_query::FindWhere(events(), "host_call", "op", "ShowRewardedVideoWithType").empty());
}

TEST_F(ExceptScriptScenarioTest, AnHpSpentStartsTheCountdown) {
    const auto spent = calls("useOneHp");
    ASSERT_EQ(spent.size(), 1u);
    EXPECT_EQ(args(spent), std::vector<std::string>{"1"});
    // In both lists the first entry is from the start-up and the second is the host's answer to
    // the spent HP: 9 left, and 180 s until the next one.
    EXPECT_EQ(args(received("hpNumSync")), (std::vector<std::string>{"10", "9"}));
    EXPECT_EQ(args(received("hpTimeSync")), (std::vector<std::string>{"-1", "180"}));
    ASSERT_FALSE(texts("ExceptScriptNumLife").empty());
    EXPECT_EQ(texts("ExceptScriptNumLife").back(), "9");
    const auto countdown = texts("ExceptScriptCountdown");
    // The text changes once per second, not once per frame, so 180 s down to 177 s gives exactly
    // four entries before the session ends.
    EXPECT_EQ(countdown, (std::vector<std::string>{"03:00", "02:59", "02:58", "02:57"}));
}

}  // namespace

// The result-panel variant end to end through the executable: it plays
// scripts/scenarios/result-panel-session.jsonl on a fresh preference file
// with the host emulator answering. Ten straight throws make a run past 20
// points (one of them a special ball), a wide throw ends it, the panel
// offers the spinner, the emulator's video spins it, the reward counts up
// and the claim credits it; the next run's first ball costs an HP.
#include "support/ScriptedSessionTest.h"
#include "support/TraceQuery.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

const fs::path kSession = fs::path(SWISH_SOURCE_DIR) / "scripts/scenarios/result-panel-session.jsonl";

class ResultPanelScenarioTest : public ScriptedSessionTest<ResultPanelScenarioTest> {
protected:
    static void SetUpTestSuite() { Play("ResultPanelScenarioTest", kSession, {"--variant", "result-panel"}); }

    static std::vector<Json> texts(const std::string& object) { return trace_query::FindWhere(events(), "text", "object", object); }
    static std::vector<Json> hostCalls(const std::string& method) {
        return trace_query::FindWhere(events(), "host_call", "method", method);
    }
    static std::vector<Json> hostMessages(const std::string& method) {
        return trace_query::FindWhere(events(), "host_msg", "method", method);
    }
    static int intArg(const Json& e) { return std::stoi(e.contains("args") ? e["args"][0].get<std::string>() : e["arg"].get<std::string>()); }
};

TEST_F(ResultPanelScenarioTest, TheSessionRunsToItsEnd) { EXPECT_EQ(exitCode(), 0) << err(); }

TEST_F(ResultPanelScenarioTest, TheRunPassesTwentyWithASpecialBallWorthFive) {
    const auto misses = logs("Miss");
    ASSERT_EQ(misses.size(), 1u);
    const auto fire = find("active", [](const Json& e) { return e.value("object", "") == "Fire" && e.value("value", false); });
    ASSERT_FALSE(fire.empty());
    int runGems = 0;
    bool special = false;
    for (const auto& e : hostCalls("earnGemFromReward")) {
        if (frameOf(e) > frameOf(misses[0])) break;
        const int gems = intArg(e);
        EXPECT_TRUE(gems == 20 || gems == 50) << gems;
        special |= gems == 50;
        runGems += gems;
    }
    EXPECT_TRUE(special);
    const auto score = texts("txScore");
    ASSERT_EQ(score.size(), 1u);
    EXPECT_EQ(std::stoi(score[0]["text"].get<std::string>()) * 10, runGems);
    EXPECT_GE(runGems, 200);
}

TEST_F(ResultPanelScenarioTest, TheSpinCountsTheRewardUpAndTheClaimCreditsIt) {
    const auto offered = texts("txGemNum");
    ASSERT_GE(offered.size(), 2u);
    const int plain = std::stoi(offered.front()["text"].get<std::string>());
    const int reward = std::stoi(offered.back()["text"].get<std::string>());
    EXPECT_TRUE(reward == plain * 2 || reward == plain * 3 || reward == plain * 5 || reward == plain * 10) << reward;
    int last = plain;
    for (const auto& e : offered) {
        const int shown = std::stoi(e["text"].get<std::string>());
        EXPECT_GE(shown, last);
        last = shown;
    }
    const auto video = hostCalls("showRewardedVideoWithType");
    ASSERT_EQ(video.size(), 1u);
    EXPECT_EQ(intArg(video[0]), 44);
    const auto spun = logs("AfterSpin");
    ASSERT_EQ(spun.size(), 1u);
    EXPECT_GT(frameOf(spun[0]), frameOf(video[0]));

    const auto asked = hostCalls("earnGemFromReward");
    const auto claim = std::find_if(asked.begin(), asked.end(), [&](const Json& e) { return frameOf(e) > frameOf(spun[0]); });
    ASSERT_NE(claim, asked.end());
    EXPECT_EQ(intArg(*claim), reward);
    // The emulated host credits exactly that.
    const auto balances = hostMessages("setGems");
    int before = 0, after = -1;
    for (const auto& e : balances) {
        if (frameOf(e) <= frameOf(*claim)) before = intArg(e);
        else if (after < 0) after = intArg(e);
    }
    EXPECT_EQ(after, before + reward);
}

TEST_F(ResultPanelScenarioTest, TheClaimStartsANewRunWhoseFirstBallCostsAnHp) {
    const auto panelOff = find("active", [](const Json& e) {
        return e.value("object", "") == "GameResultPanel" && !e.value("value", true);
    });
    ASSERT_GE(panelOff.size(), 2u);  // hidden before the first frame, and after the claim
    const long closed = frameOf(panelOff.back());
    const auto placed = logs("Generate ball");
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_LE(frameOf(placed.back()), closed);
    const auto hp = hostCalls("addGamePlayHP");
    ASSERT_EQ(hp.size(), 2u) << "one HP per run, not per ball";
    EXPECT_GT(frameOf(hp.back()), frameOf(placed.back()));
}

}  // namespace

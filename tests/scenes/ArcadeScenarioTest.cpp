// The arcade mode end to end: the executable plays the scripted session
// scripts/scenarios/arcade-session.jsonl headless on a fresh preference file
// (menu, a power-up, play, flicks in all three bands and a rejected one,
// pause and resume, game over, play again), and the trace shows each part
// doing its work; a second run gives the same trace byte for byte.
#include "app/SwishProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

const fs::path kSession = fs::path(SWISH_SOURCE_DIR) / "scripts/scenarios/arcade-session.jsonl";

SwishResult Play(const fs::path& dir, const std::string& trace) {
    return RunSwish({"--headless", "--scene", "arcade", "--seed", "3", "--prefs", (dir / (trace + ".prefs")).string(),
                     "--script", kSession.string(), "--trace", (dir / trace).string()},
                    dir);
}

std::vector<Json> Events(const std::string& text, const std::string& ev) {
    std::vector<Json> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        Json j = Json::parse(line, nullptr, false);
        if (j.is_object() && j.value("ev", "") == ev) out.push_back(j);
    }
    return out;
}

TEST(ArcadeScenarioTest, TheScriptedSessionPlaysTwoGamesThroughTheMenu) {
    const fs::path dir = ScratchFolder();
    const SwishResult run = Play(dir, "a.jsonl");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string trace = ReadFile(dir / "a.jsonl");

    std::vector<std::string> states;
    for (const auto& e : Events(trace, "ui_state"))
        if (states.empty() || states.back() != e["state"]) states.push_back(e["state"]);
    const std::vector<std::string> expected{"MainMenuScreen", "SelectionScreen", "LoadingScreen", "GamePlayScreen",
                                            "PauseScreen",    "GamePlayScreen",  "GameOverScreen", "SelectionScreen",
                                            "LoadingScreen",  "GamePlayScreen"};
    EXPECT_EQ(states, expected);

    int goals = 0, misses = 0, points = 0;
    for (const auto& j : Events(trace, "judged")) {
        (j["goal"].get<bool>() ? goals : misses) += 1;
        points += j["point"].get<int>();
    }
    EXPECT_GE(goals, 3);
    EXPECT_GE(misses, 1);
    // Five flicks are thrown in the first game (one is rejected), one in the second.
    EXPECT_EQ(goals + misses, 6);

    std::vector<std::string> logs;
    for (const auto& j : Events(trace, "log")) logs.push_back(j["text"]);
    for (const char* text : {"LoadingScreen", "in _Countdown becomes 0", "_Countdown"})
        EXPECT_NE(std::find(logs.begin(), logs.end(), text), logs.end()) << text;

    bool over = false, best = false, count = false;
    for (const auto& j : Events(trace, "game_event")) over = over || j["event"] == "OnGameOver";
    for (const auto& j : Events(trace, "pref")) {
        count = count || (j["key"] == "miGameOverCount" && j["value"] == 1);
        best = best || (j["key"] == "ArcadeBestScore" && j["value"].get<int>() > 0);
    }
    EXPECT_TRUE(over);
    EXPECT_TRUE(count);
    EXPECT_TRUE(best);
    bool created = false, flickedGone = false;
    for (const auto& j : Events(trace, "create")) created = created || j["object"] == "BasketBall";
    for (const auto& j : Events(trace, "destroy")) flickedGone = flickedGone || j["object"] == "FlickedBall";
    EXPECT_TRUE(created);
    EXPECT_TRUE(flickedGone);
    EXPECT_FALSE(Events(trace, "material").empty());

    ASSERT_EQ(Play(dir, "b.jsonl").exitCode, 0);
    EXPECT_EQ(trace, ReadFile(dir / "b.jsonl"));
    fs::remove_all(dir);
}

TEST(ArcadeScenarioTest, AFlickWithoutABallEndsWithOneLine) {
    const fs::path dir = ScratchFolder();
    std::ofstream(dir / "s.jsonl") << "{\"flick\": {\"dx\": 0, \"dy\": 400, \"seconds\": 0.1}}\n";
    const SwishResult run = RunSwish({"--headless", "--scene", "arcade", "--prefs", (dir / "p.json").string(),
                                      "--script", (dir / "s.jsonl").string()},
                                     dir);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.err.find("flick: no active object named"), std::string::npos) << run.err;
    fs::remove_all(dir);
}

}  // namespace

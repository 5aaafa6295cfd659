// The arcade mode end to end: the executable plays the scripted session
// scripts/scenarios/arcade-session.jsonl headless on a fresh preference file
// (menu, a power-up, play, flicks in all three bands and a rejected one,
// pause and resume, game over, play again), and the trace shows each part
// doing its work; a second run gives the same trace byte for byte. A script
// of touch lines alone (no mouse event, as on a phone) throws a flick that
// is judged, also when the first move comes in the press frame.
#include "ArcadeRun.h"
#include "app/SwishProcess.h"
#include "engine/Camera.h"
#include "support/TraceQuery.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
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
    return trace_query::Find(trace_query::Parse(text), ev);
}

TEST(ArcadeScenarioTest, TheScriptedSessionPlaysTwoGamesThroughTheMenu) {
    const fs::path dir = ScratchFolder();
    const SwishResult run = Play(dir, "a.jsonl");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string trace = ReadFile(dir / "a.jsonl");

    std::vector<std::string> states;
    for (const auto& e : Events(trace, "ui_state"))
        if (const auto state = e["state"].get<std::string>(); states.empty() || states.back() != state)
            states.push_back(state);
    const std::vector<std::string> expected{"MainMenuScreen", "SelectionScreen", "LoadingScreen", "GamePlayScreen",
                                            "PauseScreen",    "GamePlayScreen",  "GameOverScreen", "SelectionScreen",
                                            "LoadingScreen",  "GamePlayScreen"};
    EXPECT_EQ(states, expected);

    int goals = 0, misses = 0;
    for (const auto& j : Events(trace, "judged")) (j["goal"].get<bool>() ? goals : misses) += 1;
    EXPECT_GE(goals, 3);
    EXPECT_GE(misses, 1);
    // Five flicks are thrown in the first game (one is rejected), one in the second.
    EXPECT_EQ(goals + misses, 6);

    std::vector<std::string> logs;
    for (const auto& j : Events(trace, "log")) logs.push_back(j["text"].get<std::string>());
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

// Where the first ball hangs on the default screen, as the scene itself projects it.
engine::Vec2 HangingBallOnScreen() {
    ArcadeRun run(0);
    EXPECT_TRUE(run.player().StartGame());
    const engine::GameObject* ball = run.player().HangingBall();
    const engine::Camera* camera = engine::Camera::main(run.engine().scene());
    if (!ball || !camera) return {0, 0};
    const engine::Vec3 p = camera->WorldToScreenPoint(ball->transform().position());
    return {p.x, p.y};
}

TEST(ArcadeScenarioTest, ATouchOnlyFlickIsThrownAndJudged) {
    const engine::Vec2 at = HangingBallOnScreen();
    ASSERT_GT(at.y, 0.0f);
    const auto touch = [](const char* phase, float x, float y) {
        return "{\"touch\": \"" + std::string(phase) + "\", \"at\": [" + std::to_string(x) + ", " +
               std::to_string(y) + "]}\n";
    };
    for (const bool moveInPressFrame : {false, true}) {
        const fs::path dir = ScratchFolder();
        std::ofstream script(dir / "touch.jsonl");
        script << "{\"imgui\": \"Start\"}\n{\"wait\": 0.1}\n{\"imgui\": \"Play\"}\n{\"wait\": 0.1}\n"
               << "{\"imgui\": \"TaptoStart\"}\n{\"wait\": 0.5}\n"
               << touch("began", at.x, at.y);
        if (!moveInPressFrame) script << "{\"frames\": 1}\n";
        // The middle of the green band (a length of 20) upwards in six steps.
        const float green = 20.0f / (scenes::ArcadeScene::kLayout.axisScale * 50.0f) * 1920.0f;
        for (int k = 1; k <= 6; ++k) script << touch("moved", at.x, at.y + green * k / 6) << "{\"frames\": 1}\n";
        script << touch("ended", at.x, at.y + green) << "{\"wait\": 4}\n";
        script.close();
        const SwishResult run =
            RunSwish({"--headless", "--scene", "arcade", "--prefs", (dir / "p.json").string(), "--script",
                      (dir / "touch.jsonl").string(), "--trace", (dir / "t.jsonl").string()},
                     dir);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const std::string trace = ReadFile(dir / "t.jsonl");
        const auto impulses = Events(trace, "impulse");
        const auto judged = Events(trace, "judged");
        EXPECT_EQ(impulses.size(), 1u) << "move in the press frame: " << moveInPressFrame;
        ASSERT_EQ(judged.size(), 1u) << "move in the press frame: " << moveInPressFrame;
        EXPECT_TRUE(judged[0]["goal"].get<bool>()) << "move in the press frame: " << moveInPressFrame;
        fs::remove_all(dir);
    }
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

#include "app/ScenarioScript.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

namespace {

using app::ScenarioScript;
using app::ScriptError;
namespace action = app::action;

ScenarioScript ParseOk(const std::string& text) {
    ScenarioScript script;
    ScriptError error;
    EXPECT_TRUE(ScenarioScript::Parse(text, script, error)) << error.Describe("test");
    return script;
}

template <class T>
T Only(const std::string& line) {
    ScenarioScript script = ParseOk(line);
    EXPECT_EQ(script.steps().size(), 1u);
    if (script.steps().empty()) return T{};
    const T* a = std::get_if<T>(&script.steps()[0].action);
    EXPECT_NE(a, nullptr) << "wrong action for " << line;
    return a ? *a : T{};
}

TEST(ScenarioScriptTest, ReadsWaitAndFrames) {
    EXPECT_DOUBLE_EQ(Only<action::Wait>(R"({"wait": 1.5})").seconds, 1.5);
    EXPECT_DOUBLE_EQ(Only<action::Wait>(R"({"wait": 0})").seconds, 0.0);
    EXPECT_EQ(Only<action::Frames>(R"({"frames": 12})").count, 12);
}

TEST(ScenarioScriptTest, HostDefaultsArgAndReceiver) {
    auto bare = Only<action::Host>(R"({"host": "setGem"})");
    EXPECT_EQ(bare.method, "setGem");
    EXPECT_EQ(bare.arg, "");
    EXPECT_FALSE(bare.to.has_value());

    auto full = Only<action::Host>(R"({"host": "setGem", "arg": "250", "to": "Other"})");
    EXPECT_EQ(full.arg, "250");
    EXPECT_EQ(full.to.value_or(""), "Other");
}

TEST(ScenarioScriptTest, ReadsPointerActions) {
    auto press = Only<action::Press>(R"({"press": [10, 20.5]})");
    EXPECT_FLOAT_EQ(press.at.x, 10.0f);
    EXPECT_FLOAT_EQ(press.at.y, 20.5f);
    auto move = Only<action::Move>(R"({"move": [-3, 4]})");
    EXPECT_FLOAT_EQ(move.at.x, -3.0f);
    EXPECT_FLOAT_EQ(move.at.y, 4.0f);
    EXPECT_TRUE(std::holds_alternative<action::Release>(ParseOk(R"({"release": true})").steps()[0].action));
}

TEST(ScenarioScriptTest, ReadsEveryTouchPhase) {
    struct Case {
        const char* text;
        engine::TouchPhase phase;
    };
    const Case cases[] = {
        {"began", engine::TouchPhase::Began},
        {"moved", engine::TouchPhase::Moved},
        {"ended", engine::TouchPhase::Ended},
        {"cancelled", engine::TouchPhase::Canceled},
    };
    for (const auto& c : cases) {
        auto t = Only<action::Touch>(std::string(R"({"touch": ")") + c.text + R"(", "at": [5, 6], "id": 2})");
        EXPECT_EQ(t.phase, c.phase) << c.text;
        EXPECT_EQ(t.id, 2);
        EXPECT_FLOAT_EQ(t.at.y, 6.0f);
    }
    EXPECT_EQ(Only<action::Touch>(R"({"touch": "began", "at": [1, 1]})").id, 0);
}

TEST(ScenarioScriptTest, ReadsSwipes) {
    auto swipe = Only<action::Swipe>(R"({"swipe": {"from": [1, 2], "to": [3, 400], "seconds": 0.25}})");
    EXPECT_FLOAT_EQ(swipe.from.x, 1.0f);
    EXPECT_FLOAT_EQ(swipe.to.y, 400.0f);
    EXPECT_DOUBLE_EQ(swipe.seconds, 0.25);

    auto ball = Only<action::SwipeBall>(R"({"swipe_ball": {"angle": 80, "length": 600, "seconds": 0.2}})");
    EXPECT_FLOAT_EQ(ball.angleDegrees, 80.0f);
    EXPECT_FLOAT_EQ(ball.length, 600.0f);
    EXPECT_FLOAT_EQ(ball.offset.x, 0.0f);
    EXPECT_DOUBLE_EQ(ball.hold, 0.0);

    auto held = Only<action::SwipeBall>(
        R"({"swipe_ball": {"angle": 90, "length": 500, "seconds": 0.3, "offset": [-4, 8], "hold": 0.5}})");
    EXPECT_FLOAT_EQ(held.offset.x, -4.0f);
    EXPECT_FLOAT_EQ(held.offset.y, 8.0f);
    EXPECT_DOUBLE_EQ(held.hold, 0.5);
}

TEST(ScenarioScriptTest, ReadsNamedTargetsAndClockJumps) {
    EXPECT_EQ(Only<action::Click>(R"({"click": "btClaim"})").object, "btClaim");
    EXPECT_EQ(Only<action::Imgui>(R"({"imgui": "Start Game"})").label, "Start Game");
    EXPECT_DOUBLE_EQ(Only<action::DeviceClock>(R"({"device_clock": "+3600"})").seconds, 3600.0);
    EXPECT_DOUBLE_EQ(Only<action::DeviceClock>(R"({"device_clock": "+0.5"})").seconds, 0.5);
    EXPECT_EQ(Only<action::Screenshot>(R"({"screenshot": "out/a.png"})").file, "out/a.png");
}

TEST(ScenarioScriptTest, KeepsOrderAndCountsBlankLines) {
    ScenarioScript script = ParseOk("{\"frames\": 1}\n\n   \n{\"wait\": 2}\r\n{\"release\": true}");
    ASSERT_EQ(script.steps().size(), 3u);
    EXPECT_EQ(script.steps()[0].line, 1);
    EXPECT_EQ(script.steps()[1].line, 4);
    EXPECT_TRUE(std::holds_alternative<action::Wait>(script.steps()[1].action));
    EXPECT_EQ(script.steps()[2].line, 5);
}

struct BadLine {
    const char* line;
    const char* reason;  // part of the error message
};

class ScenarioScriptBadLineTest : public ::testing::TestWithParam<BadLine> {};

TEST_P(ScenarioScriptBadLineTest, StopsAtTheLineWithItsNumber) {
    const std::string text = std::string("{\"frames\": 1}\n\n") + GetParam().line + "\n{\"frames\": 2}\n";
    ScenarioScript script;
    ScriptError error;
    ASSERT_FALSE(ScenarioScript::Parse(text, script, error));
    EXPECT_EQ(error.line, 3);
    EXPECT_NE(error.message.find(GetParam().reason), std::string::npos) << error.message;
    EXPECT_TRUE(script.steps().empty());
    EXPECT_EQ(error.Describe("s.jsonl").rfind("s.jsonl:3: ", 0), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Malformed, ScenarioScriptBadLineTest,
    ::testing::Values(
        BadLine{R"({"jump": 3})", "unknown action \"jump\""},
        BadLine{R"({"wait": 1)", "not valid JSON"},
        BadLine{R"([1, 2])", "JSON object"},
        BadLine{R"({})", "no action"},
        BadLine{R"({"wait": 1, "frames": 2})", "one action per line"},
        BadLine{R"({"wait": -1})", "negative"},
        BadLine{R"({"wait": "1"})", "number"},
        BadLine{R"({"frames": 1.5})", "whole number"},
        BadLine{R"({"frames": -2})", "whole number"},
        BadLine{R"({"host": 3})", "string"},
        BadLine{R"({"host": "setGem", "arg": 250})", "arg must be a string"},
        BadLine{R"({"host": "setGem", "too": "x"})", "unexpected key \"too\""},
        BadLine{R"({"press": [1]})", "[x, y]"},
        BadLine{R"({"move": [1, "2"]})", "[x, y]"},
        BadLine{R"({"release": false})", "release must be true"},
        BadLine{R"({"touch": "stationary", "at": [1, 2]})", "touch must be"},
        BadLine{R"({"touch": "began"})", "needs \"at\""},
        BadLine{R"({"touch": "began", "at": [1, 2], "id": -1})", "id must be"},
        BadLine{R"({"swipe": {"from": [0, 0], "seconds": 1}})", "needs \"to\""},
        BadLine{R"({"swipe": {"from": [0, 0], "to": [1, 1], "seconds": 1, "speed": 2}})", "unexpected key \"speed\""},
        BadLine{R"({"swipe_ball": {"angle": 90, "seconds": 0.2}})", "needs \"length\""},
        BadLine{R"({"swipe_ball": {"angle": 90, "length": 5, "seconds": 0.2, "hold": -1}})", "hold must not be negative"},
        BadLine{R"({"click": ""})", "must not be empty"},
        BadLine{R"({"imgui": 7})", "string"},
        BadLine{R"({"device_clock": "3600"})", "+SECONDS"},
        BadLine{R"({"device_clock": "+1h"})", "+SECONDS"},
        BadLine{R"({"device_clock": "+-5"})", "+SECONDS"},
        BadLine{R"({"screenshot": "shot.jpg"})", ".png"}));

TEST(ScenarioScriptTest, AnUnreadableFileIsAnErrorWithoutALine) {
    ScenarioScript script;
    ScriptError error;
    EXPECT_FALSE(ScenarioScript::Load("/nonexistent/dir/script.jsonl", script, error));
    EXPECT_EQ(error.line, 0);
    EXPECT_EQ(error.Describe("x.jsonl"), "x.jsonl: " + error.message);
}

}  // namespace

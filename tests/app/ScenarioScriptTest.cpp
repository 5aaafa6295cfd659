/*
 * Checks how script text, one JSON object per line, turns into typed actions and how bad text is
 * refused. Accepted text goes through Parse and is then read back with a Reader, since steps are
 * only reachable by reading; ParseOk does both, and Only unwraps the action of a one-line script.
 * Refused text makes Parse return false and fill a ScriptError, whose line, message and Describe
 * output are compared. The tests share no state: each builds its own script and error.
 */
#include "app/ScenarioScript.h"

#include <gtest/gtest.h>
#include <ostream>

#include <string>
#include <variant>
#include <vector>

namespace {

using app::ScenarioScript;
using app::ScriptError;
namespace action = app::action;

// Every step of one pass.
std::vector<app::ScenarioStep> Steps(const ScenarioScript& script) {
    std::vector<app::ScenarioStep> steps;
    // A Reader hands out steps one at a time and cannot be indexed, so the pass is collected into
    // a vector here.
    ScenarioScript::Reader reader = script.Read();
    app::ScenarioStep step{0, action::Release{}};
    ScriptError error;
    while (reader.Next(step, error)) steps.push_back(step);
    // Next returns false both at the end of the script and on an error. Only an empty message
    // shows that the pass really reached the end.
    EXPECT_EQ(error.message, "");
    return steps;
}

// Uses EXPECT because gtest's ASSERT macros return without a value and so do not compile in a
// function that returns one. After a failed parse the steps are still read, so callers must cope
// with an empty or short vector.
std::vector<app::ScenarioStep> ParseOk(const std::string& text) {
    ScenarioScript script;
    ScriptError error;
    EXPECT_TRUE(ScenarioScript::Parse(text, script, error)) << error.Describe("test");
    return Steps(script);
}

// Returns the action of a script expected to hold exactly one step of type T. A missing step or
// another action type is recorded as a failure and gives T{}, so the caller's own checks go on
// with default values instead of reading through a null pointer. T must therefore be default
// constructible.
template <class T>
T Only(const std::string& line) {
    const auto steps = ParseOk(line);
    EXPECT_EQ(steps.size(), 1u);
    if (steps.empty()) return T{};
    const T* a = std::get_if<T>(&steps[0].action);
    EXPECT_NE(a, nullptr) << "wrong action for " << line;
    return a ? *a : T{};
}

TEST(ScenarioScriptTest, ReadsWaitAndFrames) {
    EXPECT_DOUBLE_EQ(Only<action::Wait>(R"({"wait": 1.5})").seconds, 1.5);
    // Zero is the lower bound and is accepted; the bad-line table has -1 refused as negative.
    EXPECT_DOUBLE_EQ(Only<action::Wait>(R"({"wait": 0})").seconds, 0.0);
    EXPECT_EQ(Only<action::Frames>(R"({"frames": 12})").count, 12);
}

TEST(ScenarioScriptTest, HostDefaultsArgAndReceiver) {
    auto bare = Only<action::Host>(R"({"host": "setGem"})");
    EXPECT_EQ(bare.method, "setGem");
    EXPECT_EQ(bare.arg, "");
    // An absent receiver stays distinct from an empty one, so the field is an optional and not a
    // plain string.
    EXPECT_FALSE(bare.to.has_value());

    auto full = Only<action::Host>(R"({"host": "setGem", "arg": "250", "to": "Other"})");
    EXPECT_EQ(full.arg, "250");
    // value_or keeps a missing receiver an ordinary failed comparison rather than a read of an
    // empty optional.
    EXPECT_EQ(full.to.value_or(""), "Other");
}

TEST(ScenarioScriptTest, ReadsPointerActions) {
    auto press = Only<action::Press>(R"({"press": [10, 20.5]})");
    EXPECT_FLOAT_EQ(press.at.x, 10.0f);
    EXPECT_FLOAT_EQ(press.at.y, 20.5f);
    auto move = Only<action::Move>(R"({"move": [-3, 4]})");
    EXPECT_FLOAT_EQ(move.at.x, -3.0f);
    EXPECT_FLOAT_EQ(move.at.y, 4.0f);
    // Release carries no data to compare, so the type alone is checked. at(0) throws on an empty
    // vector, which gtest reports as a failure of this test.
    EXPECT_TRUE(std::holds_alternative<action::Release>(ParseOk(R"({"release": true})").at(0).action));
}

TEST(ScenarioScriptTest, ReadsEveryTouchPhase) {
    struct Case {
        const char* text;
        engine::TouchPhase phase;
    };
    // The script spells the last phase with two l's while the enumerator has one, so the text
    // cannot be derived from the enumerator's name.
    const Case cases[] = {
        {"began", engine::TouchPhase::Began},
        {"moved", engine::TouchPhase::Moved},
        {"ended", engine::TouchPhase::Ended},
        {"cancelled", engine::TouchPhase::Canceled},
    };
    for (const auto& c : cases) {
        // The raw string is cut inside the quotes of the touch value. For "began" the pieces join
        // to {"touch": "began", "at": [5, 6], "id": 2}.
        auto t = Only<action::Touch>(std::string(R"({"touch": ")") + c.text + R"(", "at": [5, 6], "id": 2})");
        EXPECT_EQ(t.phase, c.phase) << c.text;
        EXPECT_EQ(t.id, 2);
        EXPECT_FLOAT_EQ(t.at.y, 6.0f);
    }
    // Without an id the touch gets 0, so single-finger scripts can leave it out.
    EXPECT_EQ(Only<action::Touch>(R"({"touch": "began", "at": [1, 1]})").id, 0);
}

TEST(ScenarioScriptTest, ReadsSwipes) {
    auto swipe = Only<action::Swipe>(R"({"swipe": {"from": [1, 2], "to": [3, 400], "seconds": 0.25}})");
    EXPECT_FLOAT_EQ(swipe.from.x, 1.0f);
    EXPECT_FLOAT_EQ(swipe.to.y, 400.0f);
    EXPECT_DOUBLE_EQ(swipe.seconds, 0.25);

    // Leaves out offset and hold to pin their defaults of zero; the next case gives both and
    // checks they are carried over.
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

    auto flick = Only<action::Flick>(R"({"flick": {"dx": -12, "dy": 480, "seconds": 0.15, "hold": 0.2}})");
    EXPECT_FLOAT_EQ(flick.delta.x, -12.0f);
    EXPECT_FLOAT_EQ(flick.delta.y, 480.0f);
    EXPECT_DOUBLE_EQ(flick.seconds, 0.15);
    EXPECT_DOUBLE_EQ(flick.hold, 0.2);
}

TEST(ScenarioScriptTest, ReadsNamedTargetsAndClockJumps) {
    EXPECT_EQ(Only<action::Click>(R"({"click": "btClaim"})").object, "btClaim");
    EXPECT_EQ(Only<action::Imgui>(R"({"imgui": "Start Game"})").label, "Start Game");
    // The jump is a string with a required plus sign, not a JSON number: "3600" without the sign
    // is in the bad-line table.
    EXPECT_DOUBLE_EQ(Only<action::DeviceClock>(R"({"device_clock": "+3600"})").seconds, 3600.0);
    EXPECT_DOUBLE_EQ(Only<action::DeviceClock>(R"({"device_clock": "+0.5"})").seconds, 0.5);
    EXPECT_EQ(Only<action::Screenshot>(R"({"screenshot": "out/a.png"})").file, "out/a.png");
}

TEST(ScenarioScriptTest, KeepsOrderAndCountsBlankLines) {
    const auto steps = ParseOk("{\"frames\": 1}\n\n   \n{\"wait\": 2}\r\n{\"release\": true}");
    // Fatal, because the checks below index the vector.
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].line, 1);
    EXPECT_EQ(steps[1].line, 4);
    EXPECT_TRUE(std::holds_alternative<action::Wait>(steps[1].action));
    EXPECT_EQ(steps[2].line, 5);
}

struct BadLine {
    const char* line;
    const char* reason;  // part of the error message
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const BadLine& c, std::ostream* os) { *os << c.line; }

// Adds nothing to the gtest base; it exists so that TEST_P and the table of cases can be tied
// together by name.
class ScenarioScriptBadLineTest : public ::testing::TestWithParam<BadLine> {};

TEST_P(ScenarioScriptBadLineTest, StopsAtTheLineWithItsNumber) {
    const std::string text = std::string("{\"frames\": 1}\n\n") + GetParam().line + "\n{\"frames\": 2}\n";
    ScenarioScript script;
    ScriptError error;
    ASSERT_FALSE(ScenarioScript::Parse(text, script, error));
    EXPECT_EQ(error.line, 3);
    EXPECT_NE(error.message.find(GetParam().reason), std::string::npos) << error.message;
    // rfind with position 0 can match only at the start, so this checks a prefix: file name, line
    // number, then the message.
    EXPECT_EQ(error.Describe("s.jsonl").rfind("s.jsonl:3: ", 0), 0u);
}

// Each reason is a fragment specific enough to show the line was refused for the intended fault.
// The neighbours matter: 1e400 does not fit a double and fails as JSON, while 1e300 does fit and
// has to be caught by a limit; 1e39 fits a double but not a float; 18446744073709551615 is 2^64 -
// 1, which would turn into -1 if narrowed to a signed 64-bit integer.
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
        BadLine{R"({"flick": {"dx": 0, "seconds": 0.2}})", "needs \"dy\""},
        BadLine{R"({"flick": {"dx": 0, "dy": 1e9, "seconds": 0.2}})", "within 100000 pixels"},
        BadLine{R"({"flick": {"dx": 0, "dy": 400, "seconds": 1e6}})", "must not exceed 60"},
        BadLine{R"({"flick": {"dx": 0, "dy": 400, "seconds": 0.2, "angle": 3}})", "unexpected key \"angle\""},
        BadLine{R"({"click": ""})", "must not be empty"},
        BadLine{R"({"imgui": 7})", "string"},
        BadLine{R"({"device_clock": "3600"})", "+SECONDS"},
        BadLine{R"({"device_clock": "+1h"})", "+SECONDS"},
        BadLine{R"({"device_clock": "+-5"})", "+SECONDS"},
        BadLine{R"({"screenshot": "shot.jpg"})", ".png"},
        // Values that would run for months or overflow the frame and clock arithmetic.
        BadLine{R"({"wait": 1e9})", "at most 1e+07 seconds"},
        BadLine{R"({"wait": 1e400})", "not valid JSON"},
        BadLine{R"({"frames": 2147483647})", "from 0 to 300000000"},
        BadLine{R"({"frames": 18446744073709551615})", "from 0 to 300000000"},
        BadLine{R"({"swipe": {"from": [0, 0], "to": [1, 1], "seconds": 1e300}})", "seconds must be at most"},
        BadLine{R"({"swipe_ball": {"angle": 90, "length": 5, "seconds": 1e300}})", "seconds must be at most"},
        BadLine{R"({"swipe_ball": {"angle": 90, "length": 5, "seconds": 0.2, "hold": 1e300}})", "hold must be at most"},
        BadLine{R"({"swipe_ball": {"angle": 1e300, "length": 5, "seconds": 0.2}})", "angle must be within"},
        BadLine{R"({"swipe_ball": {"angle": 90, "length": 1e39, "seconds": 0.2}})", "length must be within"},
        BadLine{R"({"press": [1e300, 0]})", "press must be within"},
        BadLine{R"({"device_clock": "+1e300"})", "at most +1e+10 seconds"},
        BadLine{R"({"device_clock": "+inf"})", "+SECONDS"}));

// The limits are inclusive. Together with the refusals above and below, this fixes the edge from
// both sides: a host argument of 65536 bytes passes and one of 65537 does not.
TEST(ScenarioScriptTest, TakesValuesUpToEachLimit) {
    EXPECT_DOUBLE_EQ(Only<action::Wait>(R"({"wait": 1e7})").seconds, 1e7);
    EXPECT_EQ(Only<action::Frames>(R"({"frames": 300000000})").count, 300000000);
    EXPECT_DOUBLE_EQ(Only<action::DeviceClock>(R"({"device_clock": "+1e10"})").seconds, 1e10);
    EXPECT_FLOAT_EQ(Only<action::Press>(R"({"press": [-1e6, 1e6]})").at.x, -1e6f);
    EXPECT_EQ(Only<action::Host>(R"({"host": "m", "arg": ")" + std::string(65536, 'a') + "\"}").arg.size(),
              65536u);
}

TEST(ScenarioScriptTest, RefusesAHostArgumentPastItsLimitAndALinePastItsLimit) {
    struct Case {
        std::string line;
        const char* reason;
    };
    // The last line is 13 bytes, 1048576 spaces and a brace, so it is over the line limit. It also
    // has a trailing comma and would be invalid JSON, yet the expected reason is the length, so
    // the size must be what gets reported.
    const Case cases[] = {
        {R"({"host": "m", "arg": ")" + std::string(65537, 'a') + "\"}", "arg must be at most 65536 bytes"},
        {R"({"host": ")" + std::string(65537, 'm') + "\"}", "host must be at most 65536 bytes"},
        {R"({"frames": 1,)" + std::string(1 << 20, ' ') + "}", "at most 1048576 bytes"},
    };
    for (const Case& c : cases) {
        ScenarioScript script;
        ScriptError error;
        EXPECT_FALSE(ScenarioScript::Parse("{\"frames\": 1}\n" + c.line + "\n", script, error));
        EXPECT_EQ(error.line, 2);
        EXPECT_NE(error.message.find(c.reason), std::string::npos) << error.message;
    }
}

TEST(ScenarioScriptTest, ALineOfExactlyTheLimitIsRead) {
    std::string line = R"({"frames": 3})";
    // The object takes 13 bytes, so 1048563 spaces fill the line to exactly 1048576. Trailing
    // spaces are legal JSON and leave the value unchanged.
    line += std::string((1 << 20) - line.size(), ' ');
    EXPECT_EQ(Only<action::Frames>(line).count, 3);
    // The newline does not count towards the limit; otherwise this line would be one byte too
    // long.
    EXPECT_EQ(Only<action::Frames>(line + "\n").count, 3);
}

TEST(ScenarioScriptTest, EachReadIsAFreshPassFromTheFirstLine) {
    ScenarioScript script;
    ScriptError error;
    ASSERT_TRUE(ScenarioScript::Parse("{\"frames\": 1}\n{\"frames\": 2}", script, error));
    ScenarioScript::Reader first = script.Read();
    app::ScenarioStep step{0, action::Release{}};
    ASSERT_TRUE(first.Next(step, error));
    EXPECT_EQ(Steps(script).size(), 2u);
    ASSERT_TRUE(first.Next(step, error));
    EXPECT_EQ(step.line, 2);
    EXPECT_FALSE(first.Next(step, error));
    // Reaching the end leaves the message empty, which is what Steps relies on.
    EXPECT_EQ(error.message, "");
}

TEST(ScenarioScriptTest, AnUnreadableFileIsAnErrorWithoutALine) {
    ScenarioScript script;
    ScriptError error;
    EXPECT_FALSE(ScenarioScript::Load("/nonexistent/dir/script.jsonl", script, error));
    EXPECT_EQ(error.line, 0);
    EXPECT_EQ(error.Describe("x.jsonl"), "x.jsonl: " + error.message);
}

}  // namespace

namespace {

// The script's own text in an error comes out as host text does: one line,
// no raw control byte, whatever the bad line held.
TEST(ScenarioScriptTest, AnErrorShowsTheScriptsTextPrintable) {
    const std::vector<std::string> lines = {
        R"({"jump\nswish: forged line": 1})",
        R"({"touch": "began\u001b[31m", "at": [1, 2]})",
        R"({"device_clock": "+1\r\n"})",
        R"({"swipe": {"from": [0, 0], "to": [1, 1], "seconds": 1, "x\u0000\u001b]0;title\u0007": 1}})",
        "{\"jump" + std::string(5000, 'x') + "\": 1}",
    };
    for (const std::string& line : lines) {
        SCOPED_TRACE(line.substr(0, 60));
        ScenarioScript script;
        ScriptError error;
        ASSERT_FALSE(ScenarioScript::Parse(line, script, error));
        // The file name holds a newline too, as it also ends up in the shown text.
        const std::string shown = error.Describe("script\n.jsonl");
        // Bytes from 0x80 up fail whether char is signed or not: as negative values they miss the
        // lower bound, as positive ones the upper.
        for (char c : shown) EXPECT_TRUE(c >= 0x20 && c < 0x7f) << "byte " << static_cast<int>(c) << " in " << shown;
        EXPECT_LT(shown.size(), 300u) << shown;
    }
}

}  // namespace
